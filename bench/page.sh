#!/usr/bin/env bash
# The page against the commands: texts of 50 MB and 300 MB (or the sizes
# given, in MB) converted in Chromium and by text2macro, their macros
# checked by both, Chromium's peak memory, and typing in a 2 MB text.
# Builds the native commands and the page first. Long: the 300 MB text makes
# a macro of about 5 GB, written twice (once by each side) to build/bench-page.
# Usage: bench/page.sh [MB...]
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50 300)

cmake --workflow --preset bench >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
npm ci --no-audit --no-fund --prefix build/web/npm >/dev/null

work=build/bench-page
mkdir -p "$work"
texts=()
for size in "${sizes[@]}"; do
  text="$work/prose-${size}MB.txt"
  [ -f "$text" ] || build/bench/bench/make_corpus prose "$((size * 1000000))" > "$text"
  texts+=("$PWD/$text")
done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), Chromium $(chromium --version 2>/dev/null | awk '{print $2}')"
PLAYWRIGHT_CORE="$PWD/build/web/npm/node_modules/playwright-core/index.mjs" \
  node bench/page.mjs "$PWD/build/web/site" "$PWD/build/web/native" /usr/bin/chromium "$PWD/$work" "${texts[@]}"
rm -f "$work/bench.macro"
