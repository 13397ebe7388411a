#!/usr/bin/env bash
# Fails, naming each finding, when shellcheck (Debian's, 0.9) finds anything in a shell script of
# the tree: every *.sh file and every file that starts with a sh or bash shebang, outside build/,
# node_modules/ and .git/. Found by walking the tree, so a new script is checked without a list.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
command -v shellcheck >/dev/null || { echo "check_shell: shellcheck is missing (apt-get install shellcheck)" >&2; exit 1; }

cd "$root"
scripts=()
while IFS= read -r -d '' file; do
  case "$file" in
    *.sh) scripts+=("$file") ;;
    *) if head -n 1 "$file" | grep -Eq '^#!.*([/ ](ba)?sh)( |$)'; then scripts+=("$file"); fi ;;
  esac
done < <(find . \( -path ./build -o -path ./node_modules -o -path ./.git \) -prune -o -type f -print0 | LC_ALL=C sort -z)
[ ${#scripts[@]} -gt 0 ] || { echo "check_shell: no shell script found" >&2; exit 1; }

# Sourced files are followed from the folder the check runs in (the root), as their directives say.
if ! shellcheck --external-sources "${scripts[@]}"; then
  echo "check_shell: shellcheck $(shellcheck --version | sed -n 's/^version: //p') finds the above in the tree's scripts" >&2
  exit 1
fi
echo "check_shell: ${#scripts[@]} shell scripts pass shellcheck $(shellcheck --version | sed -n 's/^version: //p')"
