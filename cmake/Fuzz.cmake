# Fuzz targets (tests/fuzz/), one per place where outside bytes enter the game; only in a clang
# sanitizer build. Each also becomes a CTest case replaying its committed seed corpus once, so the
# sanitizer suite checks every seed; scripts/fuzz.sh runs them for real.
if(NOT KOMBRIX_FUZZ)
  return()
endif()

set(KOMBRIX_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)

# The suite's own sources need no fuzzer coverage; clang 14 also fails to assemble some of them
# ("cannot represent a difference across sections") when coverage meets UBSan's function check.
target_compile_options(kombrix_tests PRIVATE -fno-sanitize=fuzzer-no-link)

# kombrix_add_fuzz_target(NAME SOURCE [DEFINITIONS...]): builds kombrix_fuzz_NAME, seeded from corpus/NAME.
function(kombrix_add_fuzz_target name source)
  set(target kombrix_fuzz_${name})
  add_executable(${target} ${KOMBRIX_FUZZ_DIR}/${source})
  target_link_libraries(${target} PRIVATE kombrix_app PkgConfig::SDL2 PkgConfig::EPOXY)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz.${name}.seeds
           COMMAND ${target} -runs=0 ${KOMBRIX_FUZZ_DIR}/corpus/${name})
  set_tests_properties(fuzz.${name}.seeds PROPERTIES TIMEOUT ${KOMBRIX_TEST_TIMEOUT} LABELS fuzz)
endfunction()

kombrix_add_fuzz_target(levels_file DataFileFuzz.cpp KOMBRIX_FUZZ_DATA_FILE="levels.json")
kombrix_add_fuzz_target(tanks_file DataFileFuzz.cpp KOMBRIX_FUZZ_DATA_FILE="tanks.json")
kombrix_add_fuzz_target(ground_colors_file DataFileFuzz.cpp KOMBRIX_FUZZ_DATA_FILE="ground_colors.json")
kombrix_add_fuzz_target(characters_file DataFileFuzz.cpp KOMBRIX_FUZZ_DATA_FILE="characters.json")
kombrix_add_fuzz_target(level_play LevelPlayFuzz.cpp)
kombrix_add_fuzz_target(progress_store ProgressStoreFuzz.cpp)
kombrix_add_fuzz_target(command_line CommandLineFuzz.cpp)
kombrix_add_fuzz_target(text_layout TextLayoutFuzz.cpp)
