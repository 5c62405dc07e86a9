# Fails unless the newest entry of debian/changelog names VERSION.
# cmake -DCHANGELOG=debian/changelog -DVERSION=1.2.3 -P check_changelog_version.cmake
file(STRINGS "${CHANGELOG}" first_line LIMIT_COUNT 1)
if(NOT first_line MATCHES "^[a-z0-9.+-]+ \\(([^)]+)\\) ")
    message(FATAL_ERROR "${CHANGELOG} does not open with a changelog entry: ${first_line}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "${CHANGELOG} names version ${CMAKE_MATCH_1}, project(VERSION) ${VERSION}")
endif()
message(STATUS "debian/changelog and project(VERSION): ${VERSION}")
