#!/usr/bin/env bash
# Runs the committed .clang-tidy over every translation unit under src/ and app/ that the build at
# BUILD_DIR compiles (its headers under src/ and app/ with them) and fails on any finding, naming
# the file and line. Units only the WebAssembly build compiles (the page module's C interface, the
# page's imports) are checked with that build's commands from WASM_BUILD_DIR, by clang-tidy-19:
# clang-tidy-14 cannot read the headers of the wasm32 libc++ (19), which want Clang 17 or later.
# That one is held to the checks clang-tidy-14 reads from .clang-tidy, so both apply one rule set.
# Usage: check_tidy.sh [-j JOBS] BUILD_DIR [WASM_BUILD_DIR] (configured, for compile_commands.json)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/check_files.sh
source "$root/scripts/check_files.sh"
tool=clang-tidy-14
wasm_tool=clang-tidy-19
jobs="$(nproc)"
if [ "${1:-}" = "-j" ] && [ -n "${2:-}" ]; then
  jobs="$2"
  shift 2
fi
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: check_tidy.sh [-j JOBS] BUILD_DIR [WASM_BUILD_DIR]" >&2; exit 2; }
need() {
  command -v "$1" >/dev/null || { echo "check_tidy: $1 is missing (apt-get install $1)" >&2; exit 1; }
  [ -f "$2/compile_commands.json" ] || {
    echo "check_tidy: $2/compile_commands.json is missing; configure the build first" >&2
    exit 1
  }
}
build="$(cd "$1" && pwd)"
need "$tool" "$build"
wasm=""
if [ $# -eq 2 ]; then
  wasm="$(cd "$2" && pwd)"
  need "$wasm_tool" "$wasm"
fi

# CMake writes one "file" entry a line, with the absolute path.
declare -A compiled=() wasm_compiled=()
while IFS= read -r file; do
  compiled["$file"]=1
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json")
if [ -n "$wasm" ]; then
  while IFS= read -r file; do
    wasm_compiled["$file"]=1
  done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$wasm/compile_commands.json")
fi
# One line a unit: the tool, the build whose commands it takes and the file, apart by tabs.
units=()
skipped=()
while IFS= read -r file; do
  case "$file" in *.c | *.cc | *.cpp) ;; *) continue ;; esac
  if [ -n "${compiled["$root/$file"]:-}" ]; then
    units+=("$tool"$'\t'"$build"$'\t'"$file")
  elif [ -n "${wasm_compiled["$root/$file"]:-}" ]; then
    units+=("$wasm_tool"$'\t'"$wasm"$'\t'"$file")
  else
    skipped+=("$file")
  fi
done < <(check_files "$root" src app)
[ ${#units[@]} -gt 0 ] || { echo "check_tidy: the build at $build compiles no file under src/ or app/" >&2; exit 1; }
[ ${#skipped[@]} -eq 0 ] || echo "check_tidy: not built in $build${wasm:+ nor in $wasm}, so not checked: ${skipped[*]}"
# The checks clang-tidy-14 enables from .clang-tidy, named one by one for the newer tool.
checks=""
if [ -n "$wasm" ]; then
  checks="-*,$(cd "$root" && "$tool" --list-checks | sed -n 's/^    \([a-z].*\)$/\1/p' | paste -sd, -)"
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
cd "$root"
# Each unit's output goes to its own file, so parallel runs do not interleave; a unit with a
# finding leaves a .failed mark. Compiler warnings count too: the test build makes them errors.
# shellcheck disable=SC2016 # the inner script expands its own variables
printf '%s\0' "${units[@]}" | LOGS="$logs" TAB=$'\t' CHECKS="$checks" WASM_TOOL="$wasm_tool" xargs -0 -n 1 -P "$jobs" bash -c '
  IFS="$TAB" read -r tool database file <<<"$1"
  log="$LOGS/$file"
  mkdir -p "${log%/*}"
  checks=()
  [ "$tool" = "$WASM_TOOL" ] && checks=(--checks="$CHECKS")
  "$tool" -p "$database" "${checks[@]}" --quiet --warnings-as-errors="*" "$file" >"$log.out" 2>&1 ||
    touch "$log.failed"
' _
failed=()
for unit in "${units[@]}"; do
  file="${unit##*$'\t'}"
  [ -e "$logs/$file.failed" ] && failed+=("$logs/$file.out")
done
if [ ${#failed[@]} -ne 0 ]; then
  # A finding in a header comes once from every unit that includes it: print each one once.
  cat "${failed[@]}" | sed "s|$root/||g" | awk '
    /^[0-9]+ (warning|error)s? (generated|treated as errors?)\.$/ { next }
    /^[^ ].*:[0-9]+:[0-9]+: (warning|error): / { flush(); at = $0; sub(/: (warning|error): .*/, "", at) }
    { block = block $0 "\n" }
    function flush() {
      if (block != "" && !(block in seen)) { seen[block] = 1; printf "%s", block; places = places " " at }
      block = ""
    }
    END { flush(); print "check_tidy: findings of .clang-tidy at:" places }' >&2
  echo "check_tidy: ${#failed[@]} of ${#units[@]} translation units have findings (above, with file and line)" >&2
  exit 1
fi
tools="$tool"
if [ -n "$wasm" ]; then
  wasm_units=0
  for unit in "${units[@]}"; do
    [ "${unit%%$'\t'*}" = "$wasm_tool" ] && wasm_units=$((wasm_units + 1))
  done
  tools="$tool; $wasm_units of them only in the WebAssembly build: $wasm_tool"
fi
echo "check_tidy: ${#units[@]} translation units under src/ and app/ clean under .clang-tidy ($tools)"
