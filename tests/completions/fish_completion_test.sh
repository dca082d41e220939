#!/usr/bin/env bash
# Completes command lines in fish with the fish completions of both
# commands, found where fish looks for a command's completions (fish loads
# them for a command on PATH only).
# Usage: fish_completion_test.sh FISH COMPLETIONS_DIR COMMANDS_DIR WORK_DIR
set -uo pipefail
fish=$1
completions=$2
export PATH="$3:$PATH"
work=$4
rm -rf "$work" && mkdir -p "$work/home" && cd "$work" || exit 1
touch letter.txt lyst.txt
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

failures=0
# expect "EXPECTED, one per line" COMMAND_LINE: the first field of each completion fish gives.
expect() {
  local expected=$1 line=$2 got
  got=$("$fish" --no-config -c "set fish_complete_path '$completions' \$fish_complete_path; complete -C '$line'" |
        cut -f 1 | sort)
  if [ "$got" != "$(printf '%s\n' "$expected" | sort)" ]; then
    echo "FAIL: '$line' -> [$got], expected [$expected]"
    failures=$((failures + 1))
  fi
}

expect "--language" "text2macro --la"
expect "$(printf 'ru\nuk\nbe\nbg\nmk\nsr\nel\nka\nhy\nja\nko\nhi\nmr\nne\nbn\nas\npa\ngu\nor\nta\nte\nkn\nml\nsi\nar\nfa\nur\nhe\nam\nti\nth\nlo\nkm\nmy\nde')" "text2macro -l "
expect "$(printf -- '--language=uk\n--language=ur')" "text2macro --language=u"
expect "letter.txt" "text2macro -o le"
expect "$(printf 'letter.txt\nlyst.txt')" "text2macro -u l"
expect "$(printf 'uk\nur')" "text2macro -ul u"
expect "$(printf 'letter.txt\nlyst.txt')" "text2macro -- l"
# Each language with its name and system.
described=$("$fish" --no-config -c "set fish_complete_path '$completions' \$fish_complete_path; complete -C 'text2macro -l s'")
if [ "$described" != "$(printf 'si\tSinhala, Hunterian\nsr\tSerbian, Gaj\x27s Latin without marks')" ]; then
  echo "FAIL: 'text2macro -l s' -> [$described]"
  failures=$((failures + 1))
fi
expect "--events" "macro2text --ev"
expect "letter.txt" "macro2text --output le"
exit $((failures > 0))
