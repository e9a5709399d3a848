# Icon, manifest and version information for the product executable.
# The icon is drawn at build time by tools/make_icon.py, so only the
# generator lives in the tree.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(LUMIVO_RES_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LUMIVO_ICON_TOOL ${CMAKE_CURRENT_LIST_DIR}/../tools/make_icon.py)
cmake_path(NORMAL_PATH LUMIVO_ICON_TOOL)

function(lumivo_add_resources target)
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/res/lumivo.ico)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/res/lumivo.rc)
  set(manifest ${LUMIVO_RES_DIR}/lumivo.manifest)

  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/res
    COMMAND ${Python3_EXECUTABLE} ${LUMIVO_ICON_TOOL} ${icon}
    COMMAND ${Python3_EXECUTABLE} ${LUMIVO_ICON_TOOL} --check ${icon}
    DEPENDS ${LUMIVO_ICON_TOOL}
    COMMENT "Drawing lumivo.ico"
    VERBATIM)

  # Four numbers for the binary version fields, whatever PROJECT_VERSION holds.
  set(parts "${PROJECT_VERSION_MAJOR}" "${PROJECT_VERSION_MINOR}"
            "${PROJECT_VERSION_PATCH}" "${PROJECT_VERSION_TWEAK}")
  set(commas "")
  foreach(i RANGE 0 3)
    list(GET parts ${i} part)
    if(part STREQUAL "")
      set(part 0)
    endif()
    list(APPEND commas ${part})
  endforeach()
  list(JOIN commas "," LUMIVO_RC_VERSION_COMMAS)
  set(LUMIVO_RC_VERSION ${PROJECT_VERSION})
  set(LUMIVO_RC_ICON ${icon})
  set(LUMIVO_RC_MANIFEST ${manifest})
  configure_file(${LUMIVO_RES_DIR}/lumivo.rc.in ${rc} @ONLY)

  # windres does not report the files an .rc pulls in, so say it here.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
  target_sources(${target} PRIVATE ${rc} ${icon})
endfunction()
