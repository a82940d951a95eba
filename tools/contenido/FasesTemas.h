// The art sets of the stages, one per stage kind. CrearTema (Fases.cpp) picks
// one by the name a description gives after "tema".
#pragma once

#include "tools/contenido/Fases.h"

#include <memory>

namespace fases {

// Meadow road (stage kind 0): FasesPradera.cpp.
std::unique_ptr<TTema> CrearTemaPradera(const TTemaFase& tema);
// Frost road (kind 1), lagoon (kind 2) and the deep (kind 3): FasesMundos.cpp.
std::unique_ptr<TTema> CrearTemaEscarcha(const TTemaFase& tema);
std::unique_ptr<TTema> CrearTemaLaguna(const TTemaFase& tema);
std::unique_ptr<TTema> CrearTemaAbismo(const TTemaFase& tema);

}  // namespace fases
