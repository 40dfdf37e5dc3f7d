#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite: a release build with warnings
# as errors, then the same tests under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs="$(nproc)"

configure_and_test() {
    local dir="$1"; shift
    cmake -S . -B "$dir" -G Ninja -DSNIPWALK_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
    # The window test's findings and frame times (it is skipped without a display).
    grep -hE "^((canvas )?window test|web test)" "$dir/Testing/Temporary/LastTest.log" || true
}

echo "== release build =="
configure_and_test build/release -DCMAKE_BUILD_TYPE=Release

echo "== sanitizer build (ASan + UBSan) =="
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
configure_and_test build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNIPWALK_SANITIZE=ON -DSNIPWALK_BUILD_BENCH=OFF
