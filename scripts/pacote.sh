#!/usr/bin/env bash
# Builds the Debian package siope-gerador_VERSÃO-REVISÃO_ARQ.deb in the build
# folder (./build, or BUILD_DIR): the program, its manual page and bash
# completion (from its own help), then CPack. Reuses what is already built.
#   scripts/pacote.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scripts/install-deps.sh
scripts/build.sh siope-gerador siope_pacote_arquivos
rm -f "$BUILD_DIR"/siope-gerador_*.deb
echo "Montando o pacote Debian (CPack)..."
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
ls "$BUILD_DIR"/siope-gerador_*.deb
