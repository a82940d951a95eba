// Opening a web address with the desktop's own handler. Only absolute http and
// https addresses are opened (no blanks or control characters, at most 2048
// bytes); anything else counts as no address at all. The handler is started
// directly (xdg-open with the address as its one argument), never through a
// shell.
#pragma once

#include <string>

bool DireccionWebValida(const std::string& direccion);
bool AbrirDireccion(const std::string& direccion);
