#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the project differs from what clang-format makes
# of it with the committed .clang-format. `--fix` formats them instead.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
mapfile -t files < <(find . \( -name build -prune -o -name 'build-*' -prune -o -name .git -prune \
  -o -name .fresh -prune \) -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "These files differ from .clang-format (bash scripts/check-format.sh --fix formats them):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#files[@]} C++ files follow .clang-format"
