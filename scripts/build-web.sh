#!/usr/bin/env bash
# Builds the game for the browser into build/web (snipwalk.html, .js, .wasm,
# .data), installing what it needs first: emscripten, node and npm from
# Debian, the font and the header-only libraries, and playwright-core (npm)
# for the browser test with Debian's Chromium.
#   bash scripts/build-web.sh [--no-test-tools]
set -euo pipefail
cd "$(dirname "$0")/.."

test_tools=1
[ "${1:-}" = "--no-test-tools" ] && test_tools=0

packages=(emscripten cmake ninja-build libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core)
command -v node >/dev/null || packages+=(nodejs)
if [ "$test_tools" = 1 ]; then
    command -v npm >/dev/null || packages+=(npm)
    command -v chromium >/dev/null || packages+=(chromium)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emscripten's own JavaScript tools come from Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S . -B build/web -G Ninja -DSNIPWALK_WEB=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
nice cmake --build build/web -j "${SNIPWALK_JOBS:-6}"

if [ "$test_tools" = 1 ] && [ ! -d build/web-node/node_modules/playwright-core ]; then
    mkdir -p build/web-node
    npm install --prefix build/web-node --no-audit --no-fund --loglevel=error playwright-core@1.66.1
fi

size() { stat -c %s "$1"; }
kib() { echo "$(( ($1 + 512) / 1024 )) KiB"; }
wasm=$(size build/web/snipwalk.wasm)
data=$(size build/web/snipwalk.data)
script=$(size build/web/snipwalk.js)
wasm_gz=$(gzip -9 -c build/web/snipwalk.wasm | wc -c)
data_gz=$(gzip -9 -c build/web/snipwalk.data | wc -c)
echo "built build/web/snipwalk.html: wasm $(kib "$wasm") ($(kib "$wasm_gz") gzipped), data $(kib "$data") ($(kib "$data_gz") gzipped), js $(kib "$script")"
echo "serve it with: bash scripts/serve-web.sh"
