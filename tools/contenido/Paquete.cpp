/*
 * Reads and writes whole files for the content tool and holds the pack being built: an output
 * folder, a source folder and a list of picture entries. Every write goes to a temporary file
 * beside the target and is then renamed over it, so a failed write never leaves a half-written
 * target. Each added picture is composed into one sheet, encoded as PNG and stored with its frame
 * size. A name starting with "Skin" or already in the list throws.
 */
#include "tools/contenido/Paquete.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

std::string LeerFichero(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read \"" + ruta.string() + "\"");
  std::ostringstream o;
  o << f.rdbuf();
  // bad() after copying catches a read error partway through, which the open check cannot see.
  if (f.bad()) throw std::runtime_error("cannot read \"" + ruta.string() + "\"");
  return o.str();
}

void EscribirFicheroAtomico(const fs::path& ruta, const std::string& bytes) {
  std::error_code ec;
  if (ruta.has_parent_path()) {
    fs::create_directories(ruta.parent_path(), ec);
    // Parent folders are created first; an existing folder is no error.
    if (ec) throw std::runtime_error("cannot create the folder \"" + ruta.parent_path().string() + "\": " + ec.message());
  }
  fs::path temporal = ruta;
  // The temporary name carries the process id, so two processes writing the same target use
  // different temporary files, both in the target's folder.
  temporal += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    // The check comes after close, so errors from flushing on close are caught too; the partial
    // temporary file is then removed.
    if (!f) {
      fs::remove(temporal, ec);
      throw std::runtime_error("cannot write \"" + temporal.string() + "\"");
    }
  }
  // Rename replaces an existing target. On failure the temporary file is removed and the error is
  // thrown.
  fs::rename(temporal, ruta, ec);
  if (ec) {
    std::error_code ec2;
    fs::remove(temporal, ec2);
    throw std::runtime_error("cannot replace \"" + ruta.string() + "\": " + ec.message());
  }
}

TPaquete::TPaquete(fs::path salida, fs::path fuentes) : FSalida(std::move(salida)), FFuentes(std::move(fuentes)) {}

void TPaquete::Escribir(const std::string& relativa, const std::string& bytes) const {
  EscribirFicheroAtomico(FSalida / relativa, bytes);
}

std::string TPaquete::LeerFuente(const std::string& relativa) const { return LeerFichero(FFuentes / relativa); }

void TPaquete::AgregarGrafico(const std::string& nombre, const std::vector<lienzo::Superficie>& cuadros, int columnas,
                              bool transparente) {
  // The skin player removes every picture whose name begins with "Skin".
  if (nombre.rfind("Skin", 0) == 0) throw std::runtime_error("a pack picture may not be named \"" + nombre + "\"");
  lienzo::Superficie hoja = lienzo::Componer(cuadros, columnas);
  TEntradaDxg e;
  e.Nombre = nombre;
  // The frame size stored is that of the first frame, and every frame is taken to share it.
  e.AnchoPatron = lienzo::Ancho(cuadros[0].get());
  e.AltoPatron = lienzo::Alto(cuadros[0].get());
  e.Transparente = transparente;
  e.ColorTransparente = lienzo::ClaveDxg;
  e.Png = lienzo::Png(hoja.get());
  for (const TEntradaDxg& otra : FGraficos)
    if (otra.Nombre == nombre) throw std::runtime_error("the picture \"" + nombre + "\" is made twice");
  FGraficos.push_back(std::move(e));
}

void TPaquete::AgregarGrafico(const std::string& nombre, cairo_surface_t* imagen, bool transparente) {
  std::vector<lienzo::Superficie> uno;
  // The extra reference is what the vector's Superficie owns, leaving the caller's own reference
  // to the surface as it was.
  uno.emplace_back(cairo_surface_reference(imagen));
  AgregarGrafico(nombre, uno, 1, transparente);
}
