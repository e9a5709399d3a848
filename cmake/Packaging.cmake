# Release packages, both made by `cmake --build <dir> --target package`:
# a portable ZIP and an NSIS installer (per-user by default, no elevation;
# /ALLUSERS installs for every user and needs an administrator).
# The player shipped is LUMIVO_SHIPPED_PLAYER (cmake/PlayerProgram.cmake),
# the file whose marks lumivo.exe checks, with its licences and the statement
# of its sources; the test stand-in is never packaged.

set(LUMIVO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/packaging)

if(LUMIVO_SHIPPED_PLAYER)
  # bin/mplayer.exe is where the stand-in is built; it would replace the player.
  file(REAL_PATH "${LUMIVO_SHIPPED_PLAYER}" player_real)
  file(REAL_PATH "${CMAKE_BINARY_DIR}/bin/mplayer.exe" standin_real)
  if(player_real STREQUAL standin_real)
    message(FATAL_ERROR "LUMIVO_PLAYER_EXE names ${LUMIVO_SHIPPED_PLAYER}, where this build "
                        "puts the test stand-in; name the real mplayer.exe where it lies.")
  endif()
  install(PROGRAMS "${LUMIVO_SHIPPED_PLAYER}" DESTINATION . RENAME mplayer.exe)
  if(LUMIVO_PLAYER_NOTICES)
    # GPL: the player travels with its licences and where its sources are.
    install(DIRECTORY "${LUMIVO_PLAYER_NOTICES}/licences/" DESTINATION licences)
    install(FILES "${LUMIVO_PLAYER_NOTICES}/SOURCES.txt" DESTINATION . RENAME MPLAYER-SOURCES.txt)
    set(LUMIVO_README_NOTICES
"MPlayer and FFmpeg are free software under the GNU General Public License,
zlib under the zlib licence; their texts are in the folder licences, and
MPLAYER-SOURCES.txt names the exact sources the player was built from.")
    set(CPACK_LUMIVO_PLAYER_NOTE "")
  else()
    set(LUMIVO_README_NOTICES "")
    set(CPACK_LUMIVO_PLAYER_NOTE
"The named player ${LUMIVO_SHIPPED_PLAYER} has no SOURCES.txt and licences/ beside it; the package ships it without its licences and source statement.")
  endif()
  set(CPACK_NSIS_LUMIVO_HAS_PLAYER 1)
  set(LUMIVO_README_PLAYER "mplayer.exe, MPlayer's player program, lies beside lumivo.exe.")
else()
  message(STATUS "Packages: no real mplayer.exe named (LUMIVO_PLAYER_EXE); they will hold no player")
  set(CPACK_NSIS_LUMIVO_HAS_PLAYER 0)
  # Shown by cpack for each package (packaging/PackageConfig.cmake).
  set(CPACK_LUMIVO_PLAYER_NOTE
"No real mplayer.exe named (LUMIVO_PLAYER_EXE); the package holds lumivo.exe without a player: put MPlayer's mplayer.exe beside it.
  This lumivo.exe carries the test stand-in's file marks, so it refuses any real mplayer.exe; for a release, run scripts/build-player.sh or configure with -DLUMIVO_PLAYER_EXE=<path to mplayer.exe>.")
  set(LUMIVO_README_PLAYER
"This package holds no player program: put MPlayer's mplayer.exe beside
lumivo.exe. Note that this lumivo.exe was built for the developers' test
player and refuses any other mplayer.exe with \"Player error, please
reinstall this software.\"; a release package holds its player.")
  set(LUMIVO_README_NOTICES "")
endif()
install(TARGETS lumivo RUNTIME DESTINATION .)
configure_file(${LUMIVO_PACKAGING_DIR}/README.txt.in ${CMAKE_BINARY_DIR}/package/README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt ${LUMIVO_PACKAGING_DIR}/LICENSE.txt
        DESTINATION .)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(arch win64)
  set(CPACK_NSIS_LUMIVO_TARGET amd64-unicode)
else()
  set(arch win32)
  set(CPACK_NSIS_LUMIVO_TARGET x86-unicode)
endif()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Lumivo)
set(CPACK_PACKAGE_VENDOR Lumivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The tests find the packages here: <dir>/<name>.zip and <dir>/<name>-setup.exe.
set(LUMIVO_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packages)
set(LUMIVO_PACKAGE_NAME Lumivo-${PROJECT_VERSION}-${arch})
set(CPACK_PACKAGE_FILE_NAME ${LUMIVO_PACKAGE_NAME})
set(CPACK_OUTPUT_FILE_PREFIX ${LUMIVO_PACKAGE_DIR})
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Our own installer script instead of CPack's, which always asks for elevation.
set(CPACK_MODULE_PATH ${LUMIVO_PACKAGING_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${LUMIVO_PACKAGING_DIR}/PackageConfig.cmake)
set(CPACK_NSIS_LUMIVO_URL "${LUMIVO_WEB_URL}")
# Four numbers for the installer's version resource, as in lumivo.exe's.
set(version4 "")
foreach(part MAJOR MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    list(APPEND version4 0)
  else()
    list(APPEND version4 ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN version4 "." CPACK_NSIS_LUMIVO_VERSION4)
# The installer wears the program's icon, drawn at build time.
get_target_property(lumivo_sources lumivo SOURCES)
list(FILTER lumivo_sources INCLUDE REGEX "\\.ico$")
set(CPACK_NSIS_LUMIVO_ICON "${lumivo_sources}")

include(CPack)
