# Formats a manual page with groff's warnings on; any warning fails.
# -D variables: GROFF, PAGE.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}" RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE}: status ${status}\n${warnings}")
endif()
