#!/usr/bin/env bash
# Whole-process benchmark of text2macro: throughput per corpus, peak memory
# for a small and a large input, start-up time, and the core's throughput;
# then macro2text on the macro of the prose, side by side with cat and xxd.
# Needs hyperfine and GNU time (Debian: apt-get install hyperfine time) and
# Google Benchmark (libbenchmark-dev). Usage: bench/run.sh [SIZE], SIZE of
# each corpus, default 256M.
set -euo pipefail
cd "$(dirname "$0")/.."

size=${1:-256M}
source bench/setup.sh

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo
echo "| corpus | input | mean time | throughput |"
echo "|---|---|---|---|"
for kind in prose utf16le utf16be unknown; do
  corpus="$corpora/$kind-$size.txt"
  [ -f "$corpus" ] || "$make_corpus" "$kind" "$size" > "$corpus"
  bytes=$(stat -c %s "$corpus")
  hyperfine --style none --warmup 1 --runs 5 --export-csv "$corpora/$kind.csv" \
    "$program < $corpus > /dev/null 2> /dev/null" >/dev/null 2>&1
  mean=$(awk -F, 'NR == 2 { print $2 }' "$corpora/$kind.csv")
  awk -v kind="$kind" -v bytes="$bytes" -v mean="$mean" 'BEGIN {
    printf "| %s | %.0f MB | %.3f s | %.0f MB/s |\n", kind, bytes / 1e6, mean, bytes / 1e6 / mean }'
done

echo
echo "UTF-8 (-u) and line numbers (-n) on the same prose (ASCII), side by side with the default mode:"
prose="$corpora/prose-$size.txt"
hyperfine --style basic --warmup 1 --runs 5 "$program < $prose > /dev/null" "$program -u < $prose > /dev/null" \
  "$program -u -n < $prose > /dev/null" 2>&1 | grep -E '^Benchmark|Time \(mean'
/usr/bin/time -o "$corpora/time.txt" -v "$program" -u -n < "$prose" > /dev/null 2>&1
awk -F': ' '/Maximum resident set size/ { printf "peak resident memory with -u -n: %d KiB\n", $2 }' "$corpora/time.txt"

echo
echo "UTF-8 prose with a third of its words typeset: the default mode, -u, and -u -t (spellings), report lines to /dev/null:"
typographic="$corpora/typographic-$size.txt"
[ -f "$typographic" ] || "$make_corpus" typographic "$size" > "$typographic"
hyperfine --style basic --warmup 1 --runs 5 "$program < $typographic > /dev/null 2> /dev/null" \
  "$program -u < $typographic > /dev/null 2> /dev/null" "$program -u -t < $typographic > /dev/null 2> /dev/null" \
  "$program -u -t -n < $typographic > /dev/null 2> /dev/null" 2>&1 | grep -E '^Benchmark|Time \(mean'
/usr/bin/time -o "$corpora/time.txt" -v "$program" -u -t -n < "$typographic" > /dev/null 2>&1
awk -F': ' '/Maximum resident set size/ { printf "peak resident memory with -u -t -n: %d KiB\n", $2 }' "$corpora/time.txt"

echo
echo "Words spelled by their language's rules on the same typeset prose, beside the default mode: the"
echo "commands taken in turn, round after round, medians of 11 (on a shared machine a slow spell then"
echo "falls on every command alike, where one command's runs one after the other may all fall in it):"
rounds=11
declare -A spent
commands=("" "-u" "-u -t" "-u -l uk" "-u -l el" "-u -l de")
for ((round = 0; round < rounds; round++)); do
  for options in "${commands[@]}"; do
    /usr/bin/time -o "$corpora/time.txt" -f %e "$program" $options < "$typographic" > /dev/null 2> /dev/null
    spent[${options:-none}]+="$(cat "$corpora/time.txt") "
  done
done
echo "| options | median | against the default mode |"
echo "|---|---|---|"
default_median=$(echo ${spent[none]} | tr ' ' '\n' | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
for options in "${commands[@]}"; do
  echo ${spent[${options:-none}]} | tr ' ' '\n' | sort -n | awk -v options="${options:-none}" -v base="$default_median" \
    '{ t[NR] = $1 } END { m = t[int((NR + 1) / 2)]; printf "| %s | %.2f s | %.2f x |\n", options, m, m / base }'
done
for options in "-u -t" "-u -l de"; do
  "$make_corpus" typographic 1G | /usr/bin/time -o "$corpora/time.txt" -v "$program" $options > /dev/null 2>&1
  awk -F': ' -v options="$options" \
    '/Maximum resident set size/ { printf "typeset prose, 1 GiB through a pipe, %s: peak resident memory %d KiB\n", options, $2 }' \
    "$corpora/time.txt"
done

echo
echo "A text all in Cyrillic and one all in Greek (thousands of distinct words), -u -t beside the default"
echo "mode on the ASCII they type (the same macro), the macro through a pipe and into a file with -o,"
echo "and -u -t's peak memory:"
for kind in cyrillic greek; do
  text="$corpora/$kind-$size.txt"
  ascii="$corpora/$kind-$size.ascii"
  [ -f "$text" ] || "$make_corpus" "$kind" "$size" > "$text"
  [ -f "$ascii" ] || "$program" -u -t < "$text" 2> /dev/null | "$reader" > "$ascii"
  cmp -s <("$program" -u -t < "$text" 2> /dev/null) <("$program" < "$ascii") || echo "$kind: not the same macro"
  hyperfine --style basic --warmup 1 --runs 5 "$program < $ascii | cat > /dev/null" \
    "$program -u -t < $text 2> /dev/null | cat > /dev/null" 2>&1 | grep -E '^Benchmark|Time \(mean'
  hyperfine --style basic --warmup 1 --runs 5 "$program -o $corpora/macro.out $ascii" \
    "$program -u -t -o $corpora/macro.out $text" 2>&1 | grep -E '^Benchmark|Time \(mean'
  rm -f "$corpora/macro.out"
  /usr/bin/time -o "$corpora/time.txt" -v "$program" -u -t < "$text" > /dev/null 2>&1
  awk -F': ' -v kind="$kind" '/Maximum resident set size/ { printf "%s, -u -t: peak resident memory %d KiB\n", kind, $2 }' \
    "$corpora/time.txt"
done

echo
echo "The summary (-s) on the same typeset prose, beside its reports, and its peak memory on 1 GiB of every UTF-16 unit over and over:"
hyperfine --style basic --warmup 1 --runs 5 "$program -u -t < $typographic > /dev/null 2> /dev/null" \
  "$program -u -t -s < $typographic > /dev/null 2> /dev/null" 2>&1 | grep -E '^Benchmark|Time \(mean'
for options in "" "-s" "-u -s"; do
  "$make_corpus" bmp 1G | /usr/bin/time -o "$corpora/time.txt" -v "$program" $options > /dev/null 2> "$corpora/summary.txt"
  awk -F': ' -v options="${options:-no option}" -v lines="$(wc -l < "$corpora/summary.txt")" \
    '/Maximum resident set size/ { printf "every unit, 1 GiB, %s: peak resident memory %d KiB, %d lines of report\n", options, $2, lines }' \
    "$corpora/time.txt"
done

echo
echo "| input through a pipe | peak resident memory |"
echo "|---|---|"
for input_size in 1M 1G; do
  "$make_corpus" prose "$input_size" | /usr/bin/time -o "$corpora/time.txt" -v "$program" > /dev/null
  awk -v input="$input_size" -F': ' '/Maximum resident set size/ { printf "| %s prose | %d KiB |\n", input, $2 }' \
    "$corpora/time.txt"
done

echo
echo "start-up on an empty input, against cat:"
hyperfine --style basic -N --warmup 20 --runs 500 "$program" "cat /dev/null" 2>&1 | grep -E 'Time|faster'

echo
echo "endless input (yes): time until the reader has 100 MB of macro and closes the pipe:"
TIMEFORMAT='  %3R s'
time (yes | "$program" | head -c 100000000 > /dev/null || true)

echo
echo "core alone (no system calls):"
build/bench/bench/converter_benchmark --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E '_median'

echo
echo "macro2text on the macro of the $size prose, output to /dev/null, against cat and xxd:"
macro="$corpora/prose-$size.macro"
[ -f "$macro" ] || "$program" < "$corpora/prose-$size.txt" > "$macro"
echo "macro: $(stat -c %s "$macro") bytes"
hyperfine --style basic --warmup 1 --runs 5 \
  "cat $macro" "$reader $macro" "$reader --check $macro" 2>&1 | grep -E '^Benchmark|Time \(mean'
hyperfine --style basic --warmup 1 --runs 3 \
  "xxd $macro" "$reader --events $macro" 2>&1 | grep -E '^Benchmark|Time \(mean'

echo
echo "| macro2text, macro through a pipe | peak resident memory |"
echo "|---|---|"
for input_size in 64K 64M; do
  "$make_corpus" prose "$input_size" | "$program" > "$corpora/memory.macro"
  for mode in "" --events; do
    /usr/bin/time -o "$corpora/time.txt" -v "$reader" $mode < "$corpora/memory.macro" > /dev/null
    awk -v bytes="$(stat -c %s "$corpora/memory.macro")" -v mode="${mode:-text}" -F': ' \
      '/Maximum resident set size/ { printf "| %.0f MB macro, %s | %d KiB |\n", bytes / 1e6, mode, $2 }' "$corpora/time.txt"
  done
done
rm -f "$corpora/memory.macro"

echo
echo "writing the macro to a file on disk: by a redirection, and with -o (a temporary file, written to"
echo "the disk with fsync and renamed at the end), the text named as FILE; then macro2text's text the"
echo "same two ways:"
out="$corpora/out.macro"
hyperfine --style basic --warmup 1 --runs 5 --prepare "rm -f $out" \
  "$program < $prose > $out" "$program -o $out < $prose" "$program -o $out $prose" 2>&1 |
  grep -E '^Benchmark|Time \(mean'
hyperfine --style basic --warmup 1 --runs 5 --prepare "rm -f $out.txt" \
  "$reader $macro > $out.txt" "$reader -o $out.txt $macro" 2>&1 | grep -E '^Benchmark|Time \(mean'
/usr/bin/time -o "$corpora/time.txt" -v "$program" -o "$out" < "$prose"
awk -F': ' '/Maximum resident set size/ { printf "peak resident memory with -o: %d KiB\n", $2 }' "$corpora/time.txt"
rm -f "$out" "$out.txt"
