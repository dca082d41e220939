#!/usr/bin/env bash
# Texts all in Hangul, Devanagari, Thai, Lao, Khmer and Myanmar letters, made
# from the words of Debian's Korean, Hindi, Thai, Lao, Khmer and Burmese
# translations (every .mo file of the language
# under /usr/share/locale, through msgunfmt; the words in the script,
# over and over to 45 MB), typed with -u -t beside the default mode typing
# the ASCII they give (the same macro): to /dev/null and into a file with
# -o, then -u -t's peak memory. Needs hyperfine, GNU time and gettext.
# Usage: bench/scripts.sh [RUNS [LANGUAGE:SCRIPT...]], default 5 runs of all.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true
pairs=("$@")
((${#pairs[@]} > 0)) || pairs=(ko:Hangul hi:Devanagari th:Thai lo:Lao km:Khmer my:Myanmar)
source bench/setup.sh
command -v msgunfmt >/dev/null || { echo "$0: msgunfmt is missing (apt-get install gettext)" >&2; exit 1; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"

# The words of LANGUAGE's translations that are all in SCRIPT, a line of
# twelve at a time, repeated to 45 MB.
make_text() {
  local language=$1 script=$2 text=$3
  find /usr/share/locale/"$language"/LC_MESSAGES -name '*.mo' -print0 | sort -z |
    xargs -0 -n 1 msgunfmt --no-wrap 2>/dev/null | sed -n 's/^msgstr\(\[[0-9]*\]\)\? "\(.*\)"$/\2/p' |
    grep -oP "\\p{$script}[\\p{$script}\\p{M}]*" | paste -d ' ' - - - - - - - - - - - - > "$text.words"
  : > "$text"
  while [ "$(stat -c %s "$text")" -lt 45000000 ]; do cat "$text.words" >> "$text"; done
  rm -f "$text.words"
}

for pair in "${pairs[@]}"; do
  language=${pair%%:*}
  script=${pair#*:}
  text="$corpora/$script-45MB.txt"
  ascii="$corpora/$script-45MB.ascii"
  [ -f "$text" ] || make_text "$language" "$script" "$text"
  "$program" -u -t < "$text" 2> /dev/null | "$reader" > "$ascii"  # anew: the rules change
  cmp -s <("$program" -u -t < "$text" 2> /dev/null) <("$program" < "$ascii") || echo "$script: not the same macro"
  echo
  echo "$script: $(stat -c %s "$text") bytes of text, $(wc -w < "$text") words ($(tr ' ' '\n' < "$text" | sort -u | wc -l) distinct), $(stat -c %s "$ascii") bytes typed"
  hyperfine --style basic --warmup 1 --runs "$runs" "$program < $ascii | cat > /dev/null" \
    "$program -u -t < $text 2> /dev/null | cat > /dev/null" 2>&1 | grep -E '^Benchmark|Time \(mean|±|faster|slower' || true
  hyperfine --style basic --warmup 1 --runs "$runs" "$program -o $corpora/macro.out $ascii" \
    "$program -u -t -o $corpora/macro.out $text" 2>&1 | grep -E '^Benchmark|Time \(mean|faster|slower' || true
  rm -f "$corpora/macro.out"
  /usr/bin/time -o "$corpora/time.txt" -v "$program" -u -t < "$text" > /dev/null 2>&1
  awk -F': ' -v script="$script" '/Maximum resident set size/ { printf "%s, -u -t: peak resident memory %d KiB\n", script, $2 }' \
    "$corpora/time.txt"
done
