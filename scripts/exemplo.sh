#!/usr/bin/env bash
# Sets up a sample installation and runs a 6th-bimester generation on it.
#   scripts/exemplo.sh [DIR]   (default /tmp/siope-amostra)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
DIR=${1:-/tmp/siope-amostra}
BIN=${BUILD_DIR:-build}/src/app/siope-gerador
rm -rf "$DIR"
"$BIN" amostra "$DIR"
# Amounts with the Brazilian decimal comma, as the SIOPE application reads them.
LC_NUMERIC=pt_BR.UTF-8 "$BIN" --pasta "$DIR" gerar --bimestre 6 --saida "$DIR/SIOPE_6BIMESTRE.csv" --sim
