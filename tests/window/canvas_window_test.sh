#!/usr/bin/env bash
# The interface canvas in a real window under X: a test screen over a fixed
# level shows its rounded panel and its texts; a click on its button switches
# a label; a drag inside the overlay's hole cuts a column of the board and
# one outside it cuts nothing. Then prints the median frame time of the
# software renderer at 1080x1920 with a screen of 40 elements over the board
# against the bare board, in the same run (a figure, not a check).
#
# Usage: canvas_window_test.sh GAME_BINARY SOURCE_DIR
# Needs DISPLAY; without one the test is skipped (77).
# With SNIPWALK_WINDOW_TEST_OUTPUT=DIR the screenshots are kept there; with
# SNIPWALK_NO_FRAME_TIMES set (sanitizer builds) no frame times are taken.
set -euo pipefail

game="$1"
source_dir="$2"

if [ -z "${DISPLAY:-}" ]; then
    echo "canvas window test skipped: no DISPLAY set"
    exit 77
fi
for tool in xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "window test: canvas: $tool is missing"; exit 1; }
done

work="$(mktemp -d)"
game_pid=""
cleanup() {
    if [ -n "${SNIPWALK_WINDOW_TEST_OUTPUT:-}" ]; then
        mkdir -p "$SNIPWALK_WINDOW_TEST_OUTPUT"
        cp "$work"/canvas-*.png "$SNIPWALK_WINDOW_TEST_OUTPUT"/ 2>/dev/null || true
    fi
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "window test: canvas: FAILED: $*"
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 30 "$log"; }
    done
    exit 1
}

# The shipped assets with one fixed level and the test screens.
cp -r "$source_dir/assets" "$work/assets"
cp "$source_dir/tests/window/data/Window.json" "$work/assets/Levels/Window.json"
printf '{ "levelPrefabs": ["Levels/Window"], "endlessIndexes": [0] }\n' >"$work/assets/Settings/Levels/Default.json"
mkdir -p "$work/assets/UI/Screens"
cp "$source_dir/tests/data/UI/Screens/TestScreen.json" "$source_dir/tests/data/UI/Screens/PerfScreen.json" \
    "$work/assets/UI/Screens/"

"$game" --assets "$work/assets" --save-dir "$work/save" --window-size 540x960 --print-cell-positions \
    --overlay-screen TestScreen >"$work/game.out" 2>"$work/game.err" &
game_pid=$!

window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Snipwalk$' | head -n 1)" || true
[ -n "$window" ] || fail "no window named Snipwalk appeared"
for _ in $(seq 1 300); do
    grep -qx ready "$work/game.out" && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the board was built"
    sleep 0.1
done
grep -qx ready "$work/game.out" || fail "the game printed no cell positions"
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT

position() { # cell name -> "x y" in window coordinates
    local line
    line="$(grep -E "^$1 " "$work/game.out")" || fail "no position printed for $1"
    echo "${line#* }"
}
shot() {
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}
pixel() {
    convert "$1" -format "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" info:
}
near() { # file x y r g b
    local r g b
    read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    local dr=$((r - $4)) dg=$((g - $5)) db=$((b - $6))
    [ "${dr#-}" -le 30 ] && [ "${dg#-}" -le 30 ] && [ "${db#-}" -le 30 ]
}
# Pixels of a region (WxH+X+Y) within 15% of a colour.
count_colour() { # file geometry colour
    convert "$1" -crop "$2" +repage -fuzz 15% -fill white -opaque "$3" -fill black +opaque white \
        -format "%[fx:round(mean*w*h)]" info:
}
click() { # x y
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 0.5
}
drag_column() { # column: from row 0 up to row 3
    local x y
    read -r x y <<<"$(position "C$1_R0")"
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    for row in 1 2 3; do
        read -r tx ty <<<"$(position "C$1_R$row")"
        for step in 1 2 3 4 5 6; do
            xdotool mousemove --window "$window" "$x" $((y + (ty - y) * step / 6))
            sleep 0.05
        done
        y=$ty
    done
    xdotool mouseup 1
    sleep 2.5
}

sleep 0.5
shot "$work/canvas-screen.png"
# The panel (900x560 reference units, 80 below the top: 45..495 x 40..320 here) in the theme's panel colour.
near "$work/canvas-screen.png" 60 300 36 50 74 || fail "no panel at (60, 300): $(pixel "$work/canvas-screen.png" 60 300)"
near "$work/canvas-screen.png" 30 300 107 135 158 && fail "the overlay does not shade the board"
title="$(count_colour "$work/canvas-screen.png" 400x40+70+60 white)"
[ "$title" -gt 300 ] || fail "no title text on the panel ($title white pixels)"
on="$(count_colour "$work/canvas-screen.png" 200x40+170+150 'rgb(0,158,115)')"
[ "$on" -gt 100 ] || fail "no green ON label ($on pixels)"

# The button (210x60 here, centred 50 above the panel's bottom) switches the label.
click 270 270
shot "$work/canvas-clicked.png"
off="$(count_colour "$work/canvas-clicked.png" 200x40+170+150 'rgb(213,94,0)')"
[ "$off" -gt 100 ] || fail "the click did not switch the label to OFF ($off pixels)"
echo "window test: canvas: panel, texts and a working button drawn"

# The hole is the band 40..60 % across, over the lower 60 % of the window.
hole_column=""
outside_column=""
for column in 0 1 2 3; do
    read -r cx _ <<<"$(position "C${column}_R0")"
    if [ "$cx" -gt 226 ] && [ "$cx" -lt 314 ]; then hole_column=$column; fi
    if [ "$cx" -lt 200 ]; then outside_column=$column; fi
done
[ -n "$hole_column" ] && [ -n "$outside_column" ] || fail "no column inside and outside the hole"
# Checked on row 2, clear of the gameplay page's bottom bar.
read -r hx hy <<<"$(position "C${hole_column}_R2")"
read -r ox oy <<<"$(position "C${outside_column}_R2")"
drag_column "$outside_column"
drag_column "$hole_column"
shot "$work/canvas-cut.png"
background_under_hole="107 135 158"
# shellcheck disable=SC2086
near "$work/canvas-cut.png" "$hx" "$hy" $background_under_hole ||
    fail "column $hole_column under the hole was not cut: $(pixel "$work/canvas-cut.png" "$hx" "$hy")"
before="$(pixel "$work/canvas-screen.png" "$ox" "$oy")"
after="$(pixel "$work/canvas-cut.png" "$ox" "$oy")"
[ "$before" = "$after" ] || fail "column $outside_column, under the overlay, changed: $before -> $after"
echo "window test: canvas: a drag in the hole cut column $hole_column, one on the overlay cut nothing"

kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""

if [ -n "${SNIPWALK_NO_FRAME_TIMES:-}" ]; then
    echo "window test: canvas: no frame times in an instrumented build (the release build prints them)"
    echo "window test: canvas: passed"
    exit 0
fi

# Frame times of the software renderer at 1080x1920: the bare board and the
# same board under a screen of 40 elements, frame about in one run, so a
# busy machine weighs on both alike; three runs, the middle one reported.
figures=()
for round in 1 2 3; do
    SDL_VIDEODRIVER=offscreen "$game" --assets "$work/assets" --save-dir "$work/bench-$round" \
        --window-size 1080x1920 --multisamples 0 --benchmark-frames 400 \
        --screenshot "$work/canvas-bench.png" --overlay-screen PerfScreen \
        >"$work/bench.out" 2>"$work/bench.err" || fail "the benchmark failed"
    figure="$(sed -n 's/.*the board alone median \([0-9.]*\) ms, with the overlay screen \([0-9.]*\) ms (\([-+0-9.]*\) %).*/\3 \1 \2/p' "$work/bench.out")"
    [ -n "$figure" ] || fail "no turn-about frame times printed"
    figures+=("$figure")
done
read -r percent bare screen <<<"$(printf '%s\n' "${figures[@]}" | sort -g | sed -n 2p)"
echo "window test: canvas: 1080x1920, software renderer: bare board median ${bare} ms, with 40 elements over it ${screen} ms (${percent} %; runs: $(printf '%s\n' "${figures[@]}" | cut -d' ' -f1 | tr '\n' ' ')%)"
sed -n 's/.*draws a frame.*/&/p' "$work/bench.out" | sed 's/^/window test: canvas: /'
echo "window test: canvas: passed"
