#!/usr/bin/env bash
# Shared set-up of ./run and ./test: installs the Debian packages that are
# missing (and only those), then configures and builds the game in Release.
# FRELKIN_CMAKE_OPCIONES adds options to the configuration (.ci/run sets
# -DFRELKIN_WERROR=ON); they stay in build/ for later runs.
set -euo pipefail

RAIZ="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PAQUETES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-net-dev libsdl2-image-dev libsdl2-ttf-dev
  libzip-dev zipcmp zipmerge ziptool libcurl4-openssl-dev libssl-dev
  libcairo2-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-comfortaa
  libfluidsynth-dev timgm6mb-soundfont libvorbis-dev libogg-dev
  clang libclang-rt-14-dev
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libsodium-dev postgresql chromium chromium-driver
  libx11-dev xvfb openbox xdotool libwebkit2gtk-4.1-dev
  iproute2
  libpng-dev
)

faltan=()
for p in "${PAQUETES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltan+=("$p")
  fi
done
if ((${#faltan[@]})); then
  echo "Installing missing packages: ${faltan[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${faltan[@]}"
fi

# PostgreSQL refuses to run as root: the lobby tests run their throw-away
# cluster as this system user (created once, without a login).
if [ "$(id -u)" -eq 0 ] && ! getent passwd frelkin-pg >/dev/null; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin frelkin-pg
fi

read -ra OPCIONES <<<"${FRELKIN_CMAKE_OPCIONES:-}"
cmake -S "$RAIZ" -B "$RAIZ/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${OPCIONES[@]}" >/dev/null
cmake --build "$RAIZ/build"
