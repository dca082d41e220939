#!/usr/bin/env bash
# The floors, side by side in one run: macro2text and macro2text --check
# against cat on the same 1 GiB macro to /dev/null; text2macro writing a
# file against dd writing as many bytes to one; the peak memory of
# text2macro on 1 MiB and 1 GiB of text, by default and with each option.
# Needs hyperfine and GNU time. Usage: bench/floor.sh [RUNS], default 7.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
source bench/setup.sh
work=$corpora

# A macro of a little over 1 GiB: the macro of 60 MiB of prose (about 17 bytes a character).
text="$work/prose-60M.txt"
macro="$work/prose-60M.macro"
[ -f "$text" ] || "$make_corpus" prose 60M > "$text"
[ -f "$macro" ] || "$program" < "$text" > "$macro"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "macro: $(stat -c %s "$macro") bytes"
echo
ratio() {  # prints each command's mean and its ratio to the first's
  local csv=$1
  awk -F, 'NR == 2 { base = $2 } NR > 1 { printf "| `%s` | %.3f s | %.2f × |\n", $1, $2, $2 / base }' "$csv"
}
echo "| command | mean | against the first |"
echo "|---|---|---|"
hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/floor-read.csv" \
  "cat $macro > /dev/null" "$reader $macro > /dev/null" "$reader --check $macro" >/dev/null 2>&1
ratio "$work/floor-read.csv"
bytes=$(stat -c %s "$macro")
out="$work/floor.out"
hyperfine --style none --warmup 1 --runs "$runs" --export-csv "$work/floor-write.csv" --prepare "rm -f $out" \
  "dd if=$macro of=$out bs=256K status=none" "$program < $text > $out" "$program -o $out $text" >/dev/null 2>&1
ratio "$work/floor-write.csv"
rm -f "$out"
echo
echo "| text2macro, input through a pipe | peak resident memory |"
echo "|---|---|"
for input_size in 1M 1G; do
  for options in "" "-u" "-n" "-s" "-u -t" "-u -t -n -s"; do
    "$make_corpus" prose "$input_size" | /usr/bin/time -o "$work/time.txt" -f %M "$program" $options > /dev/null 2>&1
    echo "| $input_size prose, ${options:-no option} | $(cat "$work/time.txt") KiB |"
  done
done
for mode in "" --check; do
  /usr/bin/time -o "$work/time.txt" -f %M "$reader" $mode "$macro" > /dev/null 2>&1 || true
  echo "| macro2text ${mode:-(text)}, the 1 GiB macro | $(cat "$work/time.txt") KiB |"
done
