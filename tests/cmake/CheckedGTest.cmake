# lumivo_discover_gtests(<target> <gtest_discover_tests options...>)
# gtest_discover_tests with run_gtest_case.py in front of the program (and of
# its emulator, wine, when cross-built): a case passes only when gtest's own
# report says so and the program exits 0, so one that ends early without its
# report fails even with exit code 0. Discovery's listing goes through
# untouched. The target's CROSSCOMPILING_EMULATOR carries the launcher, which
# GoogleTest's module honours for native programs too.
#
# A case gtest reports skipped is reported skipped by ctest, never passed:
# the launcher exits with 77 for it (SKIP_RETURN_CODE). The module's own skip
# pattern, gtest's "[  SKIPPED ]" marker, would beat a failing exit code, so
# the launcher renames that marker and its exit code alone decides. Tests
# labelled realplayer must run: a skip there fails (--skip-fails).
#
# Labels may be given inside PROPERTIES (LABELS a) or before it (LABELS a b);
# a case labelled realplayer drives a real player, so it also takes the
# resource lock realplayer beside any lock of the caller's: no two real
# players ever run at once, whatever -j says. Labels and locks go on after
# discovery (TEST_INCLUDE_FILES): gtest_discover_tests would flatten a list
# value into separate words.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(LUMIVO_GTEST_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/run_gtest_case.py)
# The interpreter itself, not a version manager's shim in front of it, and
# without site packages (-S): it starts once per test case, and a shim can
# cost a second each time.
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
                OUTPUT_VARIABLE LUMIVO_GTEST_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${LUMIVO_GTEST_PYTHON}")
  set(LUMIVO_GTEST_PYTHON ${Python3_EXECUTABLE})
endif()

# gtest_discover_tests' own keywords, where a LABELS list before PROPERTIES ends.
set(LUMIVO_GTEST_KEYWORDS NO_PRETTY_TYPES NO_PRETTY_VALUES TEST_PREFIX TEST_SUFFIX WORKING_DIRECTORY TEST_LIST
    DISCOVERY_TIMEOUT XML_OUTPUT_DIR DISCOVERY_MODE EXTRA_ARGS PROPERTIES TEST_FILTER)

# Every test of the calling directory labelled realplayer, those added after
# this call included, takes the resource lock realplayer; for plain add_test
# tests. Once per directory, at its end.
function(lumivo_lock_real_player_tests)
  get_property(scheduled DIRECTORY PROPERTY LUMIVO_REAL_PLAYER_LOCKS SET)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY LUMIVO_REAL_PLAYER_LOCKS TRUE)
    cmake_language(DEFER CALL _lumivo_lock_labelled_tests)
  endif()
endfunction()

function(_lumivo_lock_labelled_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} LABELS labels)
    get_test_property(${test} RESOURCE_LOCK locks)
    if(realplayer IN_LIST labels AND NOT realplayer IN_LIST locks)
      set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK realplayer)
    endif()
  endforeach()
endfunction()

function(lumivo_discover_gtests target)
  # The caller's labels and locks, wherever given, come out of the arguments.
  set(labels "")
  set(locks "")
  set(args "")
  set(list_name "")
  set(props "")
  set(in "top")
  set(key "")
  set(in_list_name FALSE)
  foreach(arg IN LISTS ARGN)
    if(in STREQUAL "properties")
      if(key STREQUAL "")
        if(arg IN_LIST LUMIVO_GTEST_KEYWORDS)
          message(FATAL_ERROR "lumivo_discover_gtests(${target}): PROPERTIES goes last, ${arg} came after it")
        endif()
        set(key "${arg}")
      else()
        if(key STREQUAL "LABELS")
          list(APPEND labels ${arg})
        elseif(key STREQUAL "RESOURCE_LOCK")
          list(APPEND locks ${arg})
        else()
          list(APPEND props "${key}" "${arg}")
        endif()
        set(key "")
      endif()
    elseif(arg STREQUAL "PROPERTIES")
      set(in "properties")
    elseif(arg STREQUAL "LABELS")
      set(in "labels")
    elseif(in STREQUAL "labels" AND NOT arg IN_LIST LUMIVO_GTEST_KEYWORDS)
      list(APPEND labels ${arg})
    else()
      set(in "top")
      if(in_list_name)
        set(list_name "${arg}")
      endif()
      set(in_list_name FALSE)
      if(arg STREQUAL "TEST_LIST")
        set(in_list_name TRUE)
      endif()
      list(APPEND args "${arg}")
    endif()
  endforeach()
  if(NOT key STREQUAL "")
    message(FATAL_ERROR "lumivo_discover_gtests(${target}): PROPERTIES ${key} has no value")
  endif()

  set(must_run "")
  if(realplayer IN_LIST labels)
    set(must_run --skip-fails)
    if(NOT realplayer IN_LIST locks)
      list(APPEND locks realplayer)
    endif()
  endif()

  # The target's own emulator, kept from the first call: a second call must
  # not put the launcher in front of the launcher.
  get_property(kept TARGET ${target} PROPERTY LUMIVO_GTEST_EMULATOR SET)
  if(NOT kept)
    get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
    if(NOT emulator)
      set(emulator "")
    endif()
    set_property(TARGET ${target} PROPERTY LUMIVO_GTEST_EMULATOR "${emulator}")
  endif()
  get_property(emulator TARGET ${target} PROPERTY LUMIVO_GTEST_EMULATOR)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
               ${LUMIVO_GTEST_PYTHON} -S ${LUMIVO_GTEST_LAUNCHER} ${must_run} ${emulator})

  # The discovered names, for the labels and locks below.
  if(list_name STREQUAL "")
    get_property(calls TARGET ${target} PROPERTY LUMIVO_DISCOVER_CALLS)
    if(NOT calls)
      set(calls 0)
    endif()
    math(EXPR calls "${calls} + 1")
    set_property(TARGET ${target} PROPERTY LUMIVO_DISCOVER_CALLS ${calls})
    set(list_name lumivo_${target}_${calls}_tests)
    list(APPEND args TEST_LIST ${list_name})
  endif()
  # Ours go first in the caller's PROPERTIES, so theirs win where both set one.
  gtest_discover_tests(${target} ${args} PROPERTIES SKIP_RETURN_CODE 77 ${props})

  if(NOT "${labels}${locks}" STREQUAL "")
    set(after "${CMAKE_CURRENT_BINARY_DIR}/${list_name}_properties.cmake")
    set(text "# Written by lumivo_discover_gtests: list values, set after discovery.\n")
    string(APPEND text "foreach(name IN LISTS ${list_name})\n")
    if(labels)
      string(APPEND text "  set_tests_properties(\"\${name}\" PROPERTIES LABELS \"${labels}\")\n")
    endif()
    if(locks)
      string(APPEND text "  set_tests_properties(\"\${name}\" PROPERTIES RESOURCE_LOCK \"${locks}\")\n")
    endif()
    string(APPEND text "endforeach()\n")
    file(WRITE "${after}" "${text}")
    # After gtest_discover_tests' own include file, which defines the list.
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${after}")
  endif()
  # Plain tests of this directory labelled realplayer take the lock too.
  lumivo_lock_real_player_tests()
endfunction()
