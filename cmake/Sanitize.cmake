# Sanitizer build: KOMBRIX_SANITIZE=address,undefined instruments every target of this build folder.
# UB is fatal (no recovery) and frame pointers stay so reports point at the right lines. With clang the
# code also carries libFuzzer's coverage hooks, so the fuzz targets (cmake/Fuzz.cmake) share the build.
set(KOMBRIX_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined (empty: none)")

# Instrumented code runs several times slower; a test's time limit is about hangs, not speed.
set(KOMBRIX_TEST_TIMEOUT 120)
set(KOMBRIX_FUZZ OFF)

if(KOMBRIX_SANITIZE)
  set(_kombrix_sanitize_flags -fsanitize=${KOMBRIX_SANITIZE} -fno-omit-frame-pointer)
  if(KOMBRIX_SANITIZE MATCHES "undefined")
    list(APPEND _kombrix_sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_kombrix_sanitize_flags})
  add_link_options(${_kombrix_sanitize_flags})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
    set(KOMBRIX_FUZZ ON)
  endif()
  set(KOMBRIX_TEST_TIMEOUT 900)

  # Runtime defaults (third-party leak suppressions, stack traces) built into every program, so the
  # suite, the fuzzers and the game behave the same without any environment; *SAN_OPTIONS still win.
  add_library(kombrix_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)
  target_compile_definitions(kombrix_sanitizer_defaults PRIVATE
                             KOMBRIX_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/lsan-third-party.supp")
  link_libraries(kombrix_sanitizer_defaults)
  message(STATUS "Kombrix: sanitizers ${KOMBRIX_SANITIZE}; fuzz targets ${KOMBRIX_FUZZ}")
endif()
