// The higher layer of the fixture: it may use the lower one.
#pragma once
#include "baja/baja.h"

int Pintar(int n);
