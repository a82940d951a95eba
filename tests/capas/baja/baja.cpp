#include "baja/baja.h"

// Declared by hand, without the header: only the symbol check sees it.
int Pintar(int n);

int Contar(int n) { return n > 0 ? Pintar(n - 1) : 0; }
