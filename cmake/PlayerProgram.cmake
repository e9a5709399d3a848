# Which mplayer.exe this build ships, and whose file marks lumivo.exe checks.
#
# LUMIVO_PLAYER_EXE names it. Left empty, the build takes the player that
# scripts/build-player.sh made for this architecture, found in its cache
# (LUMIVO_PLAYER_CACHE, else XDG_CACHE_HOME or ~/.cache, then lumivo/player/
# <arch>/current). With neither, nothing is shipped and lumivo.exe expects
# the test stand-in's own marks.
#
# Sets LUMIVO_SHIPPED_PLAYER (the file, or empty) and LUMIVO_PLAYER_NOTICES
# (the folder beside it with SOURCES.txt and licences/, or empty).

set(LUMIVO_PLAYER_EXE "" CACHE FILEPATH
    "The mplayer.exe to ship; empty: the one scripts/build-player.sh built, if any")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(player_arch x86_64)
else()
  set(player_arch i686)
endif()

set(LUMIVO_SHIPPED_PLAYER "")
if(LUMIVO_PLAYER_EXE)
  if(NOT EXISTS "${LUMIVO_PLAYER_EXE}")
    message(FATAL_ERROR "LUMIVO_PLAYER_EXE names ${LUMIVO_PLAYER_EXE}, which does not exist")
  endif()
  set(LUMIVO_SHIPPED_PLAYER "${LUMIVO_PLAYER_EXE}")
else()
  if(DEFINED ENV{LUMIVO_PLAYER_CACHE} AND NOT "$ENV{LUMIVO_PLAYER_CACHE}" STREQUAL "")
    set(player_cache "$ENV{LUMIVO_PLAYER_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(player_cache "$ENV{XDG_CACHE_HOME}/lumivo/player")
  else()
    set(player_cache "$ENV{HOME}/.cache/lumivo/player")
  endif()
  set(built "${player_cache}/${player_arch}/current/mplayer.exe")
  if(EXISTS "${built}")
    # The real file, so the build does not move when "current" does later.
    file(REAL_PATH "${built}" LUMIVO_SHIPPED_PLAYER)
  endif()
endif()

set(LUMIVO_PLAYER_NOTICES "")
if(LUMIVO_SHIPPED_PLAYER)
  get_filename_component(player_dir "${LUMIVO_SHIPPED_PLAYER}" DIRECTORY)
  if(EXISTS "${player_dir}/SOURCES.txt" AND IS_DIRECTORY "${player_dir}/licences")
    set(LUMIVO_PLAYER_NOTICES "${player_dir}")
  endif()
  message(STATUS "Shipped player: ${LUMIVO_SHIPPED_PLAYER}")
else()
  message(STATUS "Shipped player: none (run scripts/build-player.sh or set LUMIVO_PLAYER_EXE); "
                 "lumivo.exe will accept only the test stand-in")
endif()
