# Runs a command line in cmd (Windows' Command Prompt, under Wine here), in a
# folder that holds the two programs and the fixtures, as a user would after
# unzipping them; then compares files it wrote and what cmd printed.
#
# -D variables:
#   EMULATOR      what runs Windows programs (a list)
#   PROGRAMS      the built text2macro.exe and macro2text.exe (a list)
#   FIXTURES      files to copy into the folder first (a list)
#   COMMAND_LINE  what cmd /c runs
#   COMPARE       pairs FILE=EXPECTED: a file written in the folder, and the
#                 fixture it must equal byte for byte (a list)
#   COMPARE_TEXT  the same for text files: EXPECTED has bare line feeds, FILE
#                 must have CR LF
#   STDOUT        the one line that cmd must print (an echo), if any
#   WORK_DIR      the folder
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY ${PROGRAMS} ${FIXTURES} DESTINATION "${WORK_DIR}")

execute_process(COMMAND ${EMULATOR} cmd /c "${COMMAND_LINE}"
  WORKING_DIRECTORY "${WORK_DIR}" OUTPUT_VARIABLE printed RESULT_VARIABLE status TIMEOUT 120)
set(failures "")

function(hex_of_text file out)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "(..)" "\\1;" bytes "${hex}")
  list(TRANSFORM bytes REPLACE "^0a$" "0d0a")
  list(JOIN bytes "" hex)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# Compares a written file with its fixture; a text fixture gains CR LF line ends.
function(compare pair as_text)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 written)
  list(GET pair 1 expected)
  if(NOT EXISTS "${WORK_DIR}/${written}")
    set(failures "${failures}${written} was not written\n" PARENT_SCOPE)
    return()
  endif()
  file(READ "${WORK_DIR}/${written}" actual HEX)
  if(as_text)
    hex_of_text("${expected}" wanted)
  else()
    file(READ "${expected}" wanted HEX)
  endif()
  if(NOT actual STREQUAL wanted)
    set(failures "${failures}${written}:\n  expected ${wanted}\n  got      ${actual}\n" PARENT_SCOPE)
  endif()
endfunction()

foreach(pair IN LISTS COMPARE)
  compare("${pair}" FALSE)
endforeach()
foreach(pair IN LISTS COMPARE_TEXT)
  compare("${pair}" TRUE)
endforeach()

# Wine's cmd ends an echo's line in a bare line feed, Windows' in CR LF.
string(REPLACE "\r\n" "\n" printed "${printed}")
set(wanted_printed "")
if(NOT STDOUT STREQUAL "")
  set(wanted_printed "${STDOUT}\n")
endif()
if(NOT printed STREQUAL wanted_printed)
  string(HEX "${printed}" printed_hex)
  string(HEX "${wanted_printed}" wanted_hex)
  string(APPEND failures "cmd printed ${printed_hex}, not ${wanted_hex} (status ${status})\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${COMMAND_LINE}\n${failures}")
endif()
