#!/usr/bin/env bash
# Installs what is missing, builds, starts the loopback Firebird server and
# runs every test with CTest.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
scripts/install-deps.sh
scripts/build.sh
scripts/firebird-server.sh start
trap '"$ROOT/scripts/firebird-server.sh" stop' EXIT
export SIOPE_TEST_SERVER=localhost
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j 2 "$@"
