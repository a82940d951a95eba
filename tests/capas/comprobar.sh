#!/usr/bin/env bash
# Runs scripts/capas.sh on the two-layer fixture of this folder, where the
# lower layer "baja" includes a header of "alta" and calls a function of it,
# and "alta" uses "baja" as it may. Both faults of "baja" must be reported,
# nothing of "alta", and the exit status must be 1.
#
#   tests/capas/comprobar.sh SCRIPT LIBRARY_BAJA LIBRARY_ALTA
set -uo pipefail
DIR="$(cd "$(dirname "$0")" && pwd)"
salida="$("$1" "$DIR" "baja=$2=" "alta=$3=baja")"
estado=$?
echo "$salida"
fallo() { echo "FAILED: $*"; exit 1; }
[ "$estado" -eq 1 ] || fallo "exit status $estado, expected 1"
grep -qx 'baja/baja.h:3: layer baja includes "alta/alta.h" (it uses only: nothing)' <<<"$salida" \
  || fallo "the include from baja up to alta is not reported"
grep -qx 'library of layer baja uses Pintar(int), defined in layer alta (it uses only: nothing)' <<<"$salida" \
  || fallo "the call from baja up to alta is not reported"
! grep -qE '^alta/|^library of layer alta ' <<<"$salida" || fallo "alta's use of baja is reported"
[ "$(wc -l <<<"$salida")" -eq 2 ] || fallo "more than the two faults are reported"
echo "ok"
