# The browser build and the node build of permoka-sim (WebAssembly, emcmake).
# CMakeLists.txt includes this instead of its desktop targets when the
# compiler is emscripten. The SDL libraries come from tools/web/deps.sh.
set(PERMOKA_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "prefix made by tools/web/deps.sh")
if(NOT EXISTS "${PERMOKA_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web SDL in ${PERMOKA_WEB_DEPS}: run tools/web/deps.sh first")
endif()

add_library(permoka_web_sdl INTERFACE)
target_include_directories(permoka_web_sdl INTERFACE "${PERMOKA_WEB_DEPS}/include/SDL2")
target_link_libraries(permoka_web_sdl INTERFACE
  "${PERMOKA_WEB_DEPS}/lib/libSDL2_ttf.a" "${PERMOKA_WEB_DEPS}/lib/libharfbuzz.a"
  "${PERMOKA_WEB_DEPS}/lib/libfreetype.a"
  "${PERMOKA_WEB_DEPS}/lib/libSDL2_mixer.a" "${PERMOKA_WEB_DEPS}/lib/libSDL2.a")

file(GLOB_RECURSE PERMOKA_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM PERMOKA_CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp)
add_library(permoka_core STATIC ${PERMOKA_CORE_SOURCES})
target_include_directories(permoka_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(permoka_core PUBLIC permoka_web_sdl)
target_compile_definitions(permoka_core PUBLIC PERMOKA_VERSION="${PROJECT_VERSION}")

set(PERMOKA_WEB_SHIM "${CMAKE_SOURCE_DIR}/tools/web/sdl_shim.js")
set(PERMOKA_WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 "--pre-js=${PERMOKA_WEB_SHIM}")

# permoka-sim for node: the host's files as they are (NODERAWFS).
set(PERMOKA_SIM_DIR ${CMAKE_SOURCE_DIR}/tools/sim)
file(GLOB PERMOKA_SIM_SOURCES CONFIGURE_DEPENDS ${PERMOKA_SIM_DIR}/*.cpp)
add_executable(permoka-sim ${PERMOKA_SIM_SOURCES})
target_include_directories(permoka-sim PRIVATE ${PERMOKA_SIM_DIR})
target_link_libraries(permoka-sim PRIVATE permoka_core)
target_link_options(permoka-sim PRIVATE ${PERMOKA_WEB_COMMON_LINK} -sENVIRONMENT=node -sNODERAWFS=1
  -sEXIT_RUNTIME=1)
set_target_properties(permoka-sim PROPERTIES SUFFIX ".js" LINK_DEPENDS "${PERMOKA_WEB_SHIM}")

# The game for the browser: permoka.js and permoka.wasm, driven by the page's
# animation frames (tools/web/web_main.cpp); tools/web/build.sh makes the site.
set(PERMOKA_WEB_PAGE "${CMAKE_SOURCE_DIR}/tools/web/page.js")
add_executable(permoka-web ${CMAKE_SOURCE_DIR}/tools/web/web_main.cpp)
target_link_libraries(permoka-web PRIVATE permoka_core)
target_link_options(permoka-web PRIVATE ${PERMOKA_WEB_COMMON_LINK} "--pre-js=${PERMOKA_WEB_PAGE}"
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall
  -sINITIAL_MEMORY=67108864)
set_target_properties(permoka-web PROPERTIES OUTPUT_NAME permoka SUFFIX ".js"
  LINK_DEPENDS "${PERMOKA_WEB_SHIM};${PERMOKA_WEB_PAGE}")
