#!/usr/bin/env bash
# Sets up a sample installation and runs a 6th-bimester generation on it.
#   scripts/exemplo.sh [DIR]   (default /tmp/siope-amostra)
# The default folder is the script's own and is replaced on every run; a
# DIR given here that already holds an installation is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh siope-gerador
PADRAO=/tmp/siope-amostra
DIR=${1:-$PADRAO}
BIN=${BUILD_DIR:-build}/src/app/siope-gerador
substituir=()
[ "$DIR" = "$PADRAO" ] && substituir=(--substituir)
echo "Criando a instalação de exemplo em $DIR..."
"$BIN" amostra "$DIR" "${substituir[@]}"
echo "Gerando o arquivo do 6º bimestre..."
# Amounts with the Brazilian decimal comma, as the SIOPE application reads them.
LC_NUMERIC=pt_BR.UTF-8 "$BIN" --pasta "$DIR" gerar --bimestre 6 --saida "$DIR/SIOPE_6BIMESTRE.csv" --sim
