#!/usr/bin/env bash
# Configures (when needed) and builds the clang build folder build-san/ that
# the sanitizer run (scripts/sanitizers.sh) and the fuzz targets
# (scripts/fuzz.sh) share: clang 14, -O1 -g with assertions on, ASan and
# UBSan on every target, the game library instrumented for libFuzzer too.
# One folder, so the game library is compiled once for both.
#
#   scripts/build-san.sh [TARGET...]     (default: everything)
set -euo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SAN="$RAIZ/build-san"

CLANG="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$CLANG" ]; then
  echo "build-san.sh: clang++ is needed (Debian package clang)" >&2
  exit 1
fi

if [ ! -f "$SAN/build.ninja" ] || ! grep -q '^FRELKIN_FUZZ:BOOL=ON' "$SAN/CMakeCache.txt"; then
  LANZADOR=()
  if command -v ccache >/dev/null; then LANZADOR=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  # RelWithDebInfo with its flags replaced: -O1 -g and no NDEBUG, so
  # assertions stay on (a Debug build at -O0 runs the suite several times
  # slower under the sanitizers).
  cmake -S "$RAIZ" -B "$SAN" -G Ninja -DCMAKE_CXX_COMPILER="$CLANG" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DFRELKIN_SANITIZERS=ON -DFRELKIN_FUZZ=ON "${LANZADOR[@]}" >/dev/null
fi
objetivos=()
for t in "$@"; do objetivos+=(--target "$t"); done
cmake --build "$SAN" "${objetivos[@]}"
