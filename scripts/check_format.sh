#!/usr/bin/env bash
# Fails, naming each file and line, when a C or C++ file under src/, app/, tests/ or bench/ differs
# from what the committed .clang-format makes of it. Usage: check_format.sh [-j JOBS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/check_files.sh
source "$root/scripts/check_files.sh"
tool=clang-format-14
jobs="$(nproc)"
if [ "${1:-}" = "-j" ] && [ -n "${2:-}" ]; then jobs="$2"; fi
command -v "$tool" >/dev/null || { echo "check_format: $tool is missing (apt-get install $tool)" >&2; exit 1; }

mapfile -t files < <(check_files "$root" src app tests bench)
[ ${#files[@]} -gt 0 ] || { echo "check_format: no C or C++ file found under src/ app/ tests/ bench/" >&2; exit 1; }

report="$(mktemp)"
trap 'rm -f "$report"' EXIT
cd "$root"
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 25 -P "$jobs" "$tool" --dry-run --Werror --style="file:$root/.clang-format" \
  2>"$report" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$report" >&2
  mapfile -t bad < <(sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$report" | sort -u)
  echo "check_format: ${#bad[@]} file(s) not formatted by .clang-format: ${bad[*]}" >&2
  echo "check_format: fix with: $tool -i ${bad[*]}" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted as .clang-format says ($tool)"
