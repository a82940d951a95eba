// Every sound effect and music name the game plays, in one place. The content
// generator makes a file for each of them and the pack check looks them up,
// so game code should name sounds through these constants.
//
// The sound manager compares names without regard to case; each name is
// written here once, in the spelling the game's code uses most.
//
// Music kinds:
//  - Musicas: tracks started by the game itself (stage choice, space screen,
//    shortcut, power run, slot machine, the three shops, the online start
//    countdown, game over, the three finish jingles, the menu skin's track).
//  - MusicasDeFase: stage tracks. Stage packages carry a copy in their own
//    "Musicas" folder and register it as "Mapa"n; the pack also lists them so
//    that skins and tools can play them by name. PRADO is the meadow road,
//    ESCARCHA the frost road, LAGUNA the lagoon, ABISMO the deep, and JEFE the
//    boss stages.
//  - MusicasFinales: the two endings' tracks, asked for by the ending skins as
//    "*FINAL1" and "*FINAL2".
//
// No name may begin with "Skin" (the skin player unloads such names), and only
// the finish jingles begin with "META" (the music-zone rule treats those as
// finish music).
#pragma once

#include <array>
#include <string_view>

namespace nombres {

inline constexpr std::array<std::string_view, 58> Sonidos = {
    // Shell, menus and windows.
    "Pause", "Credito", "PescadoOro", "MENUSTART", "ALARMATIEMPO", "MenuMover", "MenuAceptar", "MenuCancelar",
    "CHAT", "ERROR", "JugadorEntra", "JugadorSale",
    // Players.
    "MuerteSuelo", "MuerteAgua", "SaltoNormal", "SaltoAlto", "SaltoAgua", "SaltoFinAgua", "Pescado", "VIDA",
    "Corazon", "CorazonLila", "CorazonVerde", "CorazonAzul", "CORAZONAMARILLO", "TIEMPO", "Campana", "GRIETA",
    "AlarmaPower", "ATONTADO", "DISPARO", "GOLPE", "CEGADO",
    // Shop and slot machine.
    "EntrarTienda", "SALIRTIENDA1", "SALIRTIENDA2", "COMPRAR", "NOCOMPRAR", "TRAGASTART", "TRAGARODAR",
    "TRAGASTOP", "TRAGASTOPTODOS",
    // Enemies and bosses.
    "ToqueJugador", "ToqueEnemigo", "ToqueMonstruo", "ROMPER", "GRITO", "PIVOTE", "BOMBA", "ALBATROS", "CALAMAR",
    "MURCIELAGO", "INVISIBLE", "ENEMIGOFUEGO", "DISPAROENEMIGO", "DISPAROMONSTRUO", "DISPAROTINTA",
    "DISPARORAYO",
};

inline constexpr std::array<std::string_view, 14> Musicas = {
    "Menu",   "MAPA",    "ESPACIO",  "ATAJO", "SUPERPOWER", "TRAGAPERRAS", "TIENDA0",
    "TIENDA1", "TIENDA2", "INICIO", "GAMEOVER", "META0",    "META1",      "META2",
};

inline constexpr std::array<std::string_view, 10> MusicasDeFase = {
    "PRADO1", "PRADO2", "ESCARCHA1", "ESCARCHA2", "LAGUNA1", "LAGUNA2", "ABISMO1", "ABISMO2", "JEFE1", "JEFE2",
};

inline constexpr std::array<std::string_view, 2> MusicasFinales = {"FINAL1", "FINAL2"};

}  // namespace nombres
