// Lobby test entry: headless like the game's tests; the PostgreSQL cluster
// that the PostgreSQL cases share is started on first use and removed at the end.
#include <signal.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "lobby/tests/PostgresCompartido.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  signal(SIGPIPE, SIG_IGN);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new lobby::pruebas::TEntornoPostgres);
  return RUN_ALL_TESTS();
}
