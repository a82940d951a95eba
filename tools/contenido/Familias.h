// The picture and file families of the content pack. Each one adds its
// pictures to the main image list of the pack or writes its own files.
#pragma once

#include "tools/contenido/Paquete.h"

#include <filesystem>
#include <string>

// Bitmap fonts "Fonts", "FontsGrandes" and "NumerosGrandes".
void GenerarFuentes(TPaquete& paquete);
// The splash picture "Graficos/Logo.png" and the screen pictures of the list.
void GenerarPantallas(TPaquete& paquete);
// Ending skins "Final1.skn" and "Final2.skn".
void GenerarSkins(TPaquete& paquete);
// TrueType fonts of the "Fonts" folder.
void CopiarTipografias(TPaquete& paquete);

// Contact sheet: every picture of the written main image list (and the splash
// picture) at `escala` times its real size on a grey checkerboard, named.
void DibujarHojaDeContactos(const std::filesystem::path& carpetaJuego, const std::filesystem::path& destino, int escala);
