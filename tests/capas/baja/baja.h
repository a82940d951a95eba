// The lower layer of the fixture: its header reaches up into the higher one.
#pragma once
#include "alta/alta.h"

int Contar(int n);
