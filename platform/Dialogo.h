// The system's own error box, for the few errors that happen before (or
// instead of) the game's windows: the text also goes to standard error, so it
// is seen when no box can be shown (no display, a headless run).
#pragma once

#include <string>

// `texto` is Windows-1252. Returns once the box is closed.
void CajaError(const std::string& texto, const std::string& titulo = "Frelkin Zorurazer Online");
