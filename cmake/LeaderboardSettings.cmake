# The online board's address and codes: cache entries written into a header inside the build tree,
# so they reach the one source that reads them without showing in any compile command or build log.
set(KOMBRIX_LEADERBOARD_URL "" CACHE STRING "Base address of the online leaderboard, http(s)://host[:port]")
set(KOMBRIX_LEADERBOARD_PRIVATE_CODE "" CACHE STRING "Write code of the online leaderboard")
set(KOMBRIX_LEADERBOARD_PUBLIC_CODE "" CACHE STRING "Read code of the online leaderboard")
mark_as_advanced(KOMBRIX_LEADERBOARD_PRIVATE_CODE)
foreach(name URL PRIVATE_CODE PUBLIC_CODE)
  # Escaped for a C string literal; a value of the wrong shape still compiles and is refused at run time.
  string(REPLACE "\\" "\\\\" escaped "${KOMBRIX_LEADERBOARD_${name}}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  string(REPLACE "\n" "\\n" escaped "${escaped}")
  set(KOMBRIX_LEADERBOARD_ESCAPED_${name} "${escaped}")
endforeach()
set(KOMBRIX_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/kombrix_leaderboard_build.h.in ${KOMBRIX_GENERATED_DIR}/kombrix_leaderboard_build.h
               @ONLY)
target_include_directories(kombrix_services PRIVATE ${KOMBRIX_GENERATED_DIR})
