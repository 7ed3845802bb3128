# Script mode (cmake -P): shows that the build refuses an upward include. Preprocesses, with the
# include directories a layer compiles with, one file that includes a header of that layer's own
# folder (must pass) and one that includes a header of a folder above it (must fail, header not found).
# Inputs: COMPILER, INCLUDES (directories separated by '|'), OWN (a header of the layer), ABOVE (a higher one).
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags "")
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()

function(probe header out_result out_log)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/layer-probe)
  file(MAKE_DIRECTORY ${dir})
  string(MAKE_C_IDENTIFIER "${header}" name)
  file(WRITE ${dir}/${name}.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -E ${flags} ${dir}/${name}.cpp -o ${dir}/${name}.i
                  RESULT_VARIABLE result ERROR_VARIABLE log)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

probe("${OWN}" ownResult ownLog)
if(NOT ownResult EQUAL 0)
  message(FATAL_ERROR "The layer's own header ${OWN} does not preprocess:\n${ownLog}")
endif()
probe("${ABOVE}" aboveResult aboveLog)
if(aboveResult EQUAL 0)
  message(FATAL_ERROR "${ABOVE} was reachable from a lower layer: the include tree does not hold the order")
endif()
# gcc says "No such file or directory", clang "file not found".
if(NOT aboveLog MATCHES "No such file|file not found")
  message(FATAL_ERROR "${ABOVE} failed for another reason than being out of reach:\n${aboveLog}")
endif()
message(STATUS "${OWN} is reachable, ${ABOVE} is not")
