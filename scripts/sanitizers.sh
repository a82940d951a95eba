#!/usr/bin/env bash
# Runs the whole test suite (the game's and the lobby's) built with ASan and
# UBSan in the clang build folder build-san/ (scripts/build-san.sh; the fuzz
# targets share it). A memory error, a leak or undefined behaviour fails the
# test it happens in. The slowest end-to-end cases are left out (listed
# below): they run in the Release suite, and the code they drive is covered
# here by the unit tests.
#
#   scripts/sanitizers.sh               build, then every test but the slow ones
#   scripts/sanitizers.sh -R Sesion     extra arguments go to ctest
#
# Runs at low priority (nice) on a shared machine.
set -euo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SAN="$RAIZ/build-san"

# Left out here (ctest name patterns): whole races played to their end,
# minutes each under the sanitizers. The engine, the actors and the session
# code they drive run here in the unit tests.
LENTOS=(
  # the autopilot races each of the 24 campaign stages to its finish line
  'Campana/FaseDeCampana\.ElAutopilotoLaTermina/.*'
  # a game played from level 11 through both endings
  'Campana\.DelNivelOnceALosDosFinales'
)

nice -n 10 "$RAIZ/scripts/build-san.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

filtro=()
if ((${#LENTOS[@]})); then
  filtro=(-E "^($(IFS='|'; echo "${LENTOS[*]}"))\$")
fi
inicio=$(date +%s)
estado=0
nice -n 10 ctest --test-dir "$SAN" -j2 --timeout 1500 --output-on-failure "${filtro[@]}" "$@" || estado=$?
echo "sanitizers.sh: suite in $(( $(date +%s) - inicio )) s, ${#LENTOS[@]} slow cases left out"
exit "$estado"
