# The page build: the same engine and game on the browser's canvas, WebGL 2, Web Audio and IndexedDB.
# Configure with `emcmake cmake -S . -B build-web` (scripts/web.sh does it). Only header-only libraries
# come from the machine; Bullet is compiled from Debian's source package, fetched into the build folder.
set(KOMBRIX_WEB_SHIM ${CMAKE_SOURCE_DIR}/platform/web/shim)
# Coroutines hand over to each other by tail call (symmetric transfer): wasm needs the tail-call feature.
add_compile_options(-fexceptions -mtail-call -ffp-contract=off -Wall -Wextra -Wno-deprecated-experimental-coroutine)
add_compile_options(-Wshadow -Wconversion -Wsign-conversion -Wold-style-cast)
if(KOMBRIX_WERROR)
  add_compile_options(-Werror)
endif()
add_link_options(-fexceptions -mtail-call)

# Header-only libraries from the machine, each through a folder holding only it (never all of /usr/include).
set(KOMBRIX_WEB_HEADERS ${CMAKE_BINARY_DIR}/third_party)
file(MAKE_DIRECTORY ${KOMBRIX_WEB_HEADERS})
foreach(dir glm nlohmann)
  if(NOT EXISTS ${KOMBRIX_WEB_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${KOMBRIX_WEB_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(kombrix_web_headers INTERFACE)
target_include_directories(kombrix_web_headers SYSTEM INTERFACE ${KOMBRIX_WEB_SHIM} ${KOMBRIX_WEB_HEADERS} /usr/include/stb)

# Bullet: its three unity files, from the source package unpacked under the build folder.
set(KOMBRIX_BULLET_DIR ${CMAKE_BINARY_DIR}/bullet)
file(GLOB KOMBRIX_BULLET_SRC ${KOMBRIX_BULLET_DIR}/bullet3-*/src)
if(NOT KOMBRIX_BULLET_SRC)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-bullet.sh ${KOMBRIX_BULLET_DIR} RESULT_VARIABLE bullet_rc)
  if(NOT bullet_rc EQUAL 0)
    message(FATAL_ERROR "Could not fetch Debian's bullet source package (scripts/web-bullet.sh)")
  endif()
  file(GLOB KOMBRIX_BULLET_SRC ${KOMBRIX_BULLET_DIR}/bullet3-*/src)
endif()
add_library(kombrix_bullet STATIC ${KOMBRIX_BULLET_SRC}/btLinearMathAll.cpp ${KOMBRIX_BULLET_SRC}/btBulletCollisionAll.cpp
                                  ${KOMBRIX_BULLET_SRC}/btBulletDynamicsAll.cpp)
target_include_directories(kombrix_bullet SYSTEM PUBLIC ${KOMBRIX_BULLET_SRC})
target_compile_options(kombrix_bullet PRIVATE -O2 -w)

# A falling box stepped by that Bullet, run in Node by CTest.
add_executable(kombrix_web_bullet_check ${CMAKE_SOURCE_DIR}/web/BulletCheck.cpp)
target_link_libraries(kombrix_web_bullet_check PRIVATE kombrix_bullet)

include(${CMAKE_SOURCE_DIR}/cmake/GameLayers.cmake)
file(GLOB_RECURSE KOMBRIX_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
# The desktop's window, sound device, SQLite store and fontconfig lookup have browser twins in platform/web/;
# the desktop's reminders (the session bus) have none: the page installs no reminder backend; the
# screenshot writer's worker thread becomes a write on the spot (the page has no threads).
list(FILTER KOMBRIX_PLATFORM_SOURCES EXCLUDE REGEX
     "/platform/sdl/|/platform/store/SqliteProgressStore\\.cpp$|/platform/os/FontLocator\\.cpp$|/platform/notify/Desktop|/platform/os/PngWriter\\.cpp$|/platform/net/CurlHttpClient\\.cpp$|/platform/net/CurlLibrary\\.cpp$")
add_library(kombrix_platform STATIC ${KOMBRIX_PLATFORM_SOURCES})
kombrix_stage_includes(platform platform)
target_include_directories(kombrix_platform PUBLIC ${CMAKE_BINARY_DIR}/layers/platform)
target_compile_definitions(kombrix_platform PUBLIC GLM_FORCE_LEFT_HANDED GLM_FORCE_DEPTH_ZERO_TO_ONE GLM_ENABLE_EXPERIMENTAL
                                                   KOMBRIX_WEB_FONT="/fonts/DejaVuSans-Bold.ttf")
target_link_libraries(kombrix_platform PUBLIC kombrix_web_headers PRIVATE kombrix_bullet)

set(KOMBRIX_LAYER_SKIP "/app/(GameWindow|WindowedAutoplay|AsyncAudioBackend)\\.cpp$")
kombrix_add_game_layers(kombrix_platform)
target_compile_definitions(kombrix_services PUBLIC KOMBRIX_APP_URL="https://play.google.com/store/apps/details?id=com.drovane.kombrix")
target_compile_definitions(kombrix_content PRIVATE KOMBRIX_BUILD_DATA_DIR="data" KOMBRIX_INSTALLED_DATA_DIR="data")
include(${CMAKE_SOURCE_DIR}/cmake/LeaderboardSettings.cmake)

# The page: kombrix.html + .js + .wasm + .data (the designer's data and the font) in page/.
set(KOMBRIX_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
file(GLOB KOMBRIX_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/data/*.json)
set(KOMBRIX_PAGE_DATA ${CMAKE_BINARY_DIR}/page-data)
file(MAKE_DIRECTORY ${KOMBRIX_PAGE_DATA}/data ${KOMBRIX_PAGE_DATA}/fonts)
file(COPY ${KOMBRIX_DATA_FILES} DESTINATION ${KOMBRIX_PAGE_DATA}/data)
set(KOMBRIX_WEB_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)  # Debian's fonts-dejavu-core
if(NOT EXISTS ${KOMBRIX_WEB_FONT_FILE})
  message(FATAL_ERROR "${KOMBRIX_WEB_FONT_FILE} is missing: install fonts-dejavu-core")
endif()
file(COPY ${KOMBRIX_WEB_FONT_FILE} DESTINATION ${KOMBRIX_PAGE_DATA}/fonts)

add_executable(kombrix ${CMAKE_SOURCE_DIR}/web/WebMain.cpp ${CMAKE_SOURCE_DIR}/web/PageProbe.cpp)
target_include_directories(kombrix PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kombrix PRIVATE kombrix_app)
set_target_properties(kombrix PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${KOMBRIX_PAGE_DIR})
set_property(TARGET kombrix APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html ${KOMBRIX_DATA_FILES}
                                                        ${CMAKE_SOURCE_DIR}/web/share.js)
target_link_options(kombrix PRIVATE -O2 -lopenal -lidbfs.js -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['ccall']" "-sEXPORTED_FUNCTIONS=['_main']"
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html --preload-file ${KOMBRIX_PAGE_DATA}@/)
# The leaderboard's requests go through the browser's fetch; sharing through the page's own script.
target_link_libraries(kombrix_platform PUBLIC "-sFETCH=1")
target_link_options(kombrix PRIVATE --js-library ${CMAKE_SOURCE_DIR}/web/share.js)

# Emscripten's run-time checks and readable stacks, for looking into a fault in the page.
option(KOMBRIX_WEB_ASSERTIONS "Build the page with Emscripten's assertions" OFF)
if(KOMBRIX_WEB_ASSERTIONS)
  target_link_options(kombrix PRIVATE -sASSERTIONS=1 --profiling-funcs)
endif()

# The headless tick in wasm, for the Node benchmark against the native one.
add_executable(kombrix_web_headless ${CMAKE_SOURCE_DIR}/bench/tick/HeadlessTick.cpp)
target_include_directories(kombrix_web_headless PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kombrix_web_headless PRIVATE kombrix_app)
target_link_options(kombrix_web_headless PRIVATE -O2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1)
# Third-party code keeps its own warnings.
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/web/StbLibraries.cpp PROPERTIES COMPILE_OPTIONS -w)

# ./test --web: the page build's checks. Node runs the wasm programs; Chromium runs the page.
enable_testing()
find_program(KOMBRIX_NODE node REQUIRED)
set(KOMBRIX_NODE_ARGS --no-experimental-fetch)  # Node 20's fetch clashes with Emscripten's loader
add_test(NAME WebBullet.AFallingBoxLandsOnTheFloor
         COMMAND ${KOMBRIX_NODE} ${KOMBRIX_NODE_ARGS} $<TARGET_FILE:kombrix_web_bullet_check>)
# The same bot levels in wasm and natively: identical results (the desktop's build/ is needed; else skipped).
set(KOMBRIX_NATIVE_BINARY ${CMAKE_SOURCE_DIR}/build/kombrix CACHE FILEPATH "The desktop build's game, to compare with")
add_test(NAME WebHeadless.BotLevelsPlayAsOnTheDesktop
         COMMAND ${CMAKE_SOURCE_DIR}/web/compare_headless.sh ${KOMBRIX_NATIVE_BINARY} ${KOMBRIX_NODE}
                 $<TARGET_FILE:kombrix_web_headless> ${CMAKE_SOURCE_DIR}/content/data 1 5)
set_tests_properties(WebHeadless.BotLevelsPlayAsOnTheDesktop PROPERTIES SKIP_RETURN_CODE 77)
find_program(KOMBRIX_CHROMIUM chromium)
if(KOMBRIX_CHROMIUM)
  add_test(NAME WebPage.InChromium COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/check.py ${KOMBRIX_PAGE_DIR})
  set_tests_properties(WebPage.InChromium PROPERTIES LABELS chromium)
  # A person's game from Home through level 1 and back, by touch alone, with the sound unlocked by the first touch.
  add_test(NAME WebFinger.FromHomeThroughLevelOneByTouchWithSound
           COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/check.py ${KOMBRIX_PAGE_DIR} --only finger)
  set_tests_properties(WebFinger.FromHomeThroughLevelOneByTouchWithSound PROPERTIES LABELS chromium)
endif()
# The page's HTTP client in Chromium against the check's own server (a page of its own, not shipped).
add_executable(kombrix_web_fetch_check ${CMAKE_SOURCE_DIR}/web/FetchCheck.cpp)
target_include_directories(kombrix_web_fetch_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kombrix_web_fetch_check PRIVATE kombrix_platform)
set_target_properties(kombrix_web_fetch_check PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fetch-check)
target_link_options(kombrix_web_fetch_check PRIVATE -sENVIRONMENT=web -sMINIFY_HTML=0)
if(KOMBRIX_CHROMIUM)
  add_test(NAME WebFetch.InChromium COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/check.py ${KOMBRIX_PAGE_DIR}
                                            --only fetch --fetch-page ${CMAKE_BINARY_DIR}/fetch-check)
  set_tests_properties(WebFetch.InChromium PROPERTIES LABELS chromium)
endif()
# The page's progress file read back under Node (the browser's save is stood in for by the test).
add_executable(kombrix_web_store_check ${CMAKE_SOURCE_DIR}/web/StoreCheck.cpp)
target_include_directories(kombrix_web_store_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kombrix_web_store_check PRIVATE kombrix_platform)
target_link_options(kombrix_web_store_check PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
                    --pre-js ${CMAKE_SOURCE_DIR}/web/store-check-pre.js)
set_property(TARGET kombrix_web_store_check APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/store-check-pre.js)
add_test(NAME WebStore.TheProgressFileReadsBack
         COMMAND ${CMAKE_COMMAND} -E env --unset=NODE_OPTIONS ${KOMBRIX_NODE} ${KOMBRIX_NODE_ARGS}
                 $<TARGET_FILE:kombrix_web_store_check> ${CMAKE_BINARY_DIR})
