#!/usr/bin/env bash
# A network game through a bad network: a host and two clients, each in a
# network namespace of its own, joined to the host by veth pairs on which
# tc netem loses 10 % of the packets and delays them by 100 ms +/- 100 ms
# (so they also arrive out of order). They play for 60 s; the session must
# hold: no peer lost, every client sees the other, every process ends with
# its summary, and UDP comes up (falling back to TCP and back as the probes
# allow).
#
#   scripts/red-perdidas.sh [SECONDS] [BUILD_FOLDER]
#
# Needs root (or CAP_NET_ADMIN) and a kernel with network namespaces and
# netem; where that is missing it says "skipped: ..." and exits 0.
set -uo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SEGUNDOS="${1:-60}"
CONSTRUCCION="${2:-$RAIZ/build}"
HERRAMIENTA="$CONSTRUCCION/game/frelkin-stage"
MAPAS="$CONSTRUCCION/game/Mapas"

if ! [[ "$SEGUNDOS" =~ ^[0-9]+$ ]] || ((SEGUNDOS < 5)); then
  echo "usage: scripts/red-perdidas.sh [SECONDS >= 5] [BUILD_FOLDER]" >&2
  exit 2
fi
if [ ! -x "$HERRAMIENTA" ]; then
  echo "red-perdidas: no stage tool at $HERRAMIENTA (build first)" >&2
  exit 1
fi
FASE="$(find "$MAPAS" -mindepth 1 -maxdepth 1 -type d | sort | head -n 1)"
if [ -z "$FASE" ]; then
  echo "red-perdidas: no stage in $MAPAS" >&2
  exit 1
fi

saltar() {
  echo "skipped: $*"
  exit 0
}
command -v ip >/dev/null || saltar "the ip command (iproute2) is missing"
command -v tc >/dev/null || saltar "the tc command (iproute2) is missing"

# Names of our own, so that runs side by side do not meet.
ID="fz$$"
SRV="$ID-srv"
NS_A="$ID-a"
NS_B="$ID-b"
TMP="$(mktemp -d /tmp/frelkin-perdidas-XXXXXX)"
PIDS=()

limpiar() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  for ns in "$SRV" "$NS_A" "$NS_B"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$TMP"
}
trap limpiar EXIT

ip netns add "$SRV" 2>/dev/null || saltar "this kernel or user may not create network namespaces"
ip netns add "$NS_A" && ip netns add "$NS_B" || saltar "cannot create network namespaces"

# A star: the host's end of each link in its namespace, the client's in its own.
enlace() {  # client-namespace subnet-number
  local ns="$1" n="$2"
  ip link add "$ID-s$n" type veth peer name "$ID-c$n" || return 1
  ip link set "$ID-s$n" netns "$SRV" && ip link set "$ID-c$n" netns "$ns" || return 1
  ip -n "$SRV" addr add "10.77.$n.1/24" dev "$ID-s$n" && ip -n "$SRV" link set "$ID-s$n" up || return 1
  ip -n "$ns" addr add "10.77.$n.2/24" dev "$ID-c$n" && ip -n "$ns" link set "$ID-c$n" up || return 1
  ip -n "$ns" link set lo up
  ip -n "$SRV" link set lo up
  for par in "$SRV $ID-s$n" "$ns $ID-c$n"; do
    set -- $par
    ip netns exec "$1" tc qdisc add dev "$2" root netem loss 10% delay 100ms 100ms 2>/dev/null || return 2
  done
}
enlace "$NS_A" 1
case $? in
  0) ;;
  2) saltar "tc netem is not available in this kernel" ;;
  *) saltar "cannot make veth pairs" ;;
esac
enlace "$NS_B" 2 || saltar "cannot make the second veth pair"

echo "red-perdidas: host and two clients for ${SEGUNDOS}s with 10% loss and 100 ms jitter"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ip netns exec "$SRV" "$HERRAMIENTA" host "$FASE" --port 6500 --name SRV --players 1 --autopilot \
  --seconds $((SEGUNDOS + 12)) >"$TMP/srv.txt" 2>"$TMP/srv.err" &
PIDS+=($!)
# The host is up when it has announced itself (polled, at most 30 s).
for _ in $(seq 300); do
  grep -q '"peer_joined"' "$TMP/srv.txt" 2>/dev/null && break
  sleep 0.1
done
# BEA leaves first, in a session of three; ANA sees it leave.
ip netns exec "$NS_A" "$HERRAMIENTA" join 10.77.1.1:6500 --name ANA --seconds $((SEGUNDOS + 4)) \
  >"$TMP/ana.txt" 2>"$TMP/ana.err" &
PIDS+=($!)
ip netns exec "$NS_B" "$HERRAMIENTA" join 10.77.2.1:6500 --name BEA --no-heir --seconds "$SEGUNDOS" \
  >"$TMP/bea.txt" 2>"$TMP/bea.err" &
PIDS+=($!)
wait "${PIDS[1]}"
codigo_ana=$?
wait "${PIDS[2]}"
codigo_bea=$?
kill "${PIDS[0]}" 2>/dev/null
wait "${PIDS[0]}"
codigo_srv=$?
PIDS=()

fallos=0
fallo() {
  echo "red-perdidas: FAILED: $*"
  fallos=$((fallos + 1))
}
for nombre in srv ana bea; do
  f="$TMP/$nombre.txt"
  grep -q '"peer_lost"' "$f" && fallo "$nombre lost a peer: $(grep '"peer_lost"' "$f" | head -n 1)"
  grep -q '"closed"' "$f" && fallo "$nombre saw the session closed"
  tail -n 1 "$f" | grep -q '^{"peers": ' || fallo "$nombre has no summary line"
  echo "  $nombre: $(tail -n 1 "$f")  udp on/off: $(grep -c '"on": true' "$f")/$(grep -c '"on": false' "$f")"
done
((codigo_ana == 0)) || fallo "ANA exited $codigo_ana: $(head -c 300 "$TMP/ana.err")"
((codigo_bea == 0)) || fallo "BEA exited $codigo_bea: $(head -c 300 "$TMP/bea.err")"
((codigo_srv == 0)) || fallo "the host exited $codigo_srv: $(head -c 300 "$TMP/srv.err")"
grep -q '"name": "BEA"' "$TMP/ana.txt" || fallo "ANA never saw BEA"
grep -q '"name": "ANA"' "$TMP/bea.txt" || fallo "BEA never saw ANA"
for nombre in ana bea; do
  grep -q '"event": "udp".*"on": true' "$TMP/$nombre.txt" || fallo "$nombre never got UDP going"
done
tail -n 1 "$TMP/bea.txt" | grep -q '"peers": 3' || fallo "BEA did not end in a session of three"
grep -q '"event": "peer_left".*"name": "BEA"' "$TMP/ana.txt" || fallo "ANA did not see BEA leave"
if ((fallos > 0)); then
  for nombre in srv ana bea; do
    echo "--- $nombre"
    cat "$TMP/$nombre.txt"
  done
  exit 1
fi
echo "red-perdidas: the session held"
