#!/usr/bin/env bash
# Installs the Debian packages the program, its tests, its benchmarks and its
# own Debian package need, and generates the locales pt_BR.UTF-8 and
# en_US.UTF-8 (the tests run the program under both). Does nothing when all are present.
set -euo pipefail
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

packages=(
  g++ cmake ninja-build
  qt6-base-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils
  libsimpleini-dev
  xvfb xauth
  qt6-translations-l10n poppler-utils ccache locales
  fonts-liberation2
  dpkg-dev file lintian desktop-file-utils
)

echo "Verificando os pacotes Debian necessários..."
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

locales=()
for l in pt_BR en_US; do
  locale -a 2>/dev/null | grep -qix "$l.utf-\?8" || locales+=("$l")
done
if [ ${#locales[@]} -gt 0 ]; then
  echo "Gerando as configurações regionais: ${locales[*]/%/.UTF-8}"
  for l in "${locales[@]}"; do
    $SUDO sed -i "s/^# *\($l\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -qx "$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
fi
