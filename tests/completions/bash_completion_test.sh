#!/usr/bin/env bash
# Loads the bash completions of both commands in bash, as a user's shell
# loads them, and completes command lines in a folder of known files.
# Usage: bash_completion_test.sh COMPLETIONS_DIR WORK_DIR
set -uo pipefail
completions=$1
work=$2
rm -rf "$work" && mkdir -p "$work/out dir" && cd "$work" || exit 1
touch letter.txt 'a b.txt' lyst.txt
source "$completions/text2macro" || exit 1
source "$completions/macro2text" || exit 1

failures=0
# expect COMMAND_FUNCTION "EXPECTED REPLIES, one per line" WORD...: the last word is the one completed.
expect() {
  local function=$1 expected=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
  if [ "$got" != "$(printf '%s\n' "$expected" | sort)" ]; then
    echo "FAIL: $* -> [$got], expected [$expected]"
    failures=$((failures + 1))
  fi
}

expect _text2macro "--language" text2macro --la
expect _text2macro "--line-numbers" text2macro --li
expect _text2macro "$(printf 'uk\nur')" text2macro -l u
expect _text2macro "$(printf 'uk\nur')" text2macro -u --language = u
expect _text2macro "$(printf 'ru\nuk\nbe\nbg\nmk\nsr\nel\nka\nhy\nja\nko\nhi\nmr\nne\nbn\nas\npa\ngu\nor\nta\nte\nkn\nml\nsi\nar\nfa\nur\nhe\nam\nti\nth\nlo\nkm\nmy\nde')" text2macro -l ''
expect _text2macro "$(printf 'uk\nur')" text2macro -ul u
expect _text2macro "$(printf 'uk\nur')" text2macro -tnul u
expect _text2macro "letter.txt" text2macro -uo le
expect _text2macro "letter.txt" text2macro -lu le
expect _text2macro "" text2macro -- --la
expect _text2macro "" text2macro -u -- -l u
expect _text2macro "letter.txt" text2macro -o le
expect _text2macro "letter.txt" text2macro --output = le
expect _text2macro "$(printf 'letter.txt\nlyst.txt')" text2macro -u l
expect _text2macro "a b.txt" text2macro -t 'a '
expect _text2macro "out dir" text2macro -n ou
expect _macro2text "$(printf -- '--events\n--check\n--output\n--help\n--version')" macro2text -c --
expect _macro2text "--events" macro2text --e
expect _macro2text "letter.txt" macro2text -o le
expect _macro2text "letter.txt" macro2text --output = le
expect _macro2text "$(printf 'letter.txt\nlyst.txt')" macro2text -c l

for command in text2macro macro2text; do
  complete -p "$command" | grep -q -- "-F _$command $command\$" || {
    echo "FAIL: $command has no completion: $(complete -p "$command" 2>&1)"
    failures=$((failures + 1))
  }
done
exit $((failures > 0))
