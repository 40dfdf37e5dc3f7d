#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz) and runs them all at
# once, each for the given seconds (default 25), starting from the committed
# seed corpora. Fails if any target finds a crash, a leak, a hang or memory
# exhaustion; the input that did it is kept under build/fuzz/findings/.
#   bash tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${1:-25}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(layout design preferences gestures regional_time)
fi

cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$(nproc)"

work=build/fuzz/work
findings=build/fuzz/findings
mkdir -p "$findings"
# The preferences target writes its files below TMPDIR; kept inside the build tree.
export TMPDIR="$PWD/build/fuzz/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

pids=()
for target in "${targets[@]}"; do
    # A fresh copy of the seeds, so runs never change the committed corpus.
    rm -rf "$work/$target"
    mkdir -p "$work/$target" "$findings/$target"
    cp tests/fuzz/corpus/"$target"/* "$work/$target/"
    build/fuzz/fuzz_"$target" "$work/$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$findings/$target/" -print_final_stats=1 \
        >"build/fuzz/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for index in "${!targets[@]}"; do
    target="${targets[$index]}"
    status=0
    wait "${pids[$index]}" || status=$?
    runs="$(grep -h '^stat::number_of_executed_units' "build/fuzz/$target.log" | awk '{print $2}' | tail -1)"
    if [ "$status" -ne 0 ]; then
        failed=1
        echo "fuzz $target: FINDING (exit $status) after ${runs:-?} executions; see build/fuzz/$target.log and $findings/$target/"
        tail -n 30 "build/fuzz/$target.log"
    else
        echo "fuzz $target: ${runs:-?} executions in ${seconds} s, no finding"
    fi
done
rm -rf "$TMPDIR"
exit "$failed"
