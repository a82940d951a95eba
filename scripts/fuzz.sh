#!/usr/bin/env bash
# Builds the fuzz targets in build-san/ (clang, ASan and UBSan, libFuzzer) and
# runs each one over its seed corpus fuzz/corpus/<name>/ plus RUNS new inputs
# (default 2000). Extra arguments name the targets to run (default: all).
# Exit status 1 when any target finds a crash, a leak, a hang or undefined
# behaviour; the input is left in build-san/fuzz/hallazgos/<name>/.
#
#   scripts/fuzz.sh              every target, 2000 new inputs each
#   scripts/fuzz.sh 0            only the seed corpora (regression inputs)
#   scripts/fuzz.sh 50000 ini    one target, longer
#
# For runs of hours see docs/fuzzing.md.
set -euo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
RUNS="${1:-2000}"
shift || true
SAN="$RAIZ/build-san"

if ! [[ "$RUNS" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [RUNS] [TARGET...]" >&2
  exit 2
fi

CLANG="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$CLANG" ]; then
  echo "fuzz.sh: clang++ is needed (Debian package clang)" >&2
  exit 1
fi

# One clang build folder for the sanitizer tests and the fuzz targets.
if [ ! -f "$SAN/build.ninja" ] || ! grep -q '^FRELKIN_FUZZ:BOOL=ON' "$SAN/CMakeCache.txt"; then
  LANZADOR=()
  if command -v ccache >/dev/null; then LANZADOR=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$RAIZ" -B "$SAN" -G Ninja -DCMAKE_CXX_COMPILER="$CLANG" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DFRELKIN_SANITIZERS=ON -DFRELKIN_FUZZ=ON "${LANZADOR[@]}" >/dev/null
fi
cmake --build "$SAN" --target fuzzers

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

objetivos=("$@")
if ((${#objetivos[@]} == 0)); then
  for f in "$RAIZ"/fuzz/fuzz_*.cpp; do
    [ -e "$f" ] || continue
    n="$(basename "$f" .cpp)"
    objetivos+=("${n#fuzz_}")
  done
fi

fallos=()
for nombre in "${objetivos[@]}"; do
  programa="$SAN/fuzz/fuzz_$nombre"
  corpus="$RAIZ/fuzz/corpus/$nombre"
  if [ ! -x "$programa" ]; then
    echo "fuzz.sh: no target fuzz_$nombre" >&2
    fallos+=("$nombre")
    continue
  fi
  # New inputs go to a scratch folder: the committed corpus stays as it is.
  nuevos="$SAN/fuzz/nuevos/$nombre"
  hallazgos="$SAN/fuzz/hallazgos/$nombre"
  rm -rf "$nuevos"
  mkdir -p "$nuevos" "$hallazgos" "$corpus"
  opciones=(-runs="$RUNS" -seed=1 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
            -artifact_prefix="$hallazgos/")
  if [ -f "$RAIZ/fuzz/$nombre.dict" ]; then opciones+=(-dict="$RAIZ/fuzz/$nombre.dict"); fi
  inicio=$(date +%s)
  if "$programa" "${opciones[@]}" "$nuevos" "$corpus" >"$SAN/fuzz/$nombre.log" 2>&1; then
    estado="ok"
  else
    estado="FAILED"
    fallos+=("$nombre")
  fi
  final=$(grep -E '^#[0-9]+' "$SAN/fuzz/$nombre.log" | tail -1 || true)
  echo "fuzz_$nombre: $estado in $(( $(date +%s) - inicio )) s  ${final}"
  if [ "$estado" != ok ]; then
    # The report from its first line on.
    desde=$(grep -n -m1 -E '^==[0-9]+==ERROR|^fuzz: |runtime error|^ALARM|^==[0-9]+== ERROR' "$SAN/fuzz/$nombre.log" | cut -d: -f1 || true)
    tail -n +"${desde:-1}" "$SAN/fuzz/$nombre.log" | head -n 60
  fi
  rm -rf "$nuevos"
done

# Scratch folders of targets that ended on a finding (their process is gone).
for d in /dev/shm/frelkin-fuzz-*-* "${TMPDIR:-/tmp}"/frelkin-fuzz-*-*; do
  [ -d "$d" ] || continue
  pid="${d##*/frelkin-fuzz-}"
  pid="${pid%%-*}"
  if [[ "$pid" =~ ^[0-9]+$ ]] && ! kill -0 "$pid" 2>/dev/null; then rm -rf "$d"; fi
done

if ((${#fallos[@]})); then
  echo "fuzz.sh: failed: ${fallos[*]} (inputs in $SAN/fuzz/hallazgos/)" >&2
  exit 1
fi
