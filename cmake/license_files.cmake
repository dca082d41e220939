# The license as each package carries it, made from LICENSE at the root:
# Debian's machine-readable copyright file for the .deb, and LICENSE.txt with
# CR LF line ends for the Windows zip.
# -D variables: LICENSE (the file), COPYRIGHT (the Debian file to write, or
# empty), TEXT (the Windows file to write, or empty).
cmake_minimum_required(VERSION 3.25)
file(READ "${LICENSE}" license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${license}")
set(holder "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission is hereby granted" start)
if(start LESS 0 OR holder STREQUAL "")
  message(FATAL_ERROR "${LICENSE} is not the MIT license as expected")
endif()
string(SUBSTRING "${license}" ${start} -1 terms)
string(STRIP "${terms}" terms)
if(COPYRIGHT)
  # Continuation lines begin with a space; an empty line is a space and a dot.
  string(REPLACE "\n\n" "\n.\n" body "${terms}")
  string(REPLACE "\n" "\n " body "${body}")
  file(WRITE "${COPYRIGHT}"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: text2macro\n"
    "\n"
    "Files: *\n"
    "Copyright: ${holder}\n"
    "License: Expat\n"
    "\n"
    "Files: text2macro.words\n"
    "Comment: made from ICU's word lists for Thai, Lao, Khmer and Burmese\n"
    "Copyright: 1991-2022 Unicode, Inc.\n"
    "License: Expat\n"
    "\n"
    "License: Expat\n"
    " ${body}\n")
endif()
if(TEXT)
  # The word file is made from ICU's word lists, under the same terms.
  string(APPEND license "\n\ntext2macro.words is made from ICU's word lists for Thai, Lao, Khmer and Burmese:\n"
    "Copyright (c) 1991-2022 Unicode, Inc., under the terms above.\n")
  string(REPLACE "\n" "\r\n" windows_text "${license}")
  file(WRITE "${TEXT}" "${windows_text}")
endif()
