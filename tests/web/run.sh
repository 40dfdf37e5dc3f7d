#!/usr/bin/env bash
# The browser test, for ctest: plays level 1 by touch in headless Chromium.
#   run.sh SOURCE_DIR [PAGE_DIR] [OUTPUT_DIR]
# Exits 77 (skipped) with one line saying what is missing: emscripten, the
# built page (bash scripts/build-web.sh), node, Chromium or playwright-core.
set -uo pipefail
source_dir="$1"
page_dir="${2:-$source_dir/build/web}"
output_dir="${3:-${SNIPWALK_WEB_TEST_OUTPUT:-$source_dir/build/web-test-output}}"
node_modules="${SNIPWALK_WEB_NODE_MODULES:-$source_dir/build/web-node/node_modules}"

skip() {
    echo "web test: SKIPPED: $1"
    exit 77
}
command -v emcc >/dev/null || skip "no emscripten (emcc) on PATH; bash scripts/build-web.sh installs it and builds the page"
[ -f "$page_dir/snipwalk.html" ] && [ -f "$page_dir/snipwalk.wasm" ] && [ -f "$page_dir/snipwalk.data" ] ||
    skip "no built page in $page_dir; bash scripts/build-web.sh builds it"
command -v node >/dev/null || skip "no node on PATH"
chromium_path="$(command -v chromium || command -v chromium-browser || true)"
[ -n "$chromium_path" ] || skip "no chromium on PATH (apt-get install chromium)"
[ -d "$node_modules/playwright-core" ] || skip "no playwright-core in $node_modules; bash scripts/build-web.sh installs it"

rm -rf "$output_dir"
mkdir -p "$output_dir"
NODE_PATH="$node_modules" exec timeout 240 node "$source_dir/tests/web/play_level1.cjs" "$page_dir" "$output_dir" "$chromium_path"
