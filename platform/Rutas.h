// The one path resolver. Game paths are relative to the program folder, written
// with backslashes and in Windows-1252 ("Graficos\graficos.dxg"); on disk they
// are UTF-8 and the file system tells case apart. Every file access of the game
// goes through here:
//  - "\" and "/" both separate components;
//  - each component is matched against the folder listing without regard to
//    case (Windows-1252 folding), and the name found on disk is used;
//  - a component that does not exist keeps the given spelling, so creating a
//    file reuses an existing case variant of each folder on the way.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

class TRutas {
public:
  // `carpeta` is the program folder as a file-system path (UTF-8).
  explicit TRutas(std::string carpeta);

  const std::string& Carpeta() const { return FCarpeta; }

  // File-system path (UTF-8) of a game path relative to the program folder.
  std::string Resolver(const std::string& relativa) const;
  // The same for a game path relative to another file-system folder.
  static std::string ResolverEn(const std::string& base, const std::string& relativa);

  bool ExisteFichero(const std::string& relativa) const;
  bool ExisteCarpeta(const std::string& relativa) const;
  // Creates the folder and any missing parent; false on failure.
  bool CrearCarpeta(const std::string& relativa) const;

  // Names (Windows-1252, no folder part) of the entries of folder `carpeta`
  // whose name matches `mascara` ("*.lng", "*", "Snapshot*.jpg"; "*" and "?"
  // wildcards, compared without regard to case). Files only, or folders only.
  std::vector<std::string> ListarFicheros(const std::string& carpeta, const std::string& mascara) const;
  std::vector<std::string> ListarCarpetas(const std::string& carpeta, const std::string& mascara) const;

  // Reads / writes a whole file. Escribir goes through a temporary file in the
  // same folder and a rename, so a crash never leaves half a file; it keeps
  // the permissions of a file it replaces, and `modo` is used for a new one.
  bool Leer(const std::string& relativa, std::string& datos) const;
  bool Escribir(const std::string& relativa, const std::string& datos, unsigned modo = 0644) const;

  bool BorrarFichero(const std::string& relativa) const;
  // Removes a folder tree without following symbolic links (a link is removed
  // itself, never its target). Refuses, returning false, a path that does not
  // resolve inside `dentroDe` (a game path such as "Mapas").
  bool BorrarArbol(const std::string& relativa, const std::string& dentroDe) const;

private:
  std::string FCarpeta;
};

namespace rutas {
// Helpers on plain file-system paths (UTF-8). LeerFichero fails on a file
// larger than `maximo` bytes without reading it.
bool LeerFichero(const std::string& ruta, std::string& datos,
                 uint64_t maximo = std::numeric_limits<uint64_t>::max());
// Atomic replace through "<ruta>.tmpNNNN" + rename; see TRutas::Escribir.
// A new file gets `modo`; an existing one keeps its permissions unless
// `forzarModo`.
bool EscribirFichero(const std::string& ruta, const std::string& datos, unsigned modo = 0644,
                     bool forzarModo = false);
bool EsFichero(const std::string& ruta);
bool EsCarpeta(const std::string& ruta);
// Folder of the running executable (from /proc/self/exe), without a trailing slash.
std::string CarpetaEjecutable();
// Wildcard match ("*", "?") of Windows-1252 names, without regard to case.
bool CoincideMascara(const std::string& nombre, const std::string& mascara);
}  // namespace rutas
