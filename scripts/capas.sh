#!/usr/bin/env bash
# Checks that each layer of the game uses only the layers it links, and those
# only below it:
#   - every '#include "folder/..."' in a layer's folder names the layer itself
#     or a layer it uses;
#   - every symbol a layer's library needs from outside is not defined (as a
#     strong definition) in a layer it does not use.
# Called by the test Capas.Juego with the layers CMakeLists.txt declares.
#
#   scripts/capas.sh ROOT LAYER=LIBRARY=USES ...
#
# LAYER is a folder under ROOT, LIBRARY its static library ("-" when it has no
# sources yet), USES the layers it links, comma-separated (the layers those
# link count as used too). Exit status 1 with one line per fault.
set -euo pipefail

if (($# < 2)); then
  echo "usage: scripts/capas.sh ROOT LAYER=LIBRARY=USES..." >&2
  exit 2
fi
RAIZ="$1"
shift
NM="${NM:-nm}"

declare -A biblioteca directas
capas=()
for arg in "$@"; do
  IFS='=' read -r capa lib usadas <<<"$arg"
  capas+=("$capa")
  biblioteca[$capa]="$lib"
  directas[$capa]="${usadas//,/ }"
done

# The layers a layer may use: those it links, and what those link.
declare -A permitidas
cierre() {
  local capa="$1" u
  for u in ${directas[$capa]}; do
    if [ -z "${directas[$u]+x}" ]; then
      echo "capas.sh: layer $capa uses $u, which is not a layer" >&2
      exit 2
    fi
    if [[ " ${permitidas[$2]} " != *" $u "* ]]; then
      permitidas[$2]+=" $u"
      cierre "$u" "$2"
    fi
  done
}
for c in "${capas[@]}"; do
  permitidas[$c]=""
  cierre "$c" "$c"
done

fallos=0
es_capa() { [ -n "${directas[$1]+x}" ]; }

# Includes: the first folder of a quoted include is the layer of the header.
for c in "${capas[@]}"; do
  [ -d "$RAIZ/$c" ] || continue
  while IFS= read -r linea; do
    archivo="${linea%%:*}"
    resto="${linea#*:}"
    numero="${resto%%:*}"
    [[ "${resto#*:}" =~ include[[:space:]]*\"([^\"]*)\" ]] || continue
    ruta="${BASH_REMATCH[1]}"
    [[ "$ruta" == */* ]] || continue
    primera="${ruta%%/*}"
    if [ "$primera" = "$c" ]; then continue; fi
    if es_capa "$primera" && [[ " ${permitidas[$c]} " == *" $primera "* ]]; then continue; fi
    echo "${archivo#"$RAIZ"/}:$numero: layer $c includes \"$ruta\" (it uses only:${permitidas[$c]:- nothing})"
    fallos=1
  done < <(grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$RAIZ/$c" || true)
done

# Symbols: the strong definitions of each library, and what each one needs.
temporal="$(mktemp -d)"
trap 'rm -rf "$temporal"' EXIT
for c in "${capas[@]}"; do
  lib="${biblioteca[$c]}"
  : >"$temporal/$c.def"
  : >"$temporal/$c.und"
  [ "$lib" = - ] && continue
  if [ ! -f "$lib" ]; then
    echo "capas.sh: no library $lib for layer $c" >&2
    exit 2
  fi
  "$NM" -g --defined-only "$lib" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBRGSC]$/ { print $3 }' | sort -u >"$temporal/$c.def"
  "$NM" -g --undefined-only "$lib" 2>/dev/null | awk 'NF >= 2 && $(NF-1) == "U" { print $NF }' | sort -u >"$temporal/$c.und"
done
for c in "${capas[@]}"; do
  [ -s "$temporal/$c.und" ] || continue
  for otra in "${capas[@]}"; do
    [ "$otra" = "$c" ] && continue
    [[ " ${permitidas[$c]} " == *" $otra "* ]] && continue
    [ -s "$temporal/$otra.def" ] || continue
    while IFS= read -r simbolo; do
      [ -n "$simbolo" ] || continue
      legible="$(c++filt "$simbolo" 2>/dev/null || echo "$simbolo")"
      echo "library of layer $c uses $legible, defined in layer $otra (it uses only:${permitidas[$c]:- nothing})"
      fallos=1
    done < <(comm -12 "$temporal/$c.und" "$temporal/$otra.def")
  done
done

if ((fallos)); then exit 1; fi
echo "capas.sh: ${#capas[@]} layers, every include and every symbol from a layer below"
