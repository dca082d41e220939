# One library per source folder, and the folders it may use.
#
#   folder_library(FOLDER SOURCES a.cpp ... USES other_folder ...)
#
# makes the library FOLDER (static, or an interface library without
# sources). Its code includes headers as "folder/name.h", and sees only its
# own folder and those of the libraries it uses, directly or through them:
# each library has an include view in the build tree, a folder of links to
# those folders alone, so a lower folder that includes a higher one does not
# compile. With BUILD_TESTING each header is also compiled on its own against
# its folder's view, which holds header-only folders to the same rule.
function(folder_library name)
  cmake_parse_arguments(FOLDER "" "" "SOURCES;USES" ${ARGN})
  set(view ${PROJECT_BINARY_DIR}/include_views/${name})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${view}/${name} SYMBOLIC)
  if(FOLDER_SOURCES)
    add_library(${name} STATIC ${FOLDER_SOURCES})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC project_options ${FOLDER_USES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE project_options ${FOLDER_USES})
  endif()

  if(BUILD_TESTING)
    file(GLOB headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.h)
    set(checks "")
    foreach(header IN LISTS headers)
      string(MAKE_C_IDENTIFIER ${header} check_name)
      set(check ${PROJECT_BINARY_DIR}/header_checks/${check_name}.cpp)
      file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${header}\"\n")
      list(APPEND checks ${check})
    endforeach()
    if(checks)
      add_library(${name}_headers OBJECT ${checks})
      target_link_libraries(${name}_headers PRIVATE ${name})
    endif()
  endif()
endfunction()
