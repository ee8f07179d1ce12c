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
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run the program under LANG=pt_BR.UTF-8 as well as LANG=C.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
