# Fuzz targets (tests/fuzz/), one per place where outside bytes enter the game; only in a clang
# sanitizer build. Each also becomes a CTest case replaying its seeds once, so the sanitizer suite
# checks every seed; scripts/fuzz.sh runs them for real.
if(NOT KOMBRIX_FUZZ)
  return()
endif()

set(KOMBRIX_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)
# Seeds made at configure time (the shipped data files themselves), beside the committed corpora.
set(KOMBRIX_FUZZ_SEEDS ${CMAKE_BINARY_DIR}/fuzz-seeds)

# The suite's own sources need no fuzzer coverage; clang 14 also fails to assemble some of them
# ("cannot represent a difference across sections") when coverage meets UBSan's function check.
target_compile_options(kombrix_tests PRIVATE -fno-sanitize=fuzzer-no-link)

# kombrix_add_fuzz_target(NAME SOURCE [DEFINITIONS...]): builds kombrix_fuzz_NAME, seeded from
# tests/fuzz/corpus/NAME and fuzz-seeds/NAME of the build folder, whichever exist.
function(kombrix_add_fuzz_target name source)
  set(target kombrix_fuzz_${name})
  add_executable(${target} ${KOMBRIX_FUZZ_DIR}/${source})
  target_link_libraries(${target} PRIVATE kombrix_app PkgConfig::SDL2 PkgConfig::EPOXY)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set(seeds "")
  foreach(dir ${KOMBRIX_FUZZ_DIR}/corpus/${name} ${KOMBRIX_FUZZ_SEEDS}/${name})
    if(IS_DIRECTORY ${dir})
      list(APPEND seeds ${dir})
    endif()
  endforeach()
  add_test(NAME fuzz.${name}.seeds COMMAND ${target} -runs=0 ${seeds})
  set_tests_properties(fuzz.${name}.seeds PROPERTIES TIMEOUT ${KOMBRIX_TEST_TIMEOUT} LABELS fuzz)
endfunction()

# Every designer data file gets its own target, seeded with the shipped file as it stands.
file(GLOB KOMBRIX_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/data/*.json)
foreach(data_file ${KOMBRIX_DATA_FILES})
  get_filename_component(data_name ${data_file} NAME)
  get_filename_component(data_stem ${data_file} NAME_WE)
  configure_file(${data_file} ${KOMBRIX_FUZZ_SEEDS}/${data_stem}_file/shipped.json COPYONLY)
  kombrix_add_fuzz_target(${data_stem}_file DataFileFuzz.cpp KOMBRIX_FUZZ_DATA_FILE="${data_name}")
endforeach()

kombrix_add_fuzz_target(level_play LevelPlayFuzz.cpp)
kombrix_add_fuzz_target(progress_store ProgressStoreFuzz.cpp)
kombrix_add_fuzz_target(command_line CommandLineFuzz.cpp)
kombrix_add_fuzz_target(text_layout TextLayoutFuzz.cpp)
kombrix_add_fuzz_target(claim_time ClaimTimeFuzz.cpp)
kombrix_add_fuzz_target(leaderboard_reply LeaderboardReplyFuzz.cpp)
