// The content pack being written: the program folder it goes to, the folder
// of committed sources it is made from, and the main image list collected by
// the picture families before it is written out.
#pragma once

#include "platform/Dxg.h"
#include "tools/contenido/Lienzo.h"

#include <filesystem>
#include <string>
#include <vector>

class TPaquete {
public:
  TPaquete(std::filesystem::path salida, std::filesystem::path fuentes);

  const std::filesystem::path& Salida() const { return FSalida; }
  const std::filesystem::path& Fuentes() const { return FFuentes; }

  // Writes a file of the program folder ("Graficos/Logo.png") through a
  // temporary file and a rename, creating folders on the way. Throws on failure.
  void Escribir(const std::string& relativa, const std::string& bytes) const;
  // Reads a committed source file ("skins/Final1.skn"). Throws when missing.
  std::string LeerFuente(const std::string& relativa) const;

  // Adds a picture to the main image list. All frames have one size; they are
  // laid out `columnas` to a row. Transparent pictures use the magenta key.
  void AgregarGrafico(const std::string& nombre, const std::vector<lienzo::Superficie>& cuadros, int columnas,
                      bool transparente = true);
  void AgregarGrafico(const std::string& nombre, cairo_surface_t* imagen, bool transparente = true);
  const std::vector<TEntradaDxg>& Graficos() const { return FGraficos; }

private:
  std::filesystem::path FSalida, FFuentes;
  std::vector<TEntradaDxg> FGraficos;
};

// Whole-file helpers on plain paths.
std::string LeerFichero(const std::filesystem::path& ruta);  // throws when unreadable
void EscribirFicheroAtomico(const std::filesystem::path& ruta, const std::string& bytes);
