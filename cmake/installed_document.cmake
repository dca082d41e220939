# Writes a document as it is installed, its links pointing at what lies
# beside it there: in the source tree the README links docs/NAME and
# LICENSE; installed, the documents lie side by side in one folder with the
# license under its installed name, and in Debian's packages the library's
# reference lies in the folder of the package that holds it.
# -D variables: DOCUMENT (the source), OUTPUT (the copy to install),
# LICENSE_NAME (copyright, or LICENSE.txt), LIBRARY_REFERENCE (library.md as
# seen from the folder: library.md, or ../libtext2macro-dev/library.md).
cmake_minimum_required(VERSION 3.25)
file(READ "${DOCUMENT}" text)
# [docs/usage.md](docs/usage.md#usage) -> [usage.md](usage.md#usage)
string(REPLACE "](docs/" "](" text "${text}")
string(REPLACE "[docs/" "[" text "${text}")
string(REPLACE "](LICENSE)" "](${LICENSE_NAME})" text "${text}")
if(NOT LIBRARY_REFERENCE STREQUAL "library.md")
  string(REGEX REPLACE "\\]\\(library\\.md([#)])" "](${LIBRARY_REFERENCE}\\1" text "${text}")
endif()
file(WRITE "${OUTPUT}" "${text}")
