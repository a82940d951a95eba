// The program entry: the folders the game needs, the fonts, the check for the
// ending skins, then the main window and its loop until the program closes.
#pragma once

#include "shell/Principal.h"

// Returns the process exit code: 0 after a normal close (also on SIGTERM or
// SIGINT), non-zero when the start-up could not go on.
int EjecutarPrograma(const TEntornoJuego& entorno, IReloj& reloj);

// Folders created under the program folder at every start, in this order.
inline constexpr const char* kCarpetasPrograma[] = {"Enemigos", "Fonts",    "Graficos",  "Lenguajes",
                                                    "Mapas",    "Musica",   "Paises",    "SnapShots",
                                                    "Sonidos",  "Skins",    "Jugadores"};
