#!/usr/bin/env bash
# Loads the zsh completions of both commands as zsh's completion system
# does, from a folder on fpath, and checks that each command gets its own.
# Usage: zsh_completion_test.sh ZSH COMPLETIONS_DIR WORK_DIR
set -uo pipefail
zsh=$1
completions=$2
work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
for command in text2macro macro2text; do
  "$zsh" -n "$completions/_$command" || { echo "FAIL: _$command does not parse"; failures=$((failures + 1)); }
  got=$(HOME="$work" "$zsh" -f -c "fpath=('$completions' \$fpath); autoload -Uz compinit; compinit -u -d '$work/zcompdump';
        print -r -- \${_comps[$command]}")
  [ "$got" = "_$command" ] || { echo "FAIL: $command is completed by '$got'"; failures=$((failures + 1)); }
done
exit $((failures > 0))
