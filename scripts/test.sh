#!/usr/bin/env bash
# Installs what is missing, builds, starts the loopback Firebird server and
# runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
scripts/firebird-server.sh start
trap 'scripts/firebird-server.sh stop' EXIT
export SIOPE_TEST_SERVER=localhost
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j 2 "$@"
