/*
 * Pintar returns Contar(n) plus one, so with Contar calling back, Pintar(n) is n + 1 for any n ≥
 * 0.
 */
#include "alta/alta.h"

int Pintar(int n) { return Contar(n) + 1; }
