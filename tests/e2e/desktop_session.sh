#!/usr/bin/env bash
# The game as a player meets it on an X display (Xvfb): the window pairs with the desktop entry
# (class, icon, minimum size), no GL worker threads stay after the fall-back to the software
# renderer, a tap and swipes from xdotool reach the game and play, the audio device closes while
# the game idles and opens again for a click, and nothing is printed.
#   desktop_session.sh TWOFOLD WINDOW_CLASS SCRATCH_DIR
set -uo pipefail
game="$1" window_class="$2" scratch="$3"
rm -rf "$scratch" && mkdir -p "$scratch"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# shellcheck source=scripts/start_xvfb.sh
source "$(dirname "$0")/../../scripts/start_xvfb.sh"
start_xvfb 140 199 "$scratch/xvfb.log" || exit 1
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local tries=$(($1 * 20))
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}
threads() { find "/proc/$game_pid/task" -mindepth 1 -maxdepth 1 | wc -l; }
thread_count_is() { [ "$(threads)" -eq "$1" ]; }
picture() { xwd -id "$window" -silent | md5sum | cut -d' ' -f1; }
# A press, a drag over the board area and a release, as a mouse swipe (window pixels).
swipe() {
  xdotool mousemove --window "$window" "$1" 550 mousedown 1 mousemove --window "$window" "$2" 550 \
    mousemove --window "$window" "$3" 550 mouseup 1
}

# The renderer is the game's own choice here (SDL_RENDER_DRIVER unset), as for a player. D-Bus
# and the GL driver (unloaded when the video starts over, so unnamed) leave a little memory behind
# at exit, so leaks are not looked for here; the game's own are, in every other test.
env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$game" --window 540x960 --offline --seed 3 --prefs "$scratch/prefs.sqlite" >"$scratch/out" 2>"$scratch/err" &
game_pid=$!
# The window is shown once its renderer is chosen (the one made for a GL probe never is).
window="$(timeout 30 xdotool search --sync --onlyvisible --class "$window_class" | tail -1)"
[ -n "$window" ] || { fail "no window of class $window_class appeared"; cat "$scratch/err" >&2; exit 1; }

class="$(xprop -id "$window" WM_CLASS)"
[ "$class" = "WM_CLASS(STRING) = \"$window_class\", \"$window_class\"" ] || fail "the window's class: $class"
# Whole outputs first: with pipefail, a reader that stops early would fail the writer.
icon="$(xprop -id "$window" _NET_WM_ICON)"
grep -q "Icon (64 x 64)" <<<"$icon" || fail "the window carries no icon: ${icon:0:80}"
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
grep -q "minimum size: 270 by 480" <<<"$hints" || fail "the window advertises no minimum size of 270 x 480: $hints"

names="$(cat /proc/"$game_pid"/task/*/comm)"
if grep -q -e llvmpipe -e 'disk\$' <<<"$names"; then
  fail "GL worker threads remain: $(echo "$names" | sort | uniq -c | tr '\n' ' ')"
fi
# Main thread only, once the device has been quiet for a while.
wait_for 20 thread_count_is 1 || fail "the idle menu keeps $(threads) threads: $(cat /proc/"$game_pid"/task/*/comm | tr '\n' ' ')"

# The 4 x 4 button (the menu's lowest) clicks: the audio device opens again for the sound.
xdotool mousemove --window "$window" 270 670 click 1
wait_for 10 thread_count_is 2 || fail "a tap on a button opened no audio device"
sleep 1
before="$(picture)"
swipe 150 300 420
sleep 1
swipe 400 300 150
wait_for 10 [ "$(picture)" != "$before" ] || fail "two swipes changed nothing on the board"
wait_for 20 thread_count_is 1 || fail "the idle board keeps $(threads) threads"

kill -TERM "$game_pid"
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ ! -s "$scratch/out" ] || fail "the game printed: $(cat "$scratch/out")"
[ ! -s "$scratch/err" ] || fail "the game printed on stderr: $(cat "$scratch/err")"
[ "$failures" -eq 0 ] || exit 1
echo "window, threads, input and sound checked on $display"
