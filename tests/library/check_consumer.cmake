# Installs the build into a fresh prefix (or takes PREFIX, where the
# library's packages were unpacked) and builds a program of someone else's
# against it, each way such a program finds a library: CMake's find_package
# (shared and static) and pkg-config; then runs each.
# -D variables: BUILD_DIR or PREFIX, SOURCE_DIR, WORK_DIR, C_COMPILER, PKG_CONFIG.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(DEFINED PREFIX)
  set(prefix "${PREFIX}")
else()
  set(prefix "${WORK_DIR}/prefix")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" OUTPUT_QUIET
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
  endif()
endif()
file(GLOB pc_files "${prefix}/lib*/pkgconfig/text2macro.pc" "${prefix}/lib/*/pkgconfig/text2macro.pc")
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
get_filename_component(lib_dir "${pc_dir}" DIRECTORY)

set(failures "")
set(expected_prefix "text2macro [0-9]+\\.[0-9]+\\.[0-9]+: [0-9]+ bytes of macro type Hello, World\n$")
function(run_consumer how program)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${lib_dir}" "${program}"
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT output MATCHES "^${expected_prefix}")
    set(failures "${failures}${how}: status ${status}, output '${output}' '${errors}'\n" PARENT_SCOPE)
  endif()
endfunction()

foreach(kind IN ITEMS shared static)
  set(build "${WORK_DIR}/cmake-${kind}")
  set(static OFF)
  if(kind STREQUAL "static")
    set(static ON)
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/library/consumer" -B "${build}"
      "-DCMAKE_PREFIX_PATH=${prefix}" "-DCONSUMER_STATIC=${static}" "-DCMAKE_C_COMPILER=${C_COMPILER}"
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
  if(status EQUAL 0)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" OUTPUT_VARIABLE log ERROR_VARIABLE log
      RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    string(APPEND failures "find_package, ${kind}: ${log}\n")
  else()
    run_consumer("find_package, ${kind}" "${build}/consumer")
    if(kind STREQUAL "static")
      # Nothing of the library is needed at run time.
      execute_process(COMMAND ldd "${build}/consumer" OUTPUT_VARIABLE libraries)
      if(libraries MATCHES "libtext2macro")
        string(APPEND failures "find_package, static: the program needs the shared library: ${libraries}\n")
      endif()
    endif()
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${pc_dir}" "${PKG_CONFIG}" --cflags --libs text2macro
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
separate_arguments(flags UNIX_COMMAND "${flags}")
if(status EQUAL 0)
  execute_process(COMMAND "${C_COMPILER}" -std=c99 -Wall -Werror "${SOURCE_DIR}/tests/library/consumer/consumer.c" ${flags}
      -o "${WORK_DIR}/consumer-pkg-config"
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
endif()
if(NOT status EQUAL 0)
  string(APPEND failures "pkg-config: ${flags}: ${log}\n")
else()
  run_consumer("pkg-config" "${WORK_DIR}/consumer-pkg-config")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
