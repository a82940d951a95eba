// The picture and file families of the content pack. Each one adds its
// pictures to the main image list of the pack or writes its own files.
#pragma once

#include "tools/contenido/Paquete.h"

#include <filesystem>
#include <string>
#include <vector>

// Bitmap fonts "Fonts", "FontsGrandes" and "NumerosGrandes".
void GenerarFuentes(TPaquete& paquete);
// The splash picture "Graficos/Logo.png" and the screen pictures of the list.
void GenerarPantallas(TPaquete& paquete);
// Ending skins "Final1.skn" and "Final2.skn".
void GenerarSkins(TPaquete& paquete);
// TrueType fonts of the "Fonts" folder.
void CopiarTipografias(TPaquete& paquete);
void GenerarJugadores(TPaquete& paquete);  // players "Jugador1".."Jugador8", their effects, "Espacio*", "Atajo*"
void GenerarEnemigos(TPaquete& paquete);  // "Enemigos/enemigos.dxg" and "Enemigos/Enemigos.ini"
void GenerarTienda(TPaquete& paquete);  // shop and slot machine pictures "Tienda*", the goods' icons "Objetos"
void GenerarOSD(TPaquete& paquete);  // panel, medals, credits, "DefSkinBrumo"; the art of the title and ending skins "Skins/*/*.png"
void GenerarVentanas(TPaquete& paquete);  // window pictures "Ventana*", flags "Paises/*.gif", the language files
void GenerarFases(TPaquete& paquete);  // stage packages "Mapas/<Folder>/" from content/fases/*.txt; after the music

// What a sound or music file holds, for the sound report.
struct TMedidaAudio {
  std::string fichero;          // relative to the program folder
  double segundos = 0;
  double pico = 0;              // of full scale
  double rms = 0;               // of full scale
  size_t bytes = 0;             // of the written file
  std::vector<float> muestras;  // mono, 22050 Hz; filled only for spectrograms
};
// Sound effects "Sonidos/*.wav" and their list "Sonidos/Sonidos.ini". Throws
// when a sound comes out silent or clipping. Measures go to `medidas` when
// given (with their samples when `conMuestras`).
void GenerarSonidos(TPaquete& paquete, std::vector<TMedidaAudio>* medidas = nullptr, bool conMuestras = false);
// Music "Musica/*.ogg", rendered from the scores content/musica/*.txt with the
// system's General MIDI soundfont, and the list "Musica/Musicas.ini".
void GenerarMusica(TPaquete& paquete, std::vector<TMedidaAudio>* medidas = nullptr, bool conMuestras = false);
// One spectrogram strip per measured file, with its name, length and peak.
void DibujarEspectrogramas(const std::vector<TMedidaAudio>& medidas, const std::filesystem::path& destino);

// Contact sheet: every picture of the written main image list (and the splash
// picture) at `escala` times its real size on a grey checkerboard, named.
void DibujarHojaDeContactos(const std::filesystem::path& carpetaJuego, const std::filesystem::path& destino, int escala);
