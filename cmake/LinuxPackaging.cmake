# The Linux program's install rules and its Debian package, made by
# `cmake --build <dir> --target package`: lumivo in /usr/bin with its
# launcher, AppStream entry and theme icons, and the copyright and changelog
# Debian asks of every package.

include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Reverse DNS of LUMIVO_WEB_HOST; names the launcher, the AppStream entry and the icon.
set(LUMIVO_APP_ID org.example.lumivo)
set(LUMIVO_LINUX_DATA_DIR ${PROJECT_SOURCE_DIR}/data/linux)
set(LUMIVO_MAINTAINER "Lumivo developers <dev@lumivo.example.org>")
# hicolor's usual sizes: the desktop picks a drawn size rather than scaling one.
set(LUMIVO_ICON_SIZES 16 22 24 32 48 64 128 256)

# Debian wants 0755 whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS lumivo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LUMIVO_LINUX_DATA_DIR}/${LUMIVO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LUMIVO_LINUX_DATA_DIR}/${LUMIVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The same drawing as the Windows icon, rendered per size by its tool.
set(icon_tool ${PROJECT_SOURCE_DIR}/tools/make_icon.py)
set(icons "")
foreach(n IN LISTS LUMIVO_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/linux/icons/${n}x${n}/${LUMIVO_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/linux/icons/${n}x${n}
    COMMAND ${Python3_EXECUTABLE} ${icon_tool} --png ${n} ${png}
    DEPENDS ${icon_tool}
    COMMENT "Drawing the ${n}x${n} icon"
    VERBATIM)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps)
  list(APPEND icons ${png})
endforeach()
add_custom_target(lumivo_linux_icons ALL DEPENDS ${icons})

# Debian's documents, in the package's own name rather than the project's.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/lumivo)
set(doc_build ${CMAKE_BINARY_DIR}/linux/doc)
file(READ ${PROJECT_SOURCE_DIR}/cmake/packaging/LICENSE.txt licence)
# Its paragraph on a shipped mplayer.exe is the Windows packages' own: here
# the player is Debian's mplayer package, with its own copyright file.
string(FIND "${licence}" "\nmplayer.exe" windows_note)
if(windows_note GREATER -1)
  string(SUBSTRING "${licence}" 0 ${windows_note} licence)
endif()
# Build day, or SOURCE_DATE_EPOCH's when set, so a release build can pin it.
string(TIMESTAMP release_year "%Y" UTC)
string(TIMESTAMP release_day "%a, %d %b %Y 00:00:00 +0000" UTC)
file(CONFIGURE OUTPUT ${doc_build}/copyright @ONLY CONTENT [=[
Lumivo, @LUMIVO_WEB_URL@
Copyright (C) @release_year@ @LUMIVO_MAINTAINER@

@licence@]=])
# A native package (no Debian revision): one changelog entry per release.
file(CONFIGURE OUTPUT ${doc_build}/changelog @ONLY CONTENT [=[
lumivo (@PROJECT_VERSION@) unstable; urgency=medium

  * Lumivo @PROJECT_VERSION@ for the Linux desktop.

 -- @LUMIVO_MAINTAINER@  @release_day@
]=])
# -n: no name or time stamp inside, so the same text packs the same.
execute_process(COMMAND gzip -9nc ${doc_build}/changelog
                OUTPUT_FILE ${doc_build}/changelog.gz
                RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${doc_build}/changelog: ${gzip_result}")
endif()
install(FILES ${doc_build}/copyright ${doc_build}/changelog.gz DESTINATION ${doc_dir})

execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE LUMIVO_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT LUMIVO_DEB_ARCH)
  message(FATAL_ERROR "dpkg --print-architecture gave no answer; the Debian package needs dpkg")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumivo)
set(CPACK_PACKAGE_VENDOR Lumivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small video player for Flash video files")
set(CPACK_PACKAGE_DESCRIPTION
"Lumivo plays .flv and .f4v files in one window that takes the video's shape,
with a strip of controls under it: play and pause, a seek bar, the time, mute
and the volume. It decodes nothing itself: MPlayer plays the video inside
Lumivo's window.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMIVO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMIVO_WEB_URL}")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${LUMIVO_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The player is started, not linked, so no library scan finds it.
find_program(LUMIVO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(LUMIVO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "mplayer")
else()
  message(STATUS "Debian package: no dpkg-shlibdeps (dpkg-dev), so its libraries are named by hand")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "mplayer, libgtk-3-0")
endif()
# The tests find the package here.
set(LUMIVO_DEB_DIR ${CMAKE_BINARY_DIR}/packages)
set(LUMIVO_DEB_FILE ${LUMIVO_DEB_DIR}/lumivo_${PROJECT_VERSION}_${LUMIVO_DEB_ARCH}.deb)
set(CPACK_OUTPUT_FILE_PREFIX ${LUMIVO_DEB_DIR})
get_filename_component(CPACK_DEBIAN_FILE_NAME ${LUMIVO_DEB_FILE} NAME)

include(CPack)
