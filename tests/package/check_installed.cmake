# Installs the build into a fresh prefix and runs the installed commands on
# an example, comparing every output byte; checks that the manual pages,
# the documents and the shell completions are where users and shells look
# for them.
# -D variables: BUILD_DIR, SOURCE_DIR, WORK_DIR.
cmake_minimum_required(VERSION 3.25)
set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
  OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(failures "")
foreach(file IN ITEMS bin/text2macro bin/macro2text share/man/man1/text2macro.1.gz share/man/man1/macro2text.1.gz
                      share/doc/text2macro/README.md share/doc/text2macro/format.md
                      share/doc/text2macro/copyright share/doc/text2macro/library.md
                      share/man/man3/libtext2macro.3.gz share/man/man3/t2m_convert.3.gz
                      share/bash-completion/completions/text2macro share/bash-completion/completions/macro2text
                      share/zsh/vendor-completions/_text2macro share/zsh/vendor-completions/_macro2text
                      share/fish/vendor_completions.d/text2macro.fish share/fish/vendor_completions.d/macro2text.fish)
  if(NOT EXISTS "${prefix}/${file}")
    string(APPEND failures "not installed: ${file}\n")
  endif()
endforeach()

# A plain install keeps the documents in the project's one folder: the
# packages' own folders are Debian's, and no folder is made empty.
file(GLOB package_doc_dirs "${prefix}/share/doc/libtext2macro*")
if(package_doc_dirs)
  string(APPEND failures "a package's documents folder in a plain install: ${package_doc_dirs}\n")
endif()
file(GLOB_RECURSE everything LIST_DIRECTORIES true "${prefix}/*")
foreach(path IN LISTS everything)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(GLOB inside "${path}/*")
    if(NOT inside)
      string(APPEND failures "an empty folder: ${path}\n")
    endif()
  endif()
endforeach()
# Every link of the installed documents names what is installed beside them.
execute_process(COMMAND "${CMAKE_COMMAND}" "-DFOLDERS=${prefix}/share/doc/text2macro"
  -P "${SOURCE_DIR}/tests/docs/check_links.cmake" OUTPUT_QUIET ERROR_VARIABLE broken_links RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  string(APPEND failures "links of the installed documents: ${broken_links}\n")
endif()
# A function's name finds the library's page (man follows the link to it).
execute_process(COMMAND man -w -M "${prefix}/share/man" 3 t2m_player_feed OUTPUT_VARIABLE page RESULT_VARIABLE status
  ERROR_QUIET)
if(status EQUAL 0 AND NOT page MATCHES "/man3/libtext2macro\\.3\\.gz")
  string(APPEND failures "man 3 t2m_player_feed finds '${page}'\n")
endif()

execute_process(COMMAND "${prefix}/bin/text2macro" INPUT_FILE "${SOURCE_DIR}/tests/e2e/inputs/hello.in"
  OUTPUT_FILE "${WORK_DIR}/hello.macro" RESULT_VARIABLE status)
file(READ "${WORK_DIR}/hello.macro" macro HEX)
file(READ "${SOURCE_DIR}/tests/e2e/macros/hello.macro" expected_macro HEX)
if(NOT status EQUAL 0 OR NOT macro STREQUAL expected_macro)
  string(APPEND failures "installed text2macro: status ${status}, macro ${macro}\n")
endif()
execute_process(COMMAND "${prefix}/bin/macro2text" "${WORK_DIR}/hello.macro"
  OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT text STREQUAL "Hello\n")
  string(APPEND failures "installed macro2text: status ${status}, text '${text}'\n")
endif()
execute_process(COMMAND "${prefix}/bin/macro2text" --version OUTPUT_VARIABLE version)
if(NOT version MATCHES "^macro2text [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  string(APPEND failures "installed macro2text --version: '${version}'\n")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
