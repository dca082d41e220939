# Starts (ACTION=start) or stops (ACTION=stop) the Wine server that the
# Windows tests share. A persistent server saves seconds per test; it is
# started with no pipes attached, or whoever waits on them would hang.
# -D variables: ACTION, WINE_SERVER, WINE_PREFIX, and for start EMULATOR and PROGRAM.
cmake_minimum_required(VERSION 3.25)

set(ENV{WINEPREFIX} "${WINE_PREFIX}")
set(ENV{WINEDEBUG} "-all")

if(ACTION STREQUAL "start")
  file(MAKE_DIRECTORY "${WINE_PREFIX}")
  execute_process(COMMAND "${WINE_SERVER}" -p
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  # The first program run makes the prefix, which takes several seconds and
  # on a busy machine can fail once; Wine's own words are kept for the log,
  # in a file: the processes Wine leaves running would hold a pipe open.
  set(said_file "${WINE_PREFIX}.log")
  foreach(attempt 1 2)
    execute_process(COMMAND ${EMULATOR} "${PROGRAM}" --version
      INPUT_FILE /dev/null OUTPUT_FILE "${said_file}" ERROR_FILE "${said_file}"
      RESULT_VARIABLE status TIMEOUT 300)
    if(status EQUAL 0)
      break()
    endif()
    file(READ "${said_file}" said)
    message(WARNING "run ${attempt} of the program under Wine ended with ${status}:\n${said}")
  endforeach()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the program does not run under Wine (prefix ${WINE_PREFIX})")
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND "${WINE_SERVER}" -k
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
else()
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
