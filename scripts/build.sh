#!/usr/bin/env bash
# Configures and builds into ./build (BUILD_DIR overrides): the given CMake
# targets, or everything (program, tests, benchmarks) when none is given.
#   scripts/build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
echo "Configurando a compilação em $BUILD_DIR/ (CMake + Ninja)..."
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
echo "Compilando ${*:-tudo (programa, testes e medições)}; a primeira vez leva alguns minutos..."
cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
