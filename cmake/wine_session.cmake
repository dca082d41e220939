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
  # The first program run creates the prefix, which takes several seconds.
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}"
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null
    RESULT_VARIABLE status TIMEOUT 300)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the program does not run under Wine: ${status}")
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND "${WINE_SERVER}" -k
    INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
else()
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
