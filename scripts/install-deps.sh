#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its benchmarks need.
# Does nothing when they are all present.
set -euo pipefail

packages=(
  g++ cmake ninja-build
  qt6-base-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
  libsimpleini-dev
  xvfb xauth
  qt6-translations-l10n poppler-utils ccache locales
  fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Instalando: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
