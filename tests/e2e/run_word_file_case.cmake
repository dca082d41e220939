# Runs a copy of text2macro with -u -t on a Thai text in a folder of its
# own, beside a word file as the case has it, and checks the exit status
# and every byte of standard error: without a word file the Thai letters
# are spelled one by one and one line says so; with a file that is cut
# short, of another version or damaged, the conversion fails naming it.
#
# -D variables:
#   PROGRAM     the built program
#   WORD_FILE   the word file the build made
#   CASE        missing (or missing_...), cut_short, other_version or damaged
#   INPUT       the text
#   EXPECTED_MISSING  the standard error expected without a word file
#   WORK_DIR    the work folder
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY "${PROGRAM}" DESTINATION "${WORK_DIR}")
get_filename_component(program_name "${PROGRAM}" NAME)
set(copy "${WORK_DIR}/${program_name}")
set(words "${WORK_DIR}/text2macro.words")
# The file changed in place by the system's own tools, as a disk or a copy
# damages it.
if(NOT CASE MATCHES "^missing")
  file(COPY_FILE "${WORD_FILE}" "${words}")
  if(CASE STREQUAL "cut_short")
    set(change truncate -s 2000 "${words}")
  elseif(CASE STREQUAL "other_version")
    # The version is the little-endian word after the eight bytes of the magic.
    set(change sh -c "printf '\\143' | dd of='${words}' bs=1 seek=8 conv=notrunc 2>/dev/null")
  else()
    # Two bytes of the first list, past its header: its checksum no longer holds.
    set(change sh -c "printf '\\377\\377' | dd of='${words}' bs=1 seek=3000 conv=notrunc 2>/dev/null")
  endif()
  execute_process(COMMAND ${change} RESULT_VARIABLE changed)
  if(NOT changed EQUAL 0)
    message(FATAL_ERROR "could not change the word file of the case")
  endif()
endif()

execute_process(COMMAND "${copy}" -u -t INPUT_FILE "${INPUT}" OUTPUT_FILE "${WORK_DIR}/out.macro"
  ERROR_VARIABLE stderr RESULT_VARIABLE status)
if(CASE MATCHES "^missing")
  set(expected_status 0)
  file(READ "${EXPECTED_MISSING}" expected_stderr)
else()
  set(expected_status 1)
  if(CASE STREQUAL "cut_short")
    set(problem "is cut short")
  elseif(CASE STREQUAL "other_version")
    set(problem "is a word file of another version")
  else()
    set(problem "is damaged")
  endif()
  if(CASE STREQUAL "damaged")
    # Found as the Thai text first needs Thai's list.
    set(expected_stderr "text2macro: ${words}: ${problem}: Thai needs it to be cut into words\n")
  else()
    # Found as the file is opened, before any text is read.
    set(expected_stderr "text2macro: ${words}: ${problem}: it cuts Thai, Lao, Khmer and Burmese into words\n")
  endif()
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "status ${status}, expected ${expected_status}; standard error:\n${stderr}")
endif()
if(NOT stderr STREQUAL expected_stderr)
  message(FATAL_ERROR "standard error:\n[${stderr}]\nexpected:\n[${expected_stderr}]")
endif()
