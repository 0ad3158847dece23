# The Windows build with MinGW-w64, cross-built from Debian
# (cmake/mingw-w64-x86_64.cmake): the core, obitrans-cli.exe and the core's
# tests, with no Qt. When cross-building, tests run under Wine in a prefix of
# their own inside the build folder.

# CLI11 is header-only and the same for every target: the host's copy is used,
# copied apart so that no other host header can shadow MinGW-w64's.
if(CMAKE_CROSSCOMPILING AND NOT CLI11_INCLUDE_DIR)
  find_path(OBITRANS_CLI11_HOTE CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY ${OBITRANS_CLI11_HOTE}/CLI DESTINATION ${CMAKE_BINARY_DIR}/cli11)
  set(CLI11_INCLUDE_DIR ${CMAKE_BINARY_DIR}/cli11 CACHE PATH "CLI11 headers")
endif()

if(NOT OBITRANS_TESTS)
  return()
endif()

# GoogleTest built here from the sources of Debian's googletest package;
# without them, tests/ looks for an installed GoogleTest.
set(OBITRANS_SOURCES_GOOGLETEST /usr/src/googletest CACHE PATH "GoogleTest sources")
if(EXISTS ${OBITRANS_SOURCES_GOOGLETEST}/CMakeLists.txt)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)  # the window behaviour's tests use it
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${OBITRANS_SOURCES_GOOGLETEST} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

if(CMAKE_CROSSCOMPILING)
  find_program(OBITRANS_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  get_filename_component(_dossier_wine ${OBITRANS_WINE64} DIRECTORY)
  find_program(OBITRANS_WINESERVER NAMES wineserver64 wineserver HINTS ${_dossier_wine}
               NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  # No display is needed; mscoree and mshtml off, so that Wine never offers
  # to install Mono or Gecko; host file names in UTF-8, whatever the caller's
  # locale.
  set(OBITRANS_PREFIXE_WINE ${CMAKE_BINARY_DIR}/wine)
  set(OBITRANS_ENV_WINE
      WINEPREFIX=${OBITRANS_PREFIXE_WINE} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=" LC_ALL=C.UTF-8)
  # Wine shows the host's root as drive Z:, where the tests find the programs.
  set(OBITRANS_RACINE_HOTE Z:)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${OBITRANS_ENV_WINE} ${OBITRANS_WINE64})
endif()
