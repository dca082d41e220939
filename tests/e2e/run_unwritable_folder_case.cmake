# Runs text2macro or macro2text with -o naming a new file in a folder that
# the user may not write, and checks the exit status, every byte of
# standard output and standard error, and that the folder is left empty.
# Root may write any folder: as root the program runs as nobody through
# setpriv, and without setpriv the case is skipped.
#
# -D variables:
#   PROGRAM          the built program
#   ARGS             arguments to pass (a list); they name files in the folder
#   INPUT            the file given as standard input
#   LOCKED           the folder to make and lock, relative to the work folder
#   EXPECTED_STDERR  file holding the expected standard error
#   STATUS           the expected exit status
#   WORK_DIR         the work folder, where the program runs
cmake_minimum_required(VERSION 3.25)

set(runner "")
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(user STREQUAL "0")
  find_program(SETPRIV setpriv)
  if(NOT SETPRIV)
    message("skipped: root may write any folder, and there is no setpriv to run as another user")
    return()
  endif()
  set(runner "${SETPRIV}" --reuid=nobody --regid=nogroup --clear-groups)
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/${LOCKED}")
set(readable_folder OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD "${WORK_DIR}" PERMISSIONS OWNER_WRITE ${readable_folder})
file(CHMOD "${WORK_DIR}/${LOCKED}" PERMISSIONS ${readable_folder})

execute_process(
  COMMAND ${runner} "${PROGRAM}" ${ARGS}
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE "${INPUT}"
  OUTPUT_VARIABLE actual_stdout
  ERROR_VARIABLE actual_stderr
  RESULT_VARIABLE status
  TIMEOUT 120)
file(GLOB left RELATIVE "${WORK_DIR}/${LOCKED}" "${WORK_DIR}/${LOCKED}/*" "${WORK_DIR}/${LOCKED}/.*")
file(CHMOD "${WORK_DIR}/${LOCKED}" PERMISSIONS OWNER_WRITE ${readable_folder})

set(failures "")
if(NOT status STREQUAL STATUS)
  string(APPEND failures "exit status: expected ${STATUS}, got ${status}\n")
endif()
if(NOT actual_stdout STREQUAL "")
  string(APPEND failures "standard output: expected nothing, got '${actual_stdout}'\n")
endif()
file(READ "${EXPECTED_STDERR}" expected_stderr)
if(NOT actual_stderr STREQUAL expected_stderr)
  string(APPEND failures "standard error:\n  expected '${expected_stderr}'\n  got      '${actual_stderr}'\n")
endif()
if(left)
  string(APPEND failures "left in ${LOCKED}: ${left}\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
