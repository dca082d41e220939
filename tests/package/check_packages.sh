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
    usr/share/doc/text2macro/README.md usr/share/doc/text2macro/usage.md usr/share/doc/text2macro/format.md \
    usr/share/bash-completion/completions/text2macro usr/share/zsh/vendor-completions/_macro2text \
    usr/share/fish/vendor_completions.d/text2macro.fish; do
    [ -f "$work/root/$file" ] || fail "no $file"
  done
  dpkg-deb -f "$package" Depends | grep -q libc6 || fail "no library dependencies"
  [ -z "$(find "$work/root" -name 'libtext2macro*')" ] || fail "the commands' package holds the library"
  # The library's two packages beside it: the shared library by its SONAME,
  # and what a program is built with, which depends on that version of it.
  folder=$(dirname "$package")
  version=$(dpkg-deb -f "$package" Version)
  runtime="$folder/libtext2macro0_${version}_amd64.deb"
  development="$folder/libtext2macro-dev_${version}_amd64.deb"
  [ -f "$runtime" ] && [ -f "$development" ] || fail "no libtext2macro0 or libtext2macro-dev package beside it"
  dpkg-deb -x "$runtime" "$work/runtime"
  dpkg-deb -x "$development" "$work/development"
  # Libraries go in the machine's multiarch folder, where Debian puts them.
  libdir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  [ "$(cd "$work/runtime" && find "./$libdir" -maxdepth 1 -name 'libtext2macro.so.0*' | wc -l)" = 2 ] ||
    fail "libtext2macro0 lacks $libdir/libtext2macro.so.0"
  [ -z "$(find "$work/runtime" -name '*.a' -o -name '*.h' -o -name 'libtext2macro.so')" ] ||
    fail "libtext2macro0 holds files to build with"
  for file in usr/include/text2macro/text2macro.h $libdir/libtext2macro.a $libdir/libtext2macro.so \
    $libdir/cmake/text2macro/text2macroConfig.cmake $libdir/pkgconfig/text2macro.pc; do
    [ -e "$work/development/$file" ] || [ -L "$work/development/$file" ] || fail "libtext2macro-dev lacks $file"
  done
  [ -f "$work/runtime/usr/share/doc/libtext2macro0/copyright" ] && [ -f "$work/development/usr/share/doc/libtext2macro-dev/copyright" ] ||
    fail "a library package without its copyright"
  # The library's reference and manual pages go with the files to build with.
  for file in usr/share/doc/libtext2macro-dev/library.md usr/share/man/man3/libtext2macro.3.gz \
    usr/share/man/man3/t2m_convert.3.gz; do
    [ -e "$work/development/$file" ] || fail "libtext2macro-dev lacks $file"
  done
  [ -z "$(find "$work/root" -name library.md)" ] || fail "the commands' package holds the library's reference"
  # Every link of the documents resolves with the three installed: the
  # library's reference lies in the folder of the package that holds it.
  dpkg-deb -x "$package" "$work/all"
  dpkg-deb -x "$runtime" "$work/all"
  dpkg-deb -x "$development" "$work/all"
  cmake "-DFOLDERS=$work/all/usr/share/doc/text2macro;$work/all/usr/share/doc/libtext2macro-dev" \
    -P "$here/../docs/check_links.cmake" > /dev/null || fail "a document links what is not installed"
  # Each package says what it is in a line of its own.
  descriptions=$(for deb in "$package" "$runtime" "$development"; do dpkg-deb -f "$deb" Description | head -n 1; done)
  [ "$(sort -u <<< "$descriptions" | wc -l)" = 3 ] || fail "packages share a description: $descriptions"
  # Debian's own checker: no error and no warning (overrides say why in the packages).
  command -v lintian > /dev/null || fail "lintian is not installed"
  lintian --fail-on error,warning "$package" "$runtime" "$development" > "$work/lintian" 2>&1 ||
    { cat "$work/lintian" >&2; fail "lintian finds errors or warnings"; }
  # A program of someone else's built against the two unpacked together, as
  # they are installed: CMake's find_package and pkg-config.
  dpkg-deb -x "$runtime" "$work/both"
  dpkg-deb -x "$development" "$work/both"
  cmake -DPREFIX="$work/both/usr" -DSOURCE_DIR="$here/../.." -DWORK_DIR="$work/consumer" -DC_COMPILER=cc \
    -DPKG_CONFIG=pkg-config -P "$here/../library/check_consumer.cmake" ||
    fail "a program cannot be built against libtext2macro-dev"
  dpkg-deb -I "$runtime" shlibs | grep -q '^libtext2macro 0 libtext2macro0' || fail "libtext2macro0 has no shlibs"
  dpkg-deb -I "$runtime" triggers | grep -qx 'activate-noawait ldconfig' || fail "libtext2macro0 does not trigger ldconfig"
  dpkg-deb -f "$development" Depends | grep -q "libtext2macro0 (= $version)" ||
    fail "libtext2macro-dev does not depend on libtext2macro0 (= $version)"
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
  for file in text2macro.exe macro2text.exe text2macro.words README.txt README.md usage.md format.md LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "no $file"
  done
  grep -q $'^== In cmd (Command Prompt) ==\r$' "$folder/README.txt" || fail "README.txt lacks the cmd section or CR LF"
  # LICENSE, and a line on the word file's, which is made from ICU's data.
  cmp <(tr -d '\r' < "$folder/LICENSE.txt" | head -n "$(wc -l < "$here/../../LICENSE")") "$here/../../LICENSE" ||
    fail "LICENSE.txt is not LICENSE"
  grep -q "^text2macro.words is made from ICU's word lists" "$folder/LICENSE.txt" || fail "LICENSE.txt names not the word file's"
  grep -q $'^MIT License\r$' "$folder/LICENSE.txt" || fail "LICENSE.txt lacks CR LF"
  text2macro=("$wine" "$folder/text2macro.exe")
  macro2text=("$wine" "$folder/macro2text.exe")
  newline=$'\r\n'
  # The library's zip beside it: the DLL, its import library and the header.
  # A C program of someone else's is built against them with MinGW-w64 and
  # runs under Wine with the DLL beside it, as a Windows program would.
  library_zip=$(dirname "$package")/lib$(basename "$package")
  [ -f "$library_zip" ] || fail "no $(basename "$library_zip") beside it"
  mkdir "$work/library" && (cd "$work/library" && unzip -q "$library_zip")
  # Its folder has the commands' zip's name: unpacked together, they make one.
  library=$(find "$work/library" -maxdepth 1 -type d -name 'text2macro-*')
  for file in text2macro.dll libtext2macro.dll.a include/text2macro/text2macro.h library.md LICENSE.txt; do
    [ -f "$library/$file" ] || fail "the library's zip has no $file"
  done
  # Every link of the documents resolves with the two zips unpacked together.
  mkdir "$work/together" && (cd "$work/together" && unzip -q "$package" && unzip -qo "$library_zip")
  cmake "-DFOLDERS=$(find "$work/together" -maxdepth 1 -type d -name 'text2macro-*')" \
    -P "$here/../docs/check_links.cmake" > /dev/null || fail "a document links what is not in the zips"
  exports=$(x86_64-w64-mingw32-objdump -p "$library/text2macro.dll" |
    sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ {print $NF}')
  [ -n "$exports" ] && [ -z "$(grep -v '^t2m_' <<< "$exports")" ] || fail "text2macro.dll exports more than t2m_: $exports"
  dlls=$(x86_64-w64-mingw32-objdump -p "$library/text2macro.dll" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z')
  [ -z "$(grep -v '^\(kernel32\|msvcrt\|user32\|advapi32\|ucrtbase\|api-ms-win-.*\)\.dll$' <<< "$dlls")" ] ||
    fail "text2macro.dll needs DLLs beyond Windows' own: $dlls"
  x86_64-w64-mingw32-gcc-posix -std=c99 -Wall -Werror -I "$library/include" -o "$library/consumer.exe" \
    "$here/../library/consumer/consumer.c" -L "$library" -ltext2macro.dll || fail "a C program does not build against it"
  [ -z "$(find "$library" -name '*.a' ! -name '*.dll.a')" ] || fail "the library's zip holds a static library"
  said=$(cd "$library" && "$wine" ./consumer.exe | tr -d '\r') || fail "the C program failed under Wine"
  [[ "$said" =~ ^text2macro\ [0-9]+\.[0-9]+\.[0-9]+:\ [0-9]+\ bytes\ of\ macro\ type\ Hello,\ World$ ]] ||
    fail "the C program said '$said'"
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
# The word file where the installed commands look for it: Thai cut into words.
"${text2macro[@]}" -u -t < "$examples/words/romanize_thai.in" 2> "$work/thai.err" > "$work/thai.macro" ||
  fail "text2macro -u -t failed on Thai: $(cat "$work/thai.err")"
[ ! -s "$work/thai.err" ] || fail "text2macro -u -t said of Thai: $(cat "$work/thai.err")"
thai=$("${macro2text[@]}" - < "$work/thai.macro" | tr -d '\r')
[ "$thai" = "$(cat "$examples/words/romanize_thai.typed")" ] || fail "the installed commands typed Thai as: $thai"
echo "check_packages.sh: $kind package good: $(basename "$package")"
