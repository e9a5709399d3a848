# Read by cpack once per package, at package time.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
# A package without a player must not pass unnoticed.
if(CPACK_LUMIVO_PLAYER_NOTE)
  message(NOTICE "CPack Warning: ${CPACK_PACKAGE_FILE_NAME} (${CPACK_GENERATOR}): ${CPACK_LUMIVO_PLAYER_NOTE}")
endif()
