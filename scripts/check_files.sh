# shellcheck shell=bash
# Sourced by the check scripts. check_files ROOT FOLDER... prints the C and C++ files found under
# the folders (relative to ROOT, sorted), less those that scripts/check_exclude.txt names. Found by
# walking the folders, so files that move between folders stay checked.
check_files() {
  local root="$1"
  shift
  local -a excluded=() folders=()
  local line folder file pattern
  while IFS= read -r line || [ -n "$line" ]; do
    line="${line%%#*}"
    line="${line%"${line##*[![:space:]]}"}"
    [ -n "$line" ] && excluded+=("$line")
  done <"$root/scripts/check_exclude.txt"
  for folder in "$@"; do
    [ -d "$root/$folder" ] && folders+=("$folder")
  done
  [ ${#folders[@]} -eq 0 ] && return 0
  (cd "$root" && find "${folders[@]}" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' \
    -o -name '*.hpp' \) | LC_ALL=C sort) | while IFS= read -r file; do
    for pattern in "${excluded[@]}"; do
      # shellcheck disable=SC2053 # the pattern is meant to match as a pattern
      [[ "$file" == $pattern ]] && continue 2
    done
    printf '%s\n' "$file"
  done
}
