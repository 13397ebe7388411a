#!/usr/bin/env bash
# Runs the committed .clang-tidy over every translation unit under src/ and app/ that the build at
# BUILD_DIR compiles (its headers under src/ and app/ with them) and fails on any finding, naming
# the file and line. Usage: check_tidy.sh [-j JOBS] BUILD_DIR (configured, for compile_commands.json)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/check_files.sh
source "$root/scripts/check_files.sh"
tool=clang-tidy-14
jobs="$(nproc)"
if [ "${1:-}" = "-j" ] && [ -n "${2:-}" ]; then
  jobs="$2"
  shift 2
fi
[ $# -eq 1 ] || { echo "usage: check_tidy.sh [-j JOBS] BUILD_DIR" >&2; exit 2; }
build="$(cd "$1" && pwd)"
database="$build/compile_commands.json"
command -v "$tool" >/dev/null || { echo "check_tidy: $tool is missing (apt-get install $tool)" >&2; exit 1; }
[ -f "$database" ] || { echo "check_tidy: $database is missing; configure the build first" >&2; exit 1; }

# CMake writes one "file" entry a line, with the absolute path.
declare -A compiled=()
while IFS= read -r file; do
  compiled["$file"]=1
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database")
units=()
skipped=()
while IFS= read -r file; do
  case "$file" in *.c | *.cc | *.cpp) ;; *) continue ;; esac
  if [ -n "${compiled["$root/$file"]:-}" ]; then
    units+=("$file")
  else
    skipped+=("$file")
  fi
done < <(check_files "$root" src app)
[ ${#units[@]} -gt 0 ] || { echo "check_tidy: the build at $build compiles no file under src/ or app/" >&2; exit 1; }
[ ${#skipped[@]} -eq 0 ] || echo "check_tidy: not built in $build, so not checked: ${skipped[*]}"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
cd "$root"
# Each unit's output goes to its own file, so parallel runs do not interleave; a unit with a
# finding leaves a .failed mark. Compiler warnings count too: the test build makes them errors.
# shellcheck disable=SC2016 # the inner script expands its own variables
printf '%s\0' "${units[@]}" | LOGS="$logs" TOOL="$tool" BUILD="$build" xargs -0 -n 1 -P "$jobs" bash -c '
  log="$LOGS/$1"
  mkdir -p "${log%/*}"
  "$TOOL" -p "$BUILD" --quiet --warnings-as-errors="*" "$1" >"$log.out" 2>&1 || touch "$log.failed"
' _
failed=()
for unit in "${units[@]}"; do
  [ -e "$logs/$unit.failed" ] && failed+=("$logs/$unit.out")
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
echo "check_tidy: ${#units[@]} translation units under src/ and app/ clean under .clang-tidy ($tool)"
