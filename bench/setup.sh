# Sourced by the benchmark scripts: checks the tools they time with, builds
# the bench preset, and names the programs and the folder of corpora.
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (apt-get install hyperfine time)" >&2; exit 1; }
done
cmake --workflow --preset bench >/dev/null
program=build/bench/text2macro
reader=build/bench/macro2text
make_corpus=build/bench/bench/make_corpus
corpora=build/bench/corpus
mkdir -p "$corpora"
