// Tiny stage packages for the stage-engine tests: a program folder with a
// game-wide "Enemigos" folder, stage folders under "Mapas", small pictures,
// and ZIP archives written entry by entry (hostile ones included).
#pragma once

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/VRXMapa.h"
#include "platform/Dxg.h"
#include "platform/Ini.h"
#include "platform/Rutas.h"

namespace fases {

namespace fs = std::filesystem;

// Plain writes (the game's own writer syncs every file to disk, which would
// make the fixtures slow).
inline void Escribir(const std::string& ruta, const std::string& datos) {
  fs::create_directories(fs::path(ruta).parent_path());
  std::ofstream(ruta, std::ios::binary | std::ios::trunc) << datos;
}

inline std::string Leer(const std::string& ruta) {
  std::string d;
  rutas::LeerFichero(ruta, d);
  return d;
}

inline uint32_t ArgbDeBgr(uint32_t c, uint8_t alfa = 255) {
  return (static_cast<uint32_t>(alfa) << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// An ARGB8888 picture filled with `color` (0x00BBGGRR); the caller frees it.
inline SDL_Surface* Lienzo(int w, int h, uint32_t color) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, ArgbDeBgr(color));
  return s;
}

inline void Poner(SDL_Surface* s, int x, int y, uint32_t color, uint8_t alfa = 255) {
  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = ArgbDeBgr(color, alfa);
}

inline void GuardarPng(const std::string& ruta, SDL_Surface* s) {
  fs::create_directories(fs::path(ruta).parent_path());
  IMG_SavePNG(s, ruta.c_str());
  SDL_FreeSurface(s);
}
inline void GuardarPng(const std::string& ruta, int w, int h, uint32_t color) { GuardarPng(ruta, Lienzo(w, h, color)); }

inline void GuardarBmp(const std::string& ruta, SDL_Surface* s) {
  fs::create_directories(fs::path(ruta).parent_path());
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_SaveBMP(rgb, ruta.c_str());
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
}

// The bytes of a one-colour PNG.
inline std::string BytesPng(int w, int h, uint32_t color) {
  char plantilla[] = "/tmp/frelkin-png-XXXXXX";
  const int fd = mkstemp(plantilla);
  close(fd);
  GuardarPng(plantilla, w, h, color);
  std::string d = Leer(plantilla);
  unlink(plantilla);
  return d;
}

// The game-wide "Enemigos" folder of a program folder: its definitions and an
// image list with one picture (w x h, its own colour) for each name.
struct TImagenJuego {
  std::string Nombre;
  int Ancho = 8, Alto = 8;
  uint32_t Color = 0x0000FF;
};
inline void CrearEnemigosJuego(const std::string& programa, const std::string& ini,
                               const std::vector<TImagenJuego>& imagenes) {
  Escribir(programa + "/Enemigos/Enemigos.ini", ini);
  std::vector<TEntradaDxg> entradas;
  for (const TImagenJuego& i : imagenes) {
    TEntradaDxg e;
    e.Nombre = i.Nombre;
    e.Png = BytesPng(i.Ancho, i.Alto, i.Color);
    e.ColorTransparente = 0xFF00FF;
    entradas.push_back(e);
  }
  Escribir(programa + "/Enemigos/enemigos.dxg", dxg::Escribir(entradas));
}

inline void CrearEnemigosJuego(const std::string& programa) {
  CrearEnemigosJuego(programa, "[Enemy01]\r\nNHits=1\r\n[Boss_01]\r\nNHits=20\r\n",
                     {{"Enemy01A"}, {"Boss_01A", 16, 16}, {"BosCo01A1"}, {"Laser1", 8, 4}});
}

// A small stage that loads with status 0: one object picture, one
// background, one object and two events (a music zone and a fish).
inline void CrearFase(const std::string& carpeta, const std::string& nombre = "Bosque de prueba", int nivel = 3) {
  Escribir(carpeta + "/Info.ini",
           "[Datos]\r\nNombre=" + nombre +
               "\r\nPreview=preview.png\r\nFechaActualizacion=45000\r\n[Autor]\r\nNombre=Ana\r\n"
               "[Info]\r\nObservaciones=Nada\r\n[Configuracion]\r\nCRC=\r\n");
  Escribir(carpeta + "/Config.ini", "[Datos]\r\nJuego=Frelkin\r\nVersion=2\r\nNivel=" + std::to_string(nivel) +
                                        "\r\nNumFondos=1\r\nNumFondosRecto=1\r\n[Fondo1]\r\nGrafico=cielo.png\r\n"
                                        "[Configuracion]\r\nVersionEditor=3\r\n");
  Escribir(carpeta + "/Graficos.ini", "[roca.png]\r\nFramesH=2\r\n");
  Escribir(carpeta + "/Enemigos.ini", "");
  Escribir(carpeta + "/mapa.pmg", "3\r\nFrelkin\r\n100,300,1,1,5,roca.png,1,\r\n");
  Escribir(carpeta + "/eventos.pme", "0,1,0,0,0,0,0,0,0,1,0,20,\r\n5,0,100,300,1,256,0,0,0,1,0,20,\r\n");
  GuardarPng(carpeta + "/Graficos/roca.png", 8, 4, 0x00FF00);
  GuardarPng(carpeta + "/Fondos/cielo.png", 16, 8, 0xFF0000);
  GuardarPng(carpeta + "/preview.png", 120, 96, 0x123456);
}

// Writes the stage's digest into the "CRC=" line of its Info.ini.
inline std::string FijarCrc(const std::string& carpeta) {
  const std::string huella = CalcularHuellaCarpeta(carpeta);
  std::string info = Leer(carpeta + "/Info.ini");
  const size_t clave = info.find("CRC=");
  if (clave == std::string::npos) {
    info += "[Configuracion]\r\nCRC=" + huella + "\r\n";
  } else {
    const size_t fin = info.find_first_of("\r\n", clave);
    info.replace(clave + 4, (fin == std::string::npos ? info.size() : fin) - clave - 4, huella);
  }
  Escribir(carpeta + "/Info.ini", info);
  return huella;
}

// ZIP archives written entry by entry.
struct TEntradaZip {
  std::string Nombre;
  std::string Datos;
  uint32_t ModoUnix = 0;  // stored Unix mode (type and permissions); 0 = none
  bool Carpeta = false;
};

inline bool CrearZip(const std::string& ruta, const std::vector<TEntradaZip>& entradas) {
  int error = 0;
  fs::create_directories(fs::path(ruta).parent_path());
  zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) return false;
  for (const TEntradaZip& e : entradas) {
    zip_int64_t i;
    if (e.Carpeta) {
      i = zip_dir_add(z, e.Nombre.c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* fuente = zip_source_buffer(z, e.Datos.data(), e.Datos.size(), 0);
      i = zip_file_add(z, e.Nombre.c_str(), fuente, ZIP_FL_ENC_RAW);
      if (i < 0) zip_source_free(fuente);
    }
    if (i < 0) {
      zip_discard(z);
      return false;
    }
    if (e.ModoUnix != 0)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, e.ModoUnix << 16);
  }
  return zip_close(z) == 0;
}

// Packs a folder as a stage archive: every file under the top folder `raiz`.
inline bool ComprimirCarpeta(const std::string& carpeta, const std::string& ruta, const std::string& raiz) {
  std::vector<TEntradaZip> entradas;
  for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
    if (!e.is_regular_file()) continue;
    entradas.push_back({raiz + "/" + fs::relative(e.path(), carpeta).generic_string(), Leer(e.path().string())});
  }
  return CrearZip(ruta, entradas);
}

// Every regular file under a folder with its bytes.
inline std::vector<std::pair<std::string, std::string>> Contenido(const std::string& carpeta) {
  std::vector<std::pair<std::string, std::string>> r;
  if (!fs::exists(carpeta)) return r;
  for (const auto& e : fs::recursive_directory_iterator(carpeta))
    if (e.is_regular_file()) r.emplace_back(fs::relative(e.path(), carpeta).generic_string(), Leer(e.path().string()));
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace fases
