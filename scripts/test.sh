#!/usr/bin/env bash
# Installs what is missing, builds everything, starts a Firebird server of
# the tests' own on loopback (its own port and folder, stopped at the end)
# and runs every test with CTest.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
scripts/install-deps.sh
scripts/build.sh
servidor=$(mktemp -d "${TMPDIR:-/tmp}/siope-firebird.XXXXXX")
trap '"$ROOT/scripts/firebird-server.sh" stop "$servidor"; rm -rf "$servidor"' EXIT
echo "Iniciando o servidor Firebird dos testes..."
SIOPE_TEST_SERVER=$(scripts/firebird-server.sh start "$servidor")
# The address, and the folder for the tests that stop and restart that server.
export SIOPE_TEST_SERVER SIOPE_TEST_SERVER_DIR=$servidor
echo "Rodando os testes (servidor em $SIOPE_TEST_SERVER)..."
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j 2 "$@"
