# Runs text2macro or macro2text on one fixture and compares every byte of standard output
# and standard error, and the exit status, with what the case expects.
#
# -D variables:
#   PROGRAM          the built program
#   WORKING_DIR      where it runs, so that ARGS may name fixtures by relative paths
#   EMULATOR         what runs PROGRAM, if anything (a list, may be empty)
#   ARGS             arguments to pass (a list, may be empty)
#   INPUT            the file (or folder) given as standard input
#   OUTPUT           the file to write standard output to; default: a file in WORK_DIR
#   EVENTS           the expected key events, as 8-digit hex words; the word
#                    TOGGLE stands for the four events of the case toggle.
#                    NONE checks nothing of standard output (it is not a file).
#   EXPECTED_STDOUT  instead of EVENTS: file holding the expected standard
#                    output, a text with bare line feeds (CR LF under CRLF_TEXT)
#   TYPES            instead of EVENTS: a text file; the expected standard
#                    output is the macro that PROGRAM writes for it without
#                    arguments, so that a case can say what its input types
#   EXPECTED_STDERR  file holding the expected standard error, with bare line
#                    feeds; default: empty
#   ERROR_OUTPUT     the file to write standard error to (/dev/full, say);
#                    standard error is then not compared
#   STATUS           the expected exit status; default 0
#   CRLF_TEXT        if true, text streams must end their lines in CR LF
#   WORK_DIR         where to keep the outputs

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/compare_output.cmake)

if(NOT DEFINED STATUS)
  set(STATUS 0)
endif()
if(NOT DEFINED OUTPUT)
  set(OUTPUT "${WORK_DIR}/stdout")
endif()
set(stderr_file "${WORK_DIR}/stderr")
if(DEFINED ERROR_OUTPUT)
  set(stderr_file "${ERROR_OUTPUT}")
endif()
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS}
  WORKING_DIRECTORY "${WORKING_DIR}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${OUTPUT}"
  ERROR_FILE "${stderr_file}"
  RESULT_VARIABLE status
  TIMEOUT 120)

set(failures "")

if(NOT status STREQUAL STATUS)
  string(APPEND failures "exit status: expected ${STATUS}, got ${status}\n")
endif()

# Expected standard output: the header, then a record per event.
function(little_endian_hex word out)
  string(SUBSTRING "${word}" 6 2 b0)
  string(SUBSTRING "${word}" 4 2 b1)
  string(SUBSTRING "${word}" 2 2 b2)
  string(SUBSTRING "${word}" 0 2 b3)
  string(TOLOWER "${b0}${b1}${b2}${b3}" hex)
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

if(DEFINED EXPECTED_STDOUT)
  expected_text("${EXPECTED_STDOUT}" expected_stdout)
  file(READ "${OUTPUT}" actual_stdout HEX)
  if(NOT actual_stdout STREQUAL expected_stdout)
    string(APPEND failures "standard output:\n  expected ${expected_stdout}\n  got      ${actual_stdout}\n")
  endif()
elseif(DEFINED TYPES)
  execute_process(
    COMMAND ${EMULATOR} "${PROGRAM}"
    INPUT_FILE "${TYPES}"
    OUTPUT_FILE "${WORK_DIR}/typed"
    ERROR_FILE "${WORK_DIR}/typed_stderr"
    RESULT_VARIABLE typed_status
    TIMEOUT 120)
  file(READ "${WORK_DIR}/typed_stderr" typed_stderr)
  if(NOT typed_status STREQUAL 0 OR NOT typed_stderr STREQUAL "")
    message(FATAL_ERROR "${TYPES} does not type whole without arguments: ${typed_stderr}")
  endif()
  file(READ "${WORK_DIR}/typed" expected_stdout HEX)
  file(READ "${OUTPUT}" actual_stdout HEX)
  if(NOT actual_stdout STREQUAL expected_stdout)
    string(APPEND failures "standard output, the macro of ${TYPES}:\n  expected ${expected_stdout}\n  got      ${actual_stdout}\n")
  endif()
elseif(NOT EVENTS STREQUAL "NONE")
  string(HEX "Ixo-KeyMacro" expected_stdout)
  string(APPEND expected_stdout "00000000")
  separate_arguments(event_words UNIX_COMMAND "${EVENTS}")
  list(TRANSFORM event_words REPLACE "^TOGGLE$" "01000002;00000002;01000080;00000080")
  foreach(word IN LISTS event_words)
    if(NOT word MATCHES "^[0-9A-Fa-f]+$")
      message(FATAL_ERROR "not an event word: ${word}")
    endif()
    little_endian_hex("${word}" record_event)
    string(APPEND expected_stdout "01000080${record_event}")
  endforeach()
  file(READ "${OUTPUT}" actual_stdout HEX)
  if(NOT actual_stdout STREQUAL expected_stdout)
    string(APPEND failures "standard output:\n  expected ${expected_stdout}\n  got      ${actual_stdout}\n")
  endif()
endif()

compare_standard_error("${stderr_file}")

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
