#!/usr/bin/env bash
# Remakes the README's screenshots (docs/*.png): builds the program and the
# capture tool, creates a sample installation in a temporary folder and
# photographs the windows on a virtual X server (xvfb-run, package xvfb):
# at 1280x1024 for the README (docs/) and again at 1024x768, the smallest
# screen the windows are made for (docs/1024x768/).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scripts/build.sh siope-gerador siope_capturas

pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
"$BUILD_DIR/src/app/siope-gerador" amostra "$pasta/TAVU_8" >/dev/null
mkdir -p docs
echo "Fotografando as janelas num servidor X virtual..."
xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/tests/desktop/siope_capturas" "$pasta/TAVU_8" docs
mkdir -p docs/1024x768
rm -rf "$pasta/TAVU_8"
"$BUILD_DIR/src/app/siope-gerador" amostra "$pasta/TAVU_8" >/dev/null
xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD_DIR/tests/desktop/siope_capturas" "$pasta/TAVU_8" docs/1024x768
