#!/usr/bin/env bash
# Remakes the README's screenshots, docs/janela-principal.png,
# docs/geracao.png, docs/parametros-*.png and docs/pendencias.png: builds the program and the
# capture tool, creates a sample installation in a temporary folder and
# photographs the windows on a virtual X server (xvfb-run, package xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$BUILD_DIR" --target siope-gerador siope_capturas

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
"$BUILD_DIR/src/app/siope-gerador" amostra "$pasta/TAVU_8" >/dev/null
mkdir -p docs
xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD_DIR/tests/desktop/siope_capturas" "$pasta/TAVU_8" docs
