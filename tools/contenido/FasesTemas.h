// The art sets of the stages, one per stage kind. CrearTema (Fases.cpp) picks
// one by the name a description gives after "tema".
#pragma once

#include "tools/contenido/Fases.h"

#include <memory>

namespace fases {

// Meadow road (stage kind 0): FasesPradera.cpp.
std::unique_ptr<TTema> CrearTemaPradera(const TTemaFase& tema);

}  // namespace fases
