# The names the libraries define. The shared library exports the t2m_
# functions and nothing else (a C++ name of the core would tie programs to
# its insides), each with the named version TEXT2MACRO_0, so that a later
# change to one can keep the old one beside it. The static library defines
# no name that a C program could collide with: its own are the t2m_
# functions and the core's, inside namespace t2m; the rest are the C++
# library's own templates, made where they are used. Linked into a program,
# none can clash with a name of the program's, `convert_text` or
# `MAX_PLACE_ROOM` say. -D variables: NM, and SHARED or STATIC (the library).
cmake_minimum_required(VERSION 3.25)

# The global symbols that `library` defines, as "TYPE NAME" (nm's options in ARGN).
function(defined_symbols out library)
  execute_process(COMMAND "${NM}" ${ARGN} --defined-only "${library}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed: ${status}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(found "")
  foreach(line IN LISTS lines)
    # A lower-case type is local to its object file.
    if(line MATCHES "^[0-9a-fA-F]+ ([A-Zu] .+)$")
      list(APPEND found "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(foreign "")
if(DEFINED SHARED)
  defined_symbols(symbols "${SHARED}" -D)
  set(exported "")
  foreach(symbol IN LISTS symbols)
    if(symbol MATCHES "^. (t2m_[a-z_]+)@@TEXT2MACRO_0$")
      list(APPEND exported "${CMAKE_MATCH_1}")
    elseif(NOT symbol STREQUAL "A TEXT2MACRO_0")  # the version's own name
      list(APPEND foreign "${symbol}")
    endif()
  endforeach()
  foreach(wanted IN ITEMS t2m_version t2m_version_number t2m_languages t2m_convert t2m_play t2m_free
      t2m_converter_new t2m_converter_feed t2m_converter_finish t2m_converter_free t2m_player_new t2m_player_feed
      t2m_player_finish t2m_player_free)
    if(NOT wanted IN_LIST exported)
      list(APPEND foreign "(missing: ${wanted})")
    endif()
  endforeach()
else()
  defined_symbols(symbols "${STATIC}" -C)
  set(own 0)
  foreach(symbol IN LISTS symbols)
    # The library's own: its functions and objects (t2m_converter's
    # constructor too, in a build that does not inline it), and the core's.
    if(symbol MATCHES "^. t2m_" OR symbol MATCHES "^. (.* )?t2m::")
      math(EXPR own "${own} + 1")
    # The C++ library's templates, made here, weak: they stand aside for
    # any other copy, and a C program cannot name them.
    elseif(NOT symbol MATCHES "^[WVu] (.*(std|__gnu_cxx)::|operator )" AND NOT symbol MATCHES "^. DW\\.ref\\.")
      list(APPEND foreign "${symbol}")
    endif()
  endforeach()
  if(own LESS 20)
    message(FATAL_ERROR "only ${own} of the library's own names found: is ${STATIC} the static library?")
  endif()
endif()
if(foreign)
  string(REPLACE ";" "\n  " foreign "${foreign}")
  message(FATAL_ERROR "defined besides the library's own names, or missing:\n  ${foreign}")
endif()
