#!/usr/bin/env bash
# The whole flow of screens in a real window under X, played with the mouse
# through xdotool on the shipped game: no lives at start, so the main page;
# Play asks for lives; the refill starts level 1; winning it shows the won
# popup; the reward's coins fly and Continue moves on to level 2; losing it
# shows the lost popup; Try again restarts it; the pause button opens the
# settings; Main page asks to leave at the price of a life; quitting opens the
# main page. Every screen is photographed and checked for its colours.
#
# Usage: screens_window_test.sh GAME_BINARY SOURCE_DIR
# Needs DISPLAY; without one the test is skipped (77).
# With SNIPWALK_WINDOW_TEST_OUTPUT=DIR the screenshots are kept there.
set -euo pipefail

game="$1"
source_dir="$2"

if [ -z "${DISPLAY:-}" ]; then
    echo "screens window test skipped: no DISPLAY set"
    exit 77
fi
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "window test: screens: $tool is missing"; exit 1; }
done

work="$(mktemp -d)"
game_pid=""
cleanup() {
    if [ -n "${SNIPWALK_WINDOW_TEST_OUTPUT:-}" ]; then
        mkdir -p "$SNIPWALK_WINDOW_TEST_OUTPUT"
        cp "$work"/screen-*.png "$SNIPWALK_WINDOW_TEST_OUTPUT"/ 2>/dev/null || true
    fi
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        kill -KILL "$game_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "window test: screens: FAILED: $*"
    for log in "$work"/*.err; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 30 "$log"; }
    done
    exit 1
}

# No lives left and coins enough for one refill.
mkdir -p "$work/save"
printf '{\n    "CurrentLevel": 0,\n    "Hearts": 0,\n    "LastCheckTime": "%s",\n    "SoftCurrency": 300\n}\n' \
    "$(date +'%m/%d/%y %H:%M:%S')" >"$work/save/preferences.json"

"$game" --assets "$source_dir/assets" --save-dir "$work/save" --window-size 540x960 --multisamples 0 \
    --print-cell-positions >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Snipwalk$' | head -n 1)" || true
[ -n "$window" ] || fail "no window named Snipwalk appeared"
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT

shot() {
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/screen-$1.png"
}
pixel() {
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
count_colour() { # screen geometry colour
    convert "$work/screen-$1.png" -crop "$2" +repage -fuzz 15% -fill white -opaque "$3" -fill black +opaque white \
        -format "%[fx:round(mean*w*h)]" info:
}
expect_text() { # screen geometry colour minimum what
    local found
    found="$(count_colour "$1" "$2" "$3")"
    [ "$found" -ge "$4" ] || fail "$1: $5 missing ($found pixels of $3 in $2)"
}
click() { # x y: window coordinates of the 540x960 window (reference units / 2)
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep "${3:-0.6}"
}
board_block=0
wait_board() { # waits for the next block of printed cell positions
    board_block=$((board_block + 1))
    for _ in $(seq 1 300); do
        [ "$(grep -cx ready "$work/game.out")" -ge "$board_block" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
        sleep 0.1
    done
    fail "no board $board_block was printed"
}
position() { # cell -> "x y" from the latest block
    local line
    line="$(awk -v block="$board_block" '$0 == "ready" {n++; next} n == block - 1 && $1 == cell {print $2, $3}' \
        cell="$1" "$work/game.out")"
    [ -n "$line" ] || fail "no position printed for $1"
    echo "$line"
}
drag() { # cells...
    local x y tx ty
    read -r x y <<<"$(position "$1")"
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1
    shift
    for cell in "$@"; do
        read -r tx ty <<<"$(position "$cell")"
        for step in 1 2 3 4 5 6; do
            xdotool mousemove --window "$window" $((x + (tx - x) * step / 6)) $((y + (ty - y) * step / 6))
            sleep 0.04
        done
        x=$tx
        y=$ty
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 2.5
}

panel="36 50 74"        # the theme's panel colour over the shade
main_background="34 48 74"
bar="67 85 105"      # the top bar over the board's background

sleep 2
shot main
expect main 40 400 $main_background "the main page's background"
expect_text main 100x90+220+140 'rgb(240,196,25)' 400 "the title"
expect_text main 300x80+120+770 'rgb(0,158,115)' 3000 "the play button"

click 270 808 # Play, with no lives
shot out-of-lives
expect out-of-lives 60 480 $panel "the out-of-lives panel"
expect_text out-of-lives 200x60+170+285 'rgb(232,71,95)' 200 "the empty heart"

click 270 480 # Refill, 250 of the 300 coins
wait_board
sleep 0.5
shot gameplay
expect gameplay 150 85 $bar "the gameplay page's top bar"
expect_text gameplay 120x50+210+20 white 300 "the level number"

drag C0_R1 C1_R1 C2_R1
drag C0_R0 C1_R0 C2_R0
sleep 1.5
shot won
expect won 60 480 $panel "the won popup's panel"
expect_text won 200x60+170+200 'rgb(240,196,25)' 300 "the stars"

click 270 480 0.45 # the reward: coins fly from the continue button to the coin icon
shot coins
expect_text coins 300x200+120+330 'rgb(240,196,25)' 300 "flying coins"
click 270 635 # Continue
wait_board
sleep 0.5
shot level-2
expect_text level-2 120x50+210+20 white 300 "the level number"

for cell in C0_R0 C1_R0 C2_R0 C0_R1; do # single cuts that fill the dock
    read -r cx cy <<<"$(position "$cell")"
    click "$cx" "$cy" 1.5
done
sleep 1.5
shot lost
expect lost 60 480 $panel "the lost popup's panel"

click 270 605 # Try again: 4 lives left
sleep 0.5
shot again
expect again 150 85 $bar "the gameplay page after trying again"

click 490 47 # pause: the settings
shot settings
expect settings 60 480 $panel "the settings panel"
expect_text settings 120x60+330+300 'rgb(0,158,115)' 400 "the sound switch's on look"

click 270 655 # Main page: the heart warning
shot heart-warning
expect heart-warning 60 480 $panel "the heart warning's panel"
expect_text heart-warning 300x60+120+375 'rgb(232,71,95)' 200 "the life it costs"

click 270 605 # Quit
shot main-again
expect main-again 40 400 $main_background "the main page after quitting"

kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""
saved="$(cat "$work/save/preferences.json")"
grep -q '"Hearts": 3' <<<"$saved" || fail "expected 3 lives saved: $saved"
grep -q '"CurrentLevel": 1' <<<"$saved" || fail "expected level 2 saved: $saved"
coins="$(sed -n 's/.*"SoftCurrency": \([0-9]*\).*/\1/p' <<<"$saved")"
[ "$coins" -gt 50 ] && [ "$coins" -le 80 ] || fail "expected 50 coins and some of the reward, found $coins"
echo "window test: screens: main page, refill, level 1 won with $((coins - 50)) reward coins, level 2 lost and tried again, settings, heart warning, quit"
echo "window test: screens: passed"
