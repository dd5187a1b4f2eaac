#!/usr/bin/env bash
# Checks that every translation file matches the program's texts: lupdate, run over the
# sources onto a copy, finds no text the file lacks and none it holds in vain, and every text
# has its translation. Usage: check-translations.sh LUPDATE [SOURCE_DIR]
set -euo pipefail
lupdate=$1
src=${2:-$(cd "$(dirname "$0")/.." && pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$src"/translations/*.ts; do
  name=$(basename "$ts")
  cp "$ts" "$work/$name"
  (cd "$src" && "$lupdate" -silent -source-language fr -no-obsolete -locations none \
    -I "$src" app core widgets modes options info desktop overlay -ts "$work/$name")
  before=$(grep -c '<message>' "$ts" || true)
  after=$(grep -c '<message>' "$work/$name" || true)
  if [ "$before" != "$after" ]; then
    echo "$name: $before texts, the sources have $after: run the build's tavrel_resources_lupdate target" >&2
    diff <(grep -A1 '<message>' "$ts") <(grep -A1 '<message>' "$work/$name") >&2 || true
    status=1
  fi
  if grep -n -E 'type="(unfinished|vanished|obsolete)"' "$work/$name" >&2; then
    echo "$name: texts without a finished translation (above)" >&2
    status=1
  fi
  grep -q 'sourcelanguage="fr"' "$ts" || { echo "$name: source language is not fr" >&2; status=1; }
done
[ $status -eq 0 ] && echo "translations match the sources"
exit $status
