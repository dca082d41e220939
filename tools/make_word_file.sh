#!/bin/sh
# Makes the word file (dictionary/word_file.h) from ICU's data with ICU's
# own library (Debian: libicu-dev, with pkg-config and a C++ compiler for
# the machine that builds, which a cross build needs too).
#
#   tools/make_word_file.sh FILE           writes the word file
#   tools/make_word_file.sh --check FILE   says whether FILE is what the
#       installed data give; exits 77 (skipped) where ICU's development
#       files are missing
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
check=""
if [ "${1:-}" = --check ]; then
  check=--check
  shift
fi
if [ $# -ne 1 ]; then
  echo "usage: $0 [--check] FILE" >&2
  exit 2
fi
if ! command -v pkg-config >/dev/null 2>&1 || ! pkg-config --exists icu-i18n icu-uc; then
  echo "make_word_file: ICU's development files are missing (Debian: libicu-dev, pkg-config)" >&2
  [ -n "$check" ] && exit 77
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046 # pkg-config prints one flag per word
${HOST_CXX:-c++} -std=c++20 -O1 -I"$root" -o "$work/word_lists" "$root/tools/word_lists.cpp" \
  $(pkg-config --cflags --libs icu-i18n icu-uc)
if [ -n "$check" ]; then
  exec "$work/word_lists" --check "$1"
fi
"$work/word_lists" "$1.new"
mv "$1.new" "$1"
