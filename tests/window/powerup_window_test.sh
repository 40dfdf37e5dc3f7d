#!/usr/bin/env bash
# The powerup button, its badge and the buy popup in a real window under X,
# played with the mouse through xdotool on the shipped game at level 6, where
# the powerup unlocks: Play on the main page; the tutorial step shades all but
# the button and shows its OK; a click through the hole spends a charge and
# closes the step; the next spends the last one (the badge turns to its buy
# look); the next opens the buy popup; Buy, with a balance equal to the
# price, brings three charges and leaves no coins.
#
# Usage: powerup_window_test.sh GAME_BINARY SOURCE_DIR
# Needs DISPLAY; without one the test is skipped (77).
# With SNIPWALK_WINDOW_TEST_OUTPUT=DIR the screenshots are kept there.
set -euo pipefail

test_name=powerup
shot_prefix=powerup-
# shellcheck source=shipped_game_lib.sh
source "$(dirname "$0")/shipped_game_lib.sh"
shipped_game_setup "$1" "$2"

# Level 6, full lives, the price of one pack in coins, the start charges.
printf '{\n    "CurrentLevel": 5,\n    "Hearts": 5,\n    "LastCheckTime": "%s",\n    "SoftCurrency": 150\n}\n' \
    "$(last_check_now)" >"$work/save/preferences.json"

start_shipped_game
wait_board() {
    for _ in $(seq 1 300); do
        grep -qx ready "$work/game.out" && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
        sleep 0.1
    done
    fail "no board was printed"
}

green="0 158 115"   # the theme's positive colour: OK, the badge's buy look, the free charge
red="232 71 95"     # the badge's available look
accent="230 159 0"  # the buy button
panel="36 50 74"    # a popup's panel over the shade
background="107 135 158" # the board's background
shaded="40 50 59"   # the same under the step's shade
button_x=65         # the powerup button, in the bottom left corner
button_y=907
badge_x=87          # the badge on the button's upper right corner
badge_y=872

sleep 2
click 270 808 # Play on the main page
wait_board
sleep 0.8
shot step
expect step 215 275 $green "the tutorial step's OK button"
expect step $badge_x $badge_y $red "the badge through the step's hole, 2 charges"
expect step 30 600 $shaded "the step's shade over the board"

click $button_x $button_y # through the hole: one charge spent, the step closed
shot first
expect first 30 600 $background "the board's background, no longer shaded"
expect first $badge_x $badge_y $red "the badge with 1 charge"

click $button_x $button_y # the last charge
shot last
expect last $badge_x $badge_y $green "the badge's buy look"

click $button_x $button_y # none left: the buy popup
shot popup
expect popup 60 480 $panel "the buy popup's panel"
expect popup 130 565 $accent "the buy button, interactable with 150 coins"
expect popup 130 675 $green "the free charge button"

click 270 565 # Buy: three charges for all 150 coins
shot bought
expect_not bought 60 480 $panel "the buy popup"
expect bought $badge_x $badge_y $red "the badge with 3 charges"

kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=""
saved="$(cat "$work/save/preferences.json")"
grep -q '"Powerup_Type2": 3' <<<"$saved" || fail "expected 3 charges saved: $saved"
grep -q '"SoftCurrency": 0' <<<"$saved" || fail "expected no coins left: $saved"
grep -q '"Tutorial_6"' <<<"$saved" && fail "a level with a tutorial stores no entry: $saved"
echo "window test: powerup: tutorial step closed through the button, 2 charges spent, buy popup, 3 bought for 150 coins"
echo "window test: powerup: passed"
