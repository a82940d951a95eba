// A fake of the updater's web requests: replies and archives by address,
// every request recorded. An address it does not know fails, as a server
// that cannot be reached does; nothing ever leaves the process.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Rutas.h"
#include "web/Descargador.h"

namespace pruebas {

class DescargadorFalso : public IDescargador {
public:
  bool Pedir(const std::string& direccion, std::string& cuerpo, const TOpcionesDescarga&, std::string* error) override {
    std::lock_guard<std::mutex> l(FCerrojo);
    Pedidas.push_back(direccion);
    auto it = Respuestas.find(direccion);
    if (it == Respuestas.end() || it->second.empty()) {
      if (error) *error = "no reply";
      return false;
    }
    cuerpo = it->second;
    return true;
  }
  bool Bajar(const std::string& direccion, const std::string& fichero, const TOpcionesDescarga& opciones,
             std::string* error) override {
    std::lock_guard<std::mutex> l(FCerrojo);
    Pedidas.push_back(direccion);
    auto it = Respuestas.find(direccion);
    if (it == Respuestas.end() || it->second.empty()) {
      if (error) *error = "no reply";
      return false;
    }
    if (opciones.Progreso) opciones.Progreso(0, static_cast<int64_t>(it->second.size()));
    if (!rutas::EscribirFichero(fichero, it->second)) return false;
    if (opciones.Progreso) opciones.Progreso(it->second.size(), static_cast<int64_t>(it->second.size()));
    return true;
  }
  std::vector<std::string> LasPedidas() {
    std::lock_guard<std::mutex> l(FCerrojo);
    return Pedidas;
  }

  std::map<std::string, std::string> Respuestas;
  std::vector<std::string> Pedidas;

private:
  std::mutex FCerrojo;
};

}  // namespace pruebas
