# The Windows build's side of CMakeLists.txt (cross-compiled with
# tools/windows/mingw64.cmake; tools/windows/build.sh sets it all up).
#   PERMOKA_WINDOWS_PREFIX  the libraries tools/windows/deps.sh built
#   PERMOKA_HOST_DATA_DIR   the data the native generator wrote (the same bytes
#                           on every system, so it is not generated again here)

set(PERMOKA_WINDOWS_PREFIX "" CACHE PATH "SDL2, SDL2_ttf and SDL2_mixer built for Windows")
set(PERMOKA_HOST_DATA_DIR "" CACHE PATH "a data directory written by the native permoka-assets")
# Windows has no fontconfig: the font travels in the data, as data/fonts/ipag.ttf.
set(PERMOKA_FONT_FILE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH "IPAGothic")
if(NOT IS_DIRECTORY "${PERMOKA_HOST_DATA_DIR}/img")
  message(FATAL_ERROR "PERMOKA_HOST_DATA_DIR (${PERMOKA_HOST_DATA_DIR}) holds no generated data")
endif()
list(APPEND CMAKE_PREFIX_PATH ${PERMOKA_WINDOWS_PREFIX})
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

# The name the native build gets from pkg-config, so the rest of the build is
# the same. No SDL2main: main() stays ours, and SDL's -Dmain=SDL_main with it.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
                      winmm psapi shell32)
# gcc's runtime inside every executable: only SDL's DLLs travel with the game.
add_link_options(-static-libgcc -static-libstdc++ -static)

# The data directory: the native generator's, copied.
set(PERMOKA_DATA_DIR ${CMAKE_BINARY_DIR}/data CACHE INTERNAL "generated data directory")
add_custom_command(
  OUTPUT ${PERMOKA_DATA_DIR}/.generated
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PERMOKA_HOST_DATA_DIR} ${PERMOKA_DATA_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${PERMOKA_FONT_FILE} ${PERMOKA_DATA_DIR}/fonts/ipag.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${PERMOKA_DATA_DIR}/.generated
  DEPENDS ${PERMOKA_HOST_DATA_DIR}/.generated
  COMMENT "Copying the game data into ${PERMOKA_DATA_DIR}"
  VERBATIM)
add_custom_target(permoka_data ALL DEPENDS ${PERMOKA_DATA_DIR}/.generated)

# Tests that need POSIX (fork, signals, X, the Debian package) or test the
# generator, which runs natively, are left to the native build.
set(PERMOKA_TEST_SKIP "^(assets_|catalogue_|mix_|package_test|platform_x_connection_test|platform_real_window_test|damaged_data_test|save_faults_test|pads_test|platform_images_test|platform_save_data_test|replay_suite_test|sim_end_to_end_test)")

# GoogleTest from Debian's sources of it, built for Windows.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
if(PERMOKA_TESTS)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)  # GTest::gtest_main
endif()

# Once every target exists: the game is a window program (no console), the
# DLLs and the data sit beside the executables, as in the zip.
function(permoka_windows_targets)
  set_target_properties(permoka PROPERTIES WIN32_EXECUTABLE ON)
  # Winsock and the adapter list behind the UDP socket (udp_socket_windows.cpp).
  target_link_libraries(permoka_platform PRIVATE ws2_32 iphlpapi)
  foreach(dll SDL2 SDL2_ttf SDL2_mixer)
    file(COPY ${PERMOKA_WINDOWS_PREFIX}/bin/${dll}.dll DESTINATION ${CMAKE_BINARY_DIR})
    file(COPY ${PERMOKA_WINDOWS_PREFIX}/bin/${dll}.dll DESTINATION ${CMAKE_BINARY_DIR}/tools/sim)
    file(COPY ${PERMOKA_WINDOWS_PREFIX}/bin/${dll}.dll DESTINATION ${CMAKE_BINARY_DIR}/tests)
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL permoka_windows_targets)
