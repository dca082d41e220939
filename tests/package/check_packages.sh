#!/usr/bin/env bash
# Checks the built packages as a user gets them: the .deb unpacked with
# dpkg-deb, and the Windows zip unpacked and run under Wine. Each command
# must give the exact bytes of an example. Usage: check_packages.sh deb|zip FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
examples="$here/../e2e"
kind=$1
package=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "check_packages.sh: $package: $*" >&2; exit 1; }

case "$kind" in
deb)
  dpkg-deb -x "$package" "$work/root"
  text2macro=("$work/root/usr/bin/text2macro")
  macro2text=("$work/root/usr/bin/macro2text")
  newline=$'\n'
  for file in usr/share/man/man1/text2macro.1.gz usr/share/man/man1/macro2text.1.gz \
    usr/share/doc/text2macro/README.md usr/share/doc/text2macro/format.md \
    usr/share/bash-completion/completions/text2macro usr/share/zsh/vendor-completions/_macro2text \
    usr/share/fish/vendor_completions.d/text2macro.fish; do
    [ -f "$work/root/$file" ] || fail "no $file"
  done
  dpkg-deb -f "$package" Depends | grep -q libc6 || fail "no library dependencies"
  # The license, in Debian's machine-readable form, with the terms of LICENSE.
  copyright="$work/root/usr/share/doc/text2macro/copyright"
  [ -f "$copyright" ] || fail "no usr/share/doc/text2macro/copyright"
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format"
  grep -qx 'License: Expat' "$copyright" || fail "copyright names no license"
  diff <(sed -n '/^ Permission/,$p' "$copyright" | sed 's/^ //; s/^\.$//') \
    <(sed -n '/^Permission/,$p' "$here/../../LICENSE") > /dev/null || fail "copyright's terms are not LICENSE's"
  ;;
zip)
  wine=$(command -v wine64 || true)
  [ -n "$wine" ] || wine=/usr/lib/wine/wine64
  export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  (cd "$work" && unzip -q "$package")
  folder=$(find "$work" -maxdepth 1 -type d -name 'text2macro-*')
  for file in text2macro.exe macro2text.exe README.txt README.md format.md LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "no $file"
  done
  grep -q $'^== In cmd (Command Prompt) ==\r$' "$folder/README.txt" || fail "README.txt lacks the cmd section or CR LF"
  cmp <(tr -d '\r' < "$folder/LICENSE.txt") "$here/../../LICENSE" || fail "LICENSE.txt is not LICENSE"
  grep -q $'^MIT License\r$' "$folder/LICENSE.txt" || fail "LICENSE.txt lacks CR LF"
  text2macro=("$wine" "$folder/text2macro.exe")
  macro2text=("$wine" "$folder/macro2text.exe")
  newline=$'\r\n'
  ;;
*)
  echo "usage: check_packages.sh deb|zip FILE" >&2
  exit 2
  ;;
esac

"${text2macro[@]}" < "$examples/inputs/hello.in" > "$work/hello.macro"
cmp "$work/hello.macro" "$examples/macros/hello.macro" || fail "text2macro wrote another macro"
text=$("${macro2text[@]}" - < "$work/hello.macro"; printf x)
[ "$text" = "Hello${newline}x" ] || fail "macro2text typed $(printf %q "$text")"
if "${macro2text[@]}" --check - < "$examples/macros/release_not_down.macro" 2> "$work/problem"; then
  fail "macro2text --check passed a damaged macro"
fi
grep -q "offset 32" "$work/problem" || fail "macro2text did not locate the problem"
echo "check_packages.sh: $kind package good: $(basename "$package")"
