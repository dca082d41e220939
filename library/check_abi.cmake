# The shared library's ABI against the one committed for this release
# (library/abi/): with abigail-tools' abidiff, a function or variable removed
# or changed, a struct of the header changed in size or layout, fails; a
# function added is allowed (a program built before runs on). The types the
# header only names (the converter, the player) are private. With UPDATE,
# writes the committed ABI from the library instead, with paths relative to
# the source tree: do it when a release changes the ABI on purpose.
# -D variables: ABIDW, ABIDIFF, LIBRARY, BASELINE, HEADERS, SOURCE_DIR, UPDATE.
cmake_minimum_required(VERSION 3.25)
if(UPDATE)
  execute_process(COMMAND "${ABIDW}" --headers-dir "${HEADERS}" --drop-private-types --no-show-locs
      --no-corpus-path --no-comp-dir-path "${LIBRARY}"
    OUTPUT_VARIABLE abi RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "abidw failed: ${status}")
  endif()
  string(REPLACE "path='${SOURCE_DIR}/" "path='" abi "${abi}")
  file(WRITE "${BASELINE}" "${abi}")
  return()
endif()
execute_process(COMMAND "${ABIDIFF}" "${BASELINE}" "${LIBRARY}"
  OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
# abidiff's status is a bit set: 1 an error, 2 a usage error, 4 a change, 8
# a change that breaks programs; a struct changed behind a pointer is only in
# its report ("1 Changed"), which is read too.
math(EXPR broken "${status} & 11")
set(changed OFF)
if(report MATCHES "([1-9][0-9]*) Removed" OR report MATCHES "([1-9][0-9]*) Changed")
  set(changed ON)
endif()
if(NOT broken EQUAL 0 OR changed)
  message(FATAL_ERROR "the library's ABI is not the committed one (abidiff status ${status}):\n${report}")
endif()
if(NOT report STREQUAL "")
  message(STATUS "${report}")
endif()
