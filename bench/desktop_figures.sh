#!/usr/bin/env bash
# The desktop figures, each beside the floor program (floor_sdl: the same window, one rectangle,
# one line of text, one present). Prints figures; asserts nothing.
#   start    instructions under callgrind (dummy video and audio, software renderer) from start to
#            the first presented frame and for the whole process, and wall time to the first
#            present under Xvfb: twofold --frames 1 against floor_sdl
#   idle     CPU seconds per wall second over 10 s under Xvfb (the game's own renderer choice):
#            the menu, and a 4x4 board waiting; with the threads left and their wake-ups
#   slide    CPU time per frame while tiles slide, on the dummy drivers and under Xvfb
#   memory   peak RSS under Xvfb: floor_sdl, twofold --frames 1, and a played script
# Needs valgrind and Xvfb. The build goes to build/figures unless TWOFOLD_FIGURES_BUILD_DIR says.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TWOFOLD_FIGURES_BUILD_DIR:-$root/build/figures}"
command -v valgrind >/dev/null || { echo "error: valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "error: Xvfb is needed (apt-get install xvfb)" >&2; exit 1; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTWOFOLD_TESTS=OFF >/dev/null
cmake --build "$build" --target twofold floor_sdl desktop_probe first_present_clock -j "$(nproc)" >/dev/null
game="$build/app/twofold"
floor="$build/bench/floor_sdl"
probe="$build/bench/desktop_probe"
clock="$build/bench/libfirst_present_clock.so"

scratch="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# Nanoseconds of CPU that every thread of process $1 has used so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d", sum}'; }
now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

prefs="$scratch/prefs.sqlite"
dummy=(env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy)
# Counted up to the end of the first SDL_RenderPresent: the work after it (the audio device, which
# the game opens once its first picture is up; quitting) is not in the figure, for either program.
grind=(valgrind --tool=callgrind --dump-after=SDL_RenderPresent)
"${dummy[@]}" "$game" --frames 1 --window 540x960 --prefs "$prefs"  # the store exists, as on a second run

echo "== start to first presented frame"
instructions() {
  local out="$scratch/callgrind.$1"
  shift
  "${dummy[@]}" "${grind[@]}" --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  awk '/^summary:/ {print $2}' "$out.1"
}
floor_ir="$(instructions floor "$floor")"
game_ir="$(instructions game "$game" --frames 1 --window 540x960 --prefs "$prefs")"
printf "instructions to the first present  floor %'d  twofold %'d  ratio %s (goal <= 1.5)\n" "$floor_ir" "$game_ir" \
  "$(ratio "$game_ir" "$floor_ir")"
# The whole process, start to exit: loading, the first frame, the audio device, quitting.
whole_instructions() {
  local out="$scratch/callgrind.whole.$1"
  shift
  "${dummy[@]}" valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  awk '/^summary:/ {print $2}' "$out"
}
floor_whole="$(whole_instructions floor "$floor")"
game_whole="$(whole_instructions game "$game" --frames 1 --window 540x960 --prefs "$prefs")"
printf "instructions of the whole process  floor %'d  twofold %'d  ratio %s (goal <= 1.5, aim 1.2)\n" "$floor_whole" \
  "$game_whole" "$(ratio "$game_whole" "$floor_whole")"

# shellcheck source=scripts/start_xvfb.sh
source "$root/scripts/start_xvfb.sh"
start_xvfb 90 119 "$scratch/xvfb.log" || exit 1
sleep 1
x11=(env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER DISPLAY="$display" SDL_AUDIODRIVER=dummy)

# Milliseconds from starting the command to its first SDL_RenderPresent having returned.
wall_ms() {
  local start presented
  rm -f "$scratch/presented"
  start="$(now_ns)"
  FIRST_PRESENT_CLOCK_FILE="$scratch/presented" LD_PRELOAD="$clock" "$@" >/dev/null 2>&1
  presented="$(cat "$scratch/presented")"
  echo $(((presented - start) / 1000000))
}
runs=15
# Taken in turns, so a slow spell of the machine or the X server falls on both alike.
for _ in $(seq $runs); do
  wall_ms "${x11[@]}" "$floor" >>"$scratch/floor.ms"
  wall_ms "${x11[@]}" "$game" --frames 1 --window 540x960 --prefs "$prefs" >>"$scratch/game.ms"
done
floor_ms="$(median <"$scratch/floor.ms")"
game_ms="$(median <"$scratch/game.ms")"
echo "wall time to the first present under Xvfb, median of $runs  floor ${floor_ms} ms  twofold ${game_ms} ms  ratio $(ratio "$game_ms" "$floor_ms") (goal <= 1.5)"

echo "== idle, 10 s under Xvfb"
# Context switches (each a wake-up) so far of the threads of process $1 whose name matches $2.
wakeups() {
  local sum=0 task switches
  for task in /proc/"$1"/task/*; do
    grep -q -E "$2" "$task/comm" 2>/dev/null || continue
    switches="$(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "$task/status" 2>/dev/null)"
    sum=$((sum + ${switches:-0}))
  done
  echo "$sum"
}
# Samples process $1 for 10 s: its CPU share of one core, its threads, and the wake-ups per
# second of all of them and of SDL's audio threads.
idle_share() {
  local before after all_before all_after audio_before audio_after
  before="$(cpu_ns "$1")" all_before="$(wakeups "$1" .)" audio_before="$(wakeups "$1" '^SDLAudio')"
  sleep 10
  after="$(cpu_ns "$1")" all_after="$(wakeups "$1" .)" audio_after="$(wakeups "$1" '^SDLAudio')"
  awk -v d="$((after - before))" 'BEGIN {printf "%.3f%% of one core (goal < 0.1%%)", d / 1e9 / 10 * 100}'
  printf ", %s thread(s): %s, wake-ups %s/s, of them audio %s/s" "$(find /proc/"$1"/task -mindepth 1 -maxdepth 1 | wc -l)" \
    "$(cat /proc/"$1"/task/*/comm | sort | uniq -c | awk '{printf "%s%s x%d", (NR > 1 ? ", " : ""), $2, $1}')" \
    "$(awk -v w="$((all_after - all_before))" 'BEGIN {printf "%.1f", w / 10}')" \
    "$(awk -v w="$((audio_after - audio_before))" 'BEGIN {printf "%.1f", w / 10}')"
}
"${x11[@]}" "$game" --window 540x960 --prefs "$prefs" >/dev/null 2>&1 &
menu_pid=$!
sleep 3  # the banner's load ends after 1.5 s; then nothing changes
echo "menu          $(idle_share $menu_pid)"
kill -TERM $menu_pid
wait $menu_pid || true

"${x11[@]}" "$probe" idle-board >"$scratch/probe.out" 2>&1 &
board_pid=$!
for _ in $(seq 200); do grep -q ready "$scratch/probe.out" && break; sleep 0.1; done
grep -q ready "$scratch/probe.out" || { cat "$scratch/probe.out" >&2; exit 1; }
sleep 3
echo "4x4 board     $(idle_share $board_pid)"
kill -TERM $board_pid
wait $board_pid || true

echo "== tiles sliding: CPU per animated frame (goal < 2 ms)"
echo "dummy video, software renderer: $("${dummy[@]}" "$probe" slide 2000)"
echo "Xvfb, the game's own renderer choice: $("${x11[@]}" "$probe" slide 2000)"

echo "== peak memory (RSS) under Xvfb"
rss_kb() { /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1; }
floor_kb="$(rss_kb "${x11[@]}" "$floor")"
game_kb="$(rss_kb "${x11[@]}" "$game" --frames 1 --window 540x960 --prefs "$prefs")"
mkdir -p "$scratch/play"
play_kb="$(cd "$scratch/play" && rss_kb "${x11[@]}" "$game" --window 540x960 --prefs "$prefs" --seed 3 \
  --script "$root/tests/e2e/play.txt")"
echo "floor ${floor_kb} KiB  twofold --frames 1 ${game_kb} KiB (+$(((game_kb - floor_kb) / 1024)) MiB)" \
  " a played script ${play_kb} KiB (+$(((play_kb - floor_kb) / 1024)) MiB)  (goal: at most +16 MiB)"
