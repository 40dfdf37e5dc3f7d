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

test_name=screens
shot_prefix=""
# shellcheck source=shipped_game_lib.sh
source "$(dirname "$0")/shipped_game_lib.sh"
shipped_game_setup "$1" "$2"

# No lives left and coins enough for one refill.
printf '{\n    "CurrentLevel": 0,\n    "Hearts": 0,\n    "LastCheckTime": "%s",\n    "SoftCurrency": 300\n}\n' \
    "$(last_check_now)" >"$work/save/preferences.json"

start_shipped_game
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

drag C0_R0 C1_R0 C2_R0 # level 1: the one row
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

for cell in C0_R0 C1_R0 C2_R0; do # single cuts: the formation reaches the deadline row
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
