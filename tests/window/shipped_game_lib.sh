# Shared by the window tests that play the shipped game with the mouse
# (screens, powerup): sourced after setting `test_name` (the word in their
# messages) and `shot_prefix` (put before the kept screenshots' names).
#
# Usage from a test: shipped_game_setup GAME_BINARY SOURCE_DIR; write the
# save into "$work/save"; start_shipped_game; then shot, expect, click...

shipped_game_setup() {
    game="$1"
    source_dir="$2"
    if [ -z "${DISPLAY:-}" ]; then
        echo "$test_name window test skipped: no DISPLAY set"
        exit 77
    fi
    for tool in xdotool import convert; do
        command -v "$tool" >/dev/null || { echo "window test: $test_name: $tool is missing"; exit 1; }
    done
    work="$(mktemp -d)"
    game_pid=""
    trap cleanup EXIT
    mkdir -p "$work/save"
}

cleanup() {
    if [ -n "${SNIPWALK_WINDOW_TEST_OUTPUT:-}" ]; then
        mkdir -p "$SNIPWALK_WINDOW_TEST_OUTPUT"
        for kept in "$work"/screen-*.png; do
            [ -e "$kept" ] && cp "$kept" "$SNIPWALK_WINDOW_TEST_OUTPUT/${shot_prefix}$(basename "$kept")"
        done
    fi
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}

fail() {
    echo "window test: $test_name: FAILED: $*"
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 30 "$log"; }
    done
    exit 1
}

# Now as a "LastCheckTime" text (the C locale's short form, which the game reads).
last_check_now() { date +'%m/%d/%y %H:%M:%S'; }

start_shipped_game() { # the shipped assets, the save in "$work/save", a 540x960 window
    "$game" --assets "$source_dir/assets" --save-dir "$work/save" --window-size 540x960 --multisamples 0 \
        --print-cell-positions >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Snipwalk$' | head -n 1)" || true
    [ -n "$window" ] || fail "no window named Snipwalk appeared"
    eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
}

shot() { # name: the window's part of the screen, as screen-NAME.png
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/screen-$1.png"
}
pixel() { # screen x y -> "r g b"
    convert "$work/screen-$1.png" -format "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" info:
}
near() { # screen x y r g b
    local r g b
    read -r r g b <<<"$(pixel "$1" "$2" "$3")"
    local dr=$((r - $4)) dg=$((g - $5)) db=$((b - $6))
    [ "${dr#-}" -le 30 ] && [ "${dg#-}" -le 30 ] && [ "${db#-}" -le 30 ]
}
expect() { # screen x y r g b what
    near "$1" "$2" "$3" "$4" "$5" "$6" || fail "$1: $7 expected at ($2, $3), found $(pixel "$1" "$2" "$3")"
}
expect_not() { # screen x y r g b what
    ! near "$1" "$2" "$3" "$4" "$5" "$6" || fail "$1: $7 still at ($2, $3)"
}
count_colour() { # screen geometry colour
    convert "$work/screen-$1.png" -crop "$2" +repage -fuzz 15% -fill white -opaque "$3" -fill black +opaque white \
        -format "%[fx:round(mean*w*h)]" info:
}
expect_text() { # screen geometry colour minimum what
    local found
    found="$(count_colour "$1" "$2" "$3")"
    [ "$found" -ge "$4" ] || fail "$1: $5 missing ($found pixels of $3 in $2)"
}
click() { # x y [wait]: window coordinates of the 540x960 window (reference units / 2)
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep "${3:-0.6}"
}
