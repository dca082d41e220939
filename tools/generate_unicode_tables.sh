#!/bin/sh
# Generates unicode/unicode_tables.h and unicode/romanization_tables.h from
# ICU's data, with ICU's own library (Debian: libicu-dev and icu-devtools,
# with pkg-config and a C++ compiler), from the rules in ICU's syntax in
# unicode/rules/ (compiled by ICU's parser), and from the C library's
# transliteration tables (Debian: locales).
#
#   tools/generate_unicode_tables.sh          writes the tables
#   tools/generate_unicode_tables.sh --check  fails if a committed table is
#                                             not what ICU gives now; exits 77
#                                             (skipped) where ICU or the
#                                             tables are missing, or of other
#                                             versions than the table's
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
table="$root/unicode/unicode_tables.h"
romanization="$root/unicode/romanization_tables.h"

check=no
if [ "${1:-}" = --check ]; then
  check=yes
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--check]" >&2
  exit 2
fi

if ! command -v pkg-config >/dev/null 2>&1 || ! pkg-config --exists icu-i18n icu-uc; then
  echo "generate_unicode_tables: ICU's development files are missing (Debian: libicu-dev, pkg-config)" >&2
  [ "$check" = yes ] && exit 77
  exit 1
fi

# The C library's transliteration tables: Debian's locales package.
locales=/usr/share/i18n/locales
locales_version=$(dpkg-query -W -f='${Version}' locales 2>/dev/null || true)
if [ ! -f "$locales/translit_compat" ] || [ -z "$locales_version" ]; then
  echo "generate_unicode_tables: the C library's transliteration tables are missing (Debian: locales)" >&2
  [ "$check" = yes ] && exit 77
  exit 1
fi

# Another ICU or C library gives other tables by right: the check compares
# like with like.
if [ "$check" = yes ]; then
  installed="ICU $(pkg-config --modversion icu-uc), locales $locales_version"
  committed=$(sed -n '1s/.* from ICU \([0-9.]*\) .* locales \([^;]*\); .*/ICU \1, locales \2/p' "$table")
  if [ "$installed" != "$committed" ]; then
    echo "generate_unicode_tables: the committed table comes from ${committed:-other data}, and $installed is installed: not compared" >&2
    exit 77
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046 # pkg-config prints one flag per word
${CXX:-c++} -std=c++20 -O1 -o "$work/unicode_tables" "$root/tools/unicode_tables.cpp" \
  $(pkg-config --cflags --libs icu-i18n icu-uc)
# shellcheck disable=SC2046
${CXX:-c++} -std=c++20 -O1 -o "$work/romanization_tables" "$root/tools/romanization_tables.cpp" \
  $(pkg-config --cflags --libs icu-i18n icu-uc)
"$work/unicode_tables" "$locales" "$locales_version" "$root/unicode/rules/signs.txt" > "$work/unicode_tables.h"
"$work/romanization_tables" "$locales_version" "$root/unicode/rules" > "$work/romanization_tables.h"

if [ "$check" = yes ]; then
  status=0
  for name in unicode_tables romanization_tables; do
    if ! cmp -s "$work/$name.h" "$root/unicode/$name.h"; then
      echo "generate_unicode_tables: unicode/$name.h is not what ICU gives; run tools/generate_unicode_tables.sh" >&2
      diff "$root/unicode/$name.h" "$work/$name.h" | head -n 20 >&2 || true
      status=1
    fi
  done
  [ "$status" = 0 ] && echo "unicode/unicode_tables.h and unicode/romanization_tables.h are what ICU $(pkg-config --modversion icu-uc) gives"
  exit "$status"
else
  mv "$work/unicode_tables.h" "$table"
  mv "$work/romanization_tables.h" "$romanization"
fi
