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

function(lumivo_discover_gtests target)
  get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
  if(NOT emulator)
    set(emulator "")
  endif()
  set(must_run "")
  if("${ARGN}" MATCHES "(^|;)LABELS;realplayer(;|$)")
    set(must_run --skip-fails)
  endif()
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR
               ${LUMIVO_GTEST_PYTHON} -S ${LUMIVO_GTEST_LAUNCHER} ${must_run} ${emulator})
  # Ours go first in the caller's PROPERTIES, so theirs win where both set one.
  set(ours SKIP_RETURN_CODE 77)
  set(args ${ARGN})
  list(FIND args PROPERTIES at)
  if(at EQUAL -1)
    list(APPEND args PROPERTIES ${ours})
  else()
    math(EXPR at "${at} + 1")
    list(INSERT args ${at} ${ours})
  endif()
  gtest_discover_tests(${target} ${args})
endfunction()
