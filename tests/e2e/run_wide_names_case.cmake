# Names beyond ASCII and Windows paths through the Windows programs, run
# directly (not through cmd) so that the names reach them as the system
# passes them: a Greek and a Japanese name for -o, for the text's FILE and
# for macro2text's FILE, and the names as messages show them.
#
# -D variables:
#   EMULATOR   what runs Windows programs (a list)
#   TEXT2MACRO, MACRO2TEXT  the built programs
#   HELLO_TEXT, HELLO_MACRO  the text "Hello" and its macro
#   WINDOWS_PATH_ERR  what macro2text says of C:\nope.macro
#   WORK_DIR   the folder
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# Wine takes the names of the command line in the locale's encoding.
set(ENV{LC_ALL} "C.UTF-8")
set(failures "")

set(greek_text "Ωmega.txt")
set(greek_macro "Ωmega.macro")
set(japanese_macro "日本.macro")
set(japanese_text "日本.txt")
file(COPY_FILE "${HELLO_TEXT}" "${WORK_DIR}/${greek_text}")

# Runs a program; checks its status and standard error (bare line feeds in
# `errors`, CR LF from the program's text-mode stream).
function(run_case what status errors)
  execute_process(COMMAND ${EMULATOR} ${ARGN} WORKING_DIRECTORY "${WORK_DIR}" INPUT_FILE /dev/null
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result TIMEOUT 120)
  string(REPLACE "\r\n" "\n" err "${err}")
  if(NOT result STREQUAL "${status}" OR NOT err STREQUAL "${errors}")
    set(failures "${failures}${what}: status ${result}, not ${status}; standard error [${err}], not [${errors}]\n"
      PARENT_SCOPE)
  endif()
endfunction()

function(same_bytes what file expected)
  if(NOT EXISTS "${WORK_DIR}/${file}")
    set(failures "${failures}${what}: ${file} was not written\n" PARENT_SCOPE)
    return()
  endif()
  file(READ "${WORK_DIR}/${file}" actual HEX)
  file(READ "${expected}" wanted HEX)
  if(NOT actual STREQUAL wanted)
    set(failures "${failures}${what}: ${file} holds ${actual}, not ${wanted}\n" PARENT_SCOPE)
  endif()
endfunction()

run_case("-o Greek, Greek FILE" 0 "" "${TEXT2MACRO}" -o "${greek_macro}" "${greek_text}")
same_bytes("-o Greek" "${greek_macro}" "${HELLO_MACRO}")
run_case("-o Japanese" 0 "" "${TEXT2MACRO}" "--output=${japanese_macro}" "${greek_text}")
same_bytes("-o Japanese" "${japanese_macro}" "${HELLO_MACRO}")
run_case("macro2text Japanese FILE, -o Japanese" 0 "" "${MACRO2TEXT}" -o "${japanese_text}" "${japanese_macro}")
file(READ "${WORK_DIR}/${japanese_text}" typed HEX)
if(NOT typed STREQUAL "48656c6c6f0d0a")
  string(APPEND failures "macro2text -o ${japanese_text}: ${typed}, not Hello and CR LF\n")
endif()
# Only the names the programs were told to write, and no temporary file.
file(GLOB written RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(SORT written)
set(wanted "${greek_macro}" "${greek_text}" "${japanese_macro}" "${japanese_text}")
list(SORT wanted)
if(NOT written STREQUAL wanted)
  string(APPEND failures "the folder holds ${written}, not ${wanted}\n")
endif()

run_case("a Japanese name in a message" 2 "macro2text: missing-日本.macro: cannot open: No such file or directory\n"
  "${MACRO2TEXT}" "missing-日本.macro")
file(READ "${WINDOWS_PATH_ERR}" windows_path_err)
run_case("a Windows path in a message" 2 "${windows_path_err}" "${MACRO2TEXT}" "C:\\nope.macro")
run_case("a path with a space" 1 "text2macro: \"no such\\Ωmega.txt\": cannot open: No such file or directory\n"
  "${TEXT2MACRO}" "no such\\Ωmega.txt")

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
