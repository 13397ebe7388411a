# shellcheck shell=bash
# Sourced: start_xvfb FIRST LAST LOG starts Xvfb on the first free display number from FIRST to
# LAST, logging to LOG, and sets `display` (":N") and `xvfb_pid`. Each caller keeps its own range,
# so two runs at once do not race for one display. Fails when every number is taken.
start_xvfb() {
  display=""
  local n
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "error: no free X display number from $1 to $2" >&2; return 1; }
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$3" 2>&1 &
  # shellcheck disable=SC2034 # for the script that sourced this one
  xvfb_pid=$!
}
