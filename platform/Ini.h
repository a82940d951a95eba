// Ini files with the rules of the Windows private-profile functions, which the
// game's settings, profiles, language files and stage files were written with:
//  - section and key names are matched without regard to case (cp1252), the
//    first occurrence wins; values are trimmed, and a value enclosed in one
//    pair of matching quotes (" or ') loses them;
//  - a missing file, section or key gives the caller's default;
//  - every read sees the file as it is on disk at that moment (a cached copy
//    is reused only while the file's size and time stamp are unchanged);
//  - a write replaces only its own line ("key=value", keeping the key's
//    spelling from the file) and keeps every other byte, including CR LF or
//    LF line ends; a new key goes after the section's last key line, a new
//    section at the end of the file; writing a value that is already there
//    writes nothing at all (stage files are digested byte by byte);
//  - the file is replaced through a temporary file and a rename.
// Writes go to disk at once, unless a TIniFile::Lote is open on the object, in
// which case they are written together when the last Lote closes.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class TIniFile {
public:
  // `ruta` is a file-system path (UTF-8). New files are created with `modo`;
  // an existing file keeps its own, unless `modoSiempre`: then every write
  // and every UpdateFile sets `modo` (owner-only files: profiles, settings).
  explicit TIniFile(std::string ruta, unsigned modo = 0644, bool modoSiempre = false);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& Ruta() const { return FRuta; }

  std::string ReadString(const std::string& seccion, const std::string& clave, const std::string& def);
  // Integer: Delphi StrToIntDef rules ("$1F" hex accepted); anything else -> def.
  int ReadInteger(const std::string& seccion, const std::string& clave, int def);
  // Boolean: read as an integer; non-zero is true; missing or not a number -> def.
  bool ReadBool(const std::string& seccion, const std::string& clave, bool def);
  // Float: "." or "," as decimal separator.
  double ReadFloat(const std::string& seccion, const std::string& clave, double def);
  // Date-time as days since 1899-12-30 (the Delphi TDateTime). Reads the forms
  // written by WriteDateTime/WriteDate ("2026-12-12 21:43:30", "2026-12-12")
  // and the Spanish Windows forms ("12/12/2026 21:43:30", "12/12/2026").
  double ReadDateTime(const std::string& seccion, const std::string& clave, double def);

  // Each returns false when the file could not be written.
  bool WriteString(const std::string& seccion, const std::string& clave, const std::string& valor);
  bool WriteInteger(const std::string& seccion, const std::string& clave, int64_t valor);
  bool WriteBool(const std::string& seccion, const std::string& clave, bool valor);  // "1" / "0"
  bool WriteFloat(const std::string& seccion, const std::string& clave, double valor);  // "." always
  bool WriteDateTime(const std::string& seccion, const std::string& clave, double valor);
  bool WriteDate(const std::string& seccion, const std::string& clave, double valor);

  // As Delphi's TIniFile: a section exists when it holds at least one key.
  bool SectionExists(const std::string& seccion);
  bool ValueExists(const std::string& seccion, const std::string& clave);
  // Key names of a section (in file order), and section names of the file.
  std::vector<std::string> ReadSection(const std::string& seccion);
  std::vector<std::string> ReadSections();
  bool DeleteKey(const std::string& seccion, const std::string& clave);
  bool EraseSection(const std::string& seccion);
  // Writes pending changes of an open Lote now; with nothing pending it
  // writes nothing (a `modoSiempre` file only gets its mode set). Returns
  // false when writing failed.
  bool UpdateFile();

  // Groups writes: while any Lote is alive, changes stay in memory and are
  // written once, when the last one ends.
  class Lote {
  public:
    explicit Lote(TIniFile& ini);
    ~Lote();
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;
  private:
    TIniFile& FIni;
  };

  // Delphi TDateTime helpers.
  static double AhoraDateTime();  // local time now
  static double FechaDateTime(int anyo, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0);

private:
  struct Linea;
  bool Cargar();             // (re)reads the file when it changed on disk
  bool Guardar();            // writes the lines (or defers inside a Lote)
  int BuscarSeccion(const std::string& seccion) const;
  int BuscarClave(int seccion, const std::string& clave) const;
  bool Escribir(const std::string& seccion, const std::string& clave, const std::string& valor);
  void Analizar();           // splits FContenido into FLineas
  bool Volcar();             // writes FContenido to disk now
  void InsertarTras(int linea, const std::string& texto);
  std::string FinDeLinea() const;

  std::string FRuta;
  unsigned FModo;
  bool FModoSiempre;
  std::string FContenido;        // the bytes as on disk (or as pending)
  bool FCargado = false;
  int64_t FTamanyo = -1;
  int64_t FMarca = 0;            // modification time in ns
  uint64_t FInodo = 0;
  int FLotes = 0;
  bool FPendiente = false;
  bool FFalloPendiente = false;
  std::string FEnDisco;          // the bytes last read from or written to disk
  std::vector<Linea> FLineas;
};
