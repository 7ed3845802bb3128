# Baselines for bench/report: kombrix_bare opens SDL's window and a GL context as the game does and
# swaps one cleared frame, so the game's start-up and memory can be set against the floor beneath them.
add_executable(kombrix_bare ${CMAKE_SOURCE_DIR}/bench/bare/BareFirstSwap.cpp ${CMAKE_SOURCE_DIR}/app/StartupTrace.cpp)
target_include_directories(kombrix_bare PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kombrix_bare PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY)
# The bot's headless levels with their wall time per tick; the page build makes the same program in wasm
# (bench/web.sh sets the two side by side).
add_executable(kombrix_headless_tick ${CMAKE_SOURCE_DIR}/bench/tick/HeadlessTick.cpp)
target_include_directories(kombrix_headless_tick PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(kombrix_headless_tick PRIVATE kombrix_app)
