#!/usr/bin/env bash
# The game in a real window under X: it opens on a fixed level, the board is
# drawn in the expected colours, a mouse drag over a column of cells cuts it
# and the picture changes; the window closes cleanly and saves. Two small
# levels are then won and lost by a drag. Then, off screen: levels 1, 5 and 10
# at a 9:16 and a tall phone size, the median frame time of the software
# renderer at two sizes with its draw calls, the first frame with and without
# multisampling, and (given a reference build) the ratio of frame times.
#
# Usage: window_test.sh GAME_BINARY SOURCE_DIR
# Needs DISPLAY (CI starts Xvfb :99); without one the test is skipped (77).
# With SNIPWALK_WINDOW_TEST_OUTPUT=DIR the screenshots are kept there: rest,
# drag, walking, dock (in use), after (the cut), win, loss, and level-NN-WxH.
# With SNIPWALK_WINDOW_TEST_REFERENCE=BINARY (another build of the game, say
# main's) its median frame time at 1080x1920 is measured in the same run and
# the ratio printed.
set -euo pipefail

game="$1"
source_dir="$2"

if [ -z "${DISPLAY:-}" ]; then
    echo "window test skipped: no DISPLAY set (.ci/run starts Xvfb for it)"
    exit 77
fi
for tool in xdotool import convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "window test: $tool is missing (scripts/install-deps.sh installs it)"
        exit 1
    fi
done

work="$(mktemp -d)"
game_pid=""
cleanup() {
    if [ -n "${SNIPWALK_WINDOW_TEST_OUTPUT:-}" ]; then
        mkdir -p "$SNIPWALK_WINDOW_TEST_OUTPUT"
        cp "$work"/*.png "$SNIPWALK_WINDOW_TEST_OUTPUT"/ 2>/dev/null || true
        rm -f "$SNIPWALK_WINDOW_TEST_OUTPUT"/root.png
    fi
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "window test FAILED: $*"
    for log in "$work"/*.err; do
        if [ -s "$log" ]; then
            echo "--- $(basename "$log")"
            tail -n 30 "$log"
        fi
    done
    exit 1
}

# The shipped assets with the test levels; the list names one of them first.
cp -r "$source_dir/assets" "$work/assets"
cp "$source_dir"/tests/window/data/*.json "$work/assets/Levels/"
use_level() { # level name under Levels/
    printf '{ "levelPrefabs": ["Levels/%s"], "endlessIndexes": [0] }\n' "$1" >"$work/assets/Settings/Levels/Default.json"
    grep -q "\"Levels/$1\"" "$work/assets/Settings/Levels/Default.json" || fail "could not point the level list at $1"
}

start_game() { # level name, save directory name
    use_level "$1"
    : >"$work/game.out"
    "$game" --assets "$work/assets" --save-dir "$work/$2" --window-size 540x960 --print-cell-positions \
        >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Snipwalk$' | head -n 1)" || true
    [ -n "$window" ] || fail "no window named Snipwalk appeared"
    for _ in $(seq 1 300); do
        grep -qx ready "$work/game.out" && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the board was built"
        sleep 0.1
    done
    grep -qx ready "$work/game.out" || fail "the game printed no cell positions"
}

stop_game() { # a clean close: the session ends and saves the preferences
    kill -TERM "$game_pid"
    local status=0
    for _ in $(seq 1 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" -eq 0 ] || fail "the game exited with $status on closing"
}

start_game Window save
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
[ "$WIDTH" = 540 ] && [ "$HEIGHT" = 960 ] || fail "window is ${WIDTH}x${HEIGHT}, not 540x960"

position() { # cell name -> "x y" in window coordinates
    local line
    line="$(grep -E "^$1 " "$work/game.out")" || fail "no position printed for $1"
    echo "${line#* }"
}

shot() { # file: the window's part of the screen
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$1"
}

# "r g b" (0..255) of one pixel.
pixel() {
    convert "$1" -format "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" info:
}

# Whether a pixel is within 45 per channel of a colour.
near() { # file x y r g b
    local r g b
    read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    local dr=$((r - $4)) dg=$((g - $5)) db=$((b - $6))
    [ "${dr#-}" -le 45 ] && [ "${dg#-}" -le 45 ] && [ "${db#-}" -le 45 ]
}

# The skin's colours as lit from above (top faces get about 95% of a colour).
blue="0 109 170"
orange="219 150 0"
green="0 150 109"
cell="225 220 208"
background="107 135 158"

sleep 0.5
shot "$work/rest.png"

read -r x0 y0 <<<"$(position C0_R0)"
read -r x1 y1 <<<"$(position C1_R0)"
pitch=$((x1 - x0))
[ "$pitch" -gt 20 ] || fail "cells are $pitch pixels apart"
corner=$((pitch * 29 / 100)) # on the cell, clear of its character and borders
body=$((pitch * 22 / 100))   # up the screen from a cell's centre to its character's body

# The fixed level, rows from the exit side down: G B B O / G G B O / O G O B / O B G G.
check_cell() { # name colour-name colour
    local cx cy
    read -r cx cy <<<"$(position "$1")"
    # shellcheck disable=SC2086
    near "$work/rest.png" "$cx" $((cy - body)) $3 ||
        fail "$1 shows $(pixel "$work/rest.png" "$cx" $((cy - body))) on its character, not $2"
    # shellcheck disable=SC2086
    near "$work/rest.png" $((cx + corner)) $((cy + corner)) $cell ||
        fail "$1 shows $(pixel "$work/rest.png" $((cx + corner)) $((cy + corner))) beside its character, not the cell"
}
check_cell C0_R0 orange "$orange"
check_cell C1_R0 blue "$blue"
check_cell C2_R0 green "$green"
check_cell C0_R3 green "$green"
check_cell C3_R3 orange "$orange"
check_cell C2_R2 blue "$blue"

# Not one flat colour: the background takes well under 80% of the window.
# awk reads the whole sorted list: an early exit would break the pipe under pipefail.
top_count="$(convert "$work/rest.png" -format %c histogram:info:- | sort -rn | awk 'NR == 1 {gsub(":", "", $1); first = $1} END {print first}')"
[ "$top_count" -lt $((WIDTH * HEIGHT * 80 / 100)) ] || fail "one colour covers $top_count of $((WIDTH * HEIGHT)) pixels"

# Drag up column 0 in small steps, a few frames each, and let go.
drag() { # cell names, the first pressed, the last released over
    local first="$1"
    shift
    local sx sy
    read -r sx sy <<<"$(position "$first")"
    xdotool mousemove --window "$window" "$sx" "$sy" mousedown 1
    for cell_name in "$@"; do
        read -r tx ty <<<"$(position "$cell_name")"
        read -r fx fy <<<"$(xdotool getmouselocation --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')"
        fx=$((fx - X))
        fy=$((fy - Y))
        for step in 1 2 3 4 5 6; do
            xdotool mousemove --window "$window" $((fx + (tx - fx) * step / 6)) $((fy + (ty - fy) * step / 6))
            sleep 0.05
        done
        sleep 0.1
    done
}
drag C0_R0 C0_R1 C0_R2 C0_R3
shot "$work/drag.png"
xdotool mouseup 1
sleep 0.6
shot "$work/walking.png"
sleep 0.6
shot "$work/dock.png"
sleep 1.9
shot "$work/after.png"

changed="$(compare -metric AE "$work/rest.png" "$work/after.png" null: 2>&1 || true)"
changed="${changed%% *}"
[ "${changed%.*}" -gt 2000 ] || fail "only $changed pixels changed after the cut"
# shellcheck disable=SC2086
near "$work/after.png" "$x0" "$y0" $background ||
    fail "C0_R0 still shows $(pixel "$work/after.png" "$x0" "$y0") after the cut, not the background"
# shellcheck disable=SC2086
if near "$work/after.png" "$x1" "$y1" $cell || near "$work/after.png" $((x1 + corner)) $((y1 + corner)) $cell; then
    :
else
    fail "C1_R0, not cut, is gone"
fi
echo "window test: board drawn, ${changed} pixels changed after cutting column 0"

stop_game
[ -f "$work/save/preferences.json" ] || fail "no preferences saved on closing"

# A win: the two blue characters take the two blue pieces; the orange one
# left on the board cheers.
start_game WindowWin save-win
eval "$(xdotool getwindowgeometry --shell "$window")"
drag C0_R0 C1_R0
xdotool mouseup 1
sleep 1.3
shot "$work/win.png" # the confetti is still in the air
stop_game
grep -q '"CurrentLevel": *1' "$work/save-win/preferences.json" || fail "the won level did not move the saved level on"

# A loss: orange takes the only hole, green finds none; the hole shows the red X.
start_game WindowLose save-loss
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r hx hy <<<"$(position DockCell_0)"
drag C0_R0 C1_R0
xdotool mouseup 1
# The level-lost popup covers the board a moment after the loss: look for the
# X until then.
red_pixels=0
for _ in $(seq 1 20); do
    sleep 0.2
    shot "$work/loss.png"
    red_pixels="$(convert "$work/loss.png" -crop 80x80+$((hx - 40))+$((hy - 10)) +repage -fuzz 20% -fill white -opaque "rgb(255,0,0)" \
        -fill black +opaque white -format "%[fx:round(mean*w*h)]" info:)"
    [ "$red_pixels" -gt 30 ] && break
done
stop_game
[ "$red_pixels" -gt 30 ] || fail "no red X by the dock hole after the loss ($red_pixels pixels)"
echo "window test: a win and a loss played, the red X shown"

# Levels 1, 5 and 10 as drawn on a 9:16 and a tall (9:20) phone.
for level in 01 05 10; do
    use_level "Level$level"
    for size in 540x960 1080x2400; do
        SDL_VIDEODRIVER=offscreen "$game" --assets "$work/assets" --save-dir "$work/shot-$level-$size" \
            --window-size "$size" --multisamples 0 --benchmark-frames 3 --screenshot "$work/level-$level-$size.png" \
            >"$work/shot-$level-$size.out" 2>"$work/shot-$level-$size.err" || fail "level $level at $size failed"
        grep -q "no board" "$work/shot-$level-$size.out" && fail "level $level at $size showed no board"
    done
done
echo "window test: levels 01, 05 and 10 drawn at 540x960 and 1080x2400"

# Frame times of the software renderer, off screen, with the capture aids on.
median_of() { # benchmark output -> median ms
    sed -n 's/^benchmark: .* median \([0-9.]*\) ms.*/\1/p' "$1" | head -n 1
}
bench() { # binary, level, size, name, more options...
    local binary="$1" level="$2" size="$3" name="$4"
    shift 4
    use_level "$level"
    SDL_VIDEODRIVER=offscreen "$binary" --assets "$work/assets" --save-dir "$work/bench-$name" \
        --window-size "$size" "$@" >"$work/bench-$name.out" 2>"$work/bench-$name.err" ||
        fail "the benchmark $name failed"
}
for size in 540x960 1080x1920; do
    bench "$game" Window "$size" "$size" --benchmark-frames 300 --capture --screenshot "$work/bench-$size.png"
    sed 's/^/window test: /' "$work/bench-$size.out"
done
bench "$game" Level10 1080x1920 level10 --benchmark-frames 60
sed 's/^/window test: level 10: /' "$work/bench-level10.out" | head -n 2
draws="$(sed -n 's/.*, \([0-9]*\) draws a frame.*/\1/p' "$work/bench-level10.out" | head -n 1)"
[ -n "$draws" ] && [ "$draws" -le 30 ] || fail "level 10 takes ${draws:-?} draw calls a frame, more than 30"
for samples in 0 4; do
    bench "$game" Window 1080x1920 "first-$samples" --benchmark-frames 1 --multisamples "$samples"
    sed -n 's/^benchmark: first/window test: first/p' "$work/bench-first-$samples.out"
done
if [ -n "${SNIPWALK_WINDOW_TEST_REFERENCE:-}" ]; then
    # Turn about, three rounds each, so a busy machine weighs on both alike;
    # the ratio is of the medians of the rounds' medians.
    ours=()
    theirs=()
    for round in 1 2 3; do
        bench "$game" Window 1080x1920 "ours-$round" --benchmark-frames 150 --capture
        bench "$SNIPWALK_WINDOW_TEST_REFERENCE" Window 1080x1920 "reference-$round" --benchmark-frames 150 --capture
        ours+=("$(median_of "$work/bench-ours-$round.out")")
        theirs+=("$(median_of "$work/bench-reference-$round.out")")
    done
    mid() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
    a="$(mid "${ours[@]}")"
    b="$(mid "${theirs[@]}")"
    echo "window test: frame time at 1080x1920 ${a} ms (rounds ${ours[*]}) against the reference's ${b} ms (${theirs[*]}), ratio $(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}')"
else
    echo "window test: no SNIPWALK_WINDOW_TEST_REFERENCE build given, no frame-time ratio"
fi
# The frame-time label: dark blue text in the top-left corner.
label_pixels="$(convert "$work/bench-540x960.png" -crop 200x20+0+0 +repage -fuzz 12% -fill white -opaque "rgb(0,0,128)" \
    -fill black +opaque white -format "%[fx:round(mean*w*h)]" info:)"
[ "$label_pixels" -gt 40 ] || fail "no frame-time label in the top-left corner ($label_pixels pixels)"
echo "window test: passed"
