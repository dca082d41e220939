# Runs text2macro or macro2text with -o in a folder of its own, and checks
# the exit status, every byte of standard output and standard error, and
# that the file is whole or untouched with nothing else left in the folder.
#
# -D variables:
#   PROGRAM          the built program
#   EMULATOR         what runs PROGRAM, if anything (a list, may be empty)
#   ARGS             arguments to pass (a list); they name files in the folder
#   INPUT            the file (or folder) given as standard input
#   COPY             fixtures to copy into the folder first (a list)
#   EXISTING         if true, FILE holds a line of old text before the run
#   FILE             the file of -o, relative to the folder
#   EXPECTED_FILE    the bytes FILE must hold after the run; KEPT: the old
#                    text, untouched; ABSENT: no such file
#   TEXT_FILE        if true, EXPECTED_FILE is text: CR LF line ends under CRLF_TEXT
#   EXPECTED_STDOUT  file holding the expected standard output; default: empty
#   EXPECTED_STDERR  file holding the expected standard error, with bare line
#                    feeds; default: empty
#   ERROR_OUTPUT     the file to write standard error to (/dev/full, say);
#                    standard error is then not compared
#   STATUS           the expected exit status; default 0
#   CRLF_TEXT        if true, text streams end their lines in CR LF
#   WORK_DIR         the folder
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/compare_output.cmake)

if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
set(OLD_TEXT "the file as it was before the run\n")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/run")
set(folder "${WORK_DIR}/run")
set(kept_names "")
foreach(fixture IN LISTS COPY)
  file(COPY "${fixture}" DESTINATION "${folder}")
  get_filename_component(name "${fixture}" NAME)
  list(APPEND kept_names "${name}")
endforeach()
if(EXISTING)
  file(WRITE "${folder}/${FILE}" "${OLD_TEXT}")
endif()
set(stderr_file "${WORK_DIR}/stderr")
if(DEFINED ERROR_OUTPUT)
  set(stderr_file "${ERROR_OUTPUT}")
endif()

execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS}
  WORKING_DIRECTORY "${folder}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${WORK_DIR}/stdout"
  ERROR_FILE "${stderr_file}"
  RESULT_VARIABLE status
  TIMEOUT 120)

set(failures "")
if(NOT status STREQUAL STATUS)
  string(APPEND failures "exit status: expected ${STATUS}, got ${status}\n")
endif()

set(expected_stdout "")
if(DEFINED EXPECTED_STDOUT)
  file(READ "${EXPECTED_STDOUT}" expected_stdout HEX)
endif()
file(READ "${WORK_DIR}/stdout" actual_stdout HEX)
if(NOT actual_stdout STREQUAL expected_stdout)
  string(APPEND failures "standard output:\n  expected ${expected_stdout}\n  got      ${actual_stdout}\n")
endif()

compare_standard_error("${stderr_file}")

# The file: whole, untouched or absent.
if(EXPECTED_FILE STREQUAL "ABSENT")
  if(EXISTS "${folder}/${FILE}")
    string(APPEND failures "${FILE} exists\n")
  endif()
else()
  if(EXPECTED_FILE STREQUAL "KEPT")
    string(HEX "${OLD_TEXT}" wanted)
  elseif(TEXT_FILE)
    expected_text("${EXPECTED_FILE}" wanted)
  else()
    file(READ "${EXPECTED_FILE}" wanted HEX)
  endif()
  if(NOT EXISTS "${folder}/${FILE}")
    string(APPEND failures "${FILE} was not written\n")
  else()
    file(READ "${folder}/${FILE}" actual HEX)
    if(NOT actual STREQUAL wanted)
      string(APPEND failures "${FILE}:\n  expected ${wanted}\n  got      ${actual}\n")
    endif()
  endif()
  list(APPEND kept_names "${FILE}")
endif()

# Nothing else: no temporary file left behind.
file(GLOB left RELATIVE "${folder}" LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
list(REMOVE_ITEM left ${kept_names})
if(left)
  string(APPEND failures "left in the folder: ${left}\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
