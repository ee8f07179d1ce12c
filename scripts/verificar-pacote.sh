#!/usr/bin/env bash
# Checks the package that scripts/pacote.sh built: lintian finds no error,
# the menu entry validates, and the program extracted from the package into
# a folder of its own (its data under that folder's usr/share, away from
# the sources) creates the sample installation and generates its file of
# the 6th bimester byte for byte as the build folder's program does.
#   scripts/verificar-pacote.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
pacotes=("$BUILD_DIR"/siope-gerador_*.deb)
[ ${#pacotes[@]} -eq 1 ] && [ -f "${pacotes[0]}" ] || { echo "Rode antes scripts/pacote.sh." >&2; exit 1; }
pacote=${pacotes[0]}
pasta=$(mktemp -d "${TMPDIR:-/tmp}/siope-pacote.XXXXXX")
trap 'rm -rf "$pasta"' EXIT

echo "lintian $pacote..."
lintian --fail-on error --tag-display-limit 0 "$pacote"
dpkg-deb -x "$pacote" "$pasta/raiz"
desktop-file-validate "$pasta/raiz/usr/share/applications/siope-gerador.desktop"

# A command's output is shown only when it fails.
rodar() { "$@" >"$pasta/saida.txt" 2>&1 || { cat "$pasta/saida.txt" >&2; return 1; }; }
instalado=$pasta/raiz/usr/bin/siope-gerador
compilado=$BUILD_DIR/src/app/siope-gerador
"$instalado" --version
rodar "$instalado" amostra "$pasta/amostra"
rodar "$compilado" --pasta "$pasta/amostra" gerar --bimestre 6 --saida "$pasta/compilado.csv" --nao
rodar "$instalado" --pasta "$pasta/amostra" gerar --bimestre 6 --saida "$pasta/amostra/s.csv" --nao
cmp "$pasta/compilado.csv" "$pasta/amostra/s.csv"
echo "O programa do pacote gerou o arquivo do 6º bimestre idêntico ao da compilação ($(wc -c <"$pasta/amostra/s.csv") bytes)."

# Its data come from the package, never from the sources: without them, it says so.
mv "$pasta/raiz/usr/share/siope-gerador" "$pasta/dados"
if "$instalado" amostra "$pasta/sem-dados" >"$pasta/erro.txt" 2>&1 ||
   ! grep -q "Arquivo da amostra não encontrado: .*/raiz/usr/share/siope-gerador/" "$pasta/erro.txt"; then
  echo "O programa do pacote não usou os dados do pacote:" >&2
  cat "$pasta/erro.txt" >&2
  exit 1
fi
echo "Pacote verificado: $pacote"
