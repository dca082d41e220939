# The C interface against the commands, byte for byte: every text and macro
# of the end-to-end cases (and one text longer than a block), converted with
# each set of options by text2macro and by t2m_convert, and played by
# macro2text and by t2m_play; the streaming calls with blocks of 1 to 5
# bytes too (-b 0 in the driver: the one-shot call). Standard output, standard error and the status must match.
# The texts that need the word file (WORDS: their folder) are compared with
# it, which text2macro finds beside itself and the driver is handed (-w).
# -D variables: DRIVER, TEXT2MACRO, MACRO2TEXT, INPUTS, MACROS, WORDS, WORD_FILE, WORK_DIR,
# EMULATOR (a list, to run Windows programs under Wine; may be empty), QUICK
# (fewer option sets and block sizes, for an emulator or the sanitizers).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB texts "${INPUTS}/*")
file(GLOB macros "${MACROS}/*.macro")

# A text longer than the blocks the session takes: every fixture over and over.
set(long_text "${WORK_DIR}/long.in")
set(long_size 0)
file(WRITE "${long_text}" "")
while(long_size LESS 200000)
  # The shell's cat: CMake's own file(APPEND) would lose the NUL bytes.
  execute_process(COMMAND sh -c "cat \"$0\"/* \"$1\"/*.macro >> \"$2\"" "${INPUTS}" "${MACROS}" "${long_text}")
  file(SIZE "${long_text}" long_size)
endwhile()

set(failures "")
set(compared 0)
# Runs both and compares; `command` and `driver` are lists of arguments.
function(compare input)
  cmake_parse_arguments(RUN "" "" "COMMAND;DRIVER" ${ARGN})
  # Under Wine on a busy machine a program now and then fails to start,
  # ending with no output at all: a pair that differs so is run once more.
  foreach(attempt 1 2)
    execute_process(COMMAND ${EMULATOR} ${RUN_COMMAND} INPUT_FILE "${input}" OUTPUT_FILE "${WORK_DIR}/command.out"
      ERROR_FILE "${WORK_DIR}/command.err" RESULT_VARIABLE command_status)
    execute_process(COMMAND ${EMULATOR} ${DRIVER} ${RUN_DRIVER} "${input}" OUTPUT_FILE "${WORK_DIR}/driver.out"
      ERROR_FILE "${WORK_DIR}/driver.err" RESULT_VARIABLE driver_status)
    foreach(stream IN ITEMS out err)
      file(SHA256 "${WORK_DIR}/command.${stream}" command_${stream})
      file(SHA256 "${WORK_DIR}/driver.${stream}" driver_${stream})
    endforeach()
    set(same OFF)
    if(command_out STREQUAL driver_out AND command_err STREQUAL driver_err AND command_status STREQUAL driver_status)
      set(same ON)
    endif()
    file(SIZE "${WORK_DIR}/command.out" command_out_size)
    file(SIZE "${WORK_DIR}/command.err" command_err_size)
    file(SIZE "${WORK_DIR}/driver.out" driver_out_size)
    file(SIZE "${WORK_DIR}/driver.err" driver_err_size)
    set(silent_failure OFF)
    if((NOT command_status EQUAL 0 AND command_out_size EQUAL 0 AND command_err_size EQUAL 0)
       OR (NOT driver_status EQUAL 0 AND driver_out_size EQUAL 0 AND driver_err_size EQUAL 0))
      set(silent_failure ON)
    endif()
    if(same OR NOT EMULATOR OR NOT silent_failure)
      break()
    endif()
    message(WARNING "${input}: ${RUN_DRIVER}: a program ended with ${command_status} or ${driver_status} and said nothing; once more")
  endforeach()
  if(NOT same)
    get_filename_component(name "${input}" NAME)
    file(READ "${WORK_DIR}/command.err" command_words)
    file(READ "${WORK_DIR}/driver.err" driver_words)
    string(APPEND failures "${name}: ${RUN_DRIVER}: status ${command_status} against ${driver_status}, "
      "stdout ${command_out} against ${driver_out}, stderr [${command_words}] against [${driver_words}]\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
  math(EXPR compared "${compared} + 1")
  set(compared ${compared} PARENT_SCOPE)
endfunction()

set(option_sets "" "-u" "-t" "-n" "-s" "-u -t" "-u -n" "-u -s" "-t -n -s" "-u -t -n -s" "-u -l uk" "-l de"
  "-u -l el -n" "-u -l ja -s")
set(blocks 1 2 3 4 5)
if(QUICK)
  # Under an emulator or the sanitizers each run costs a tenth of a second: fewer, as broad.
  set(option_sets "" "-u -t -n -s" "-u -l uk" "-s")
  set(blocks 1 5)
endif()
foreach(input IN LISTS texts macros long_text)
  foreach(options IN LISTS option_sets)
    separate_arguments(arguments UNIX_COMMAND "${options}")
    compare("${input}" COMMAND "${TEXT2MACRO}" ${arguments} DRIVER convert ${arguments})
  endforeach()
  foreach(block IN LISTS blocks)
    compare("${input}" COMMAND "${TEXT2MACRO}" -u -t -n DRIVER convert -u -t -n -b ${block})
  endforeach()
endforeach()
if(WORD_FILE)
  file(GLOB word_texts "${WORDS}/*.in")
  foreach(input IN LISTS word_texts)
    foreach(block IN ITEMS 0 ${blocks})
      compare("${input}" COMMAND "${TEXT2MACRO}" -u -t DRIVER convert -u -t -w "${WORD_FILE}" -b ${block})
    endforeach()
  endforeach()
endif()
foreach(input IN LISTS macros long_text)
  foreach(block IN ITEMS 0 ${blocks})
    compare("${input}" COMMAND "${MACRO2TEXT}" DRIVER play -b ${block})
  endforeach()
endforeach()
foreach(input IN LISTS texts)
  compare("${input}" COMMAND "${MACRO2TEXT}" DRIVER play)
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${compared} runs of the C interface equal to the commands'")
