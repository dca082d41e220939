# Makes README.txt for the Windows zip from docs/windows.md, the part marked
# in it: plain text with CR LF line ends, which every Windows editor shows.
# -D variables: README (docs/windows.md), OUTPUT (README.txt).
cmake_minimum_required(VERSION 3.25)
file(READ "${README}" readme)
set(start_marker "is also README.txt in the Windows zip. -->\n")
set(end_marker "<!-- end of README.txt -->")
string(FIND "${readme}" "${start_marker}" start)
string(FIND "${readme}" "${end_marker}" end)
if(start LESS 0 OR end LESS start)
  message(FATAL_ERROR "no Windows section marked in ${README}")
endif()
string(LENGTH "${start_marker}" marker_size)
math(EXPR start "${start} + ${marker_size}")
math(EXPR size "${end} - ${start}")
string(SUBSTRING "${readme}" ${start} ${size} text)
# Headings as plain lines, code without its backticks.
string(REGEX REPLACE "(^|\n)## ([^\n]*)" "\\1== \\2 ==" text "${text}")
string(REPLACE "`" "" text "${text}")
string(PREPEND text "text2macro and macro2text for Windows\n=====================================\n\n")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
