#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target snipwalk
exec ./build/release/snipwalk "$@"
