# Script mode (cmake -P): fails when a game folder includes a header of a folder above it, when
# platform/ includes any game folder, or when docs/ARCHITECTURE.md states another order.
# Inputs: SOURCE_DIR, LAYERS (the order, lowest first, separated by '|').
string(REPLACE "|" ";" layers "${LAYERS}")
set(all platform ${layers})
set(faults "")

list(LENGTH all count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET all ${index} folder)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")
      list(FIND all ${target} targetIndex)
      if(targetIndex GREATER index)
        file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
        string(STRIP "${line}" line)
        string(APPEND faults "  ${rel}: ${line} (${target}/ lies above ${folder}/)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# The stated order: the line "Layers, lowest first: `core` → `services` → …" of the notes.
file(STRINGS ${SOURCE_DIR}/docs/ARCHITECTURE.md stated ENCODING UTF-8 REGEX "^Layers, lowest first:")
string(REGEX MATCHALL "`[a-z]+`" names "${stated}")
string(REPLACE "`" "" names "${names}")
if(NOT names STREQUAL all)
  string(APPEND faults "  docs/ARCHITECTURE.md states the layers as '${names}', the build as '${all}'\n")
endif()

if(faults)
  message(FATAL_ERROR "Includes against the layer order (${all}):\n${faults}")
endif()
message(STATUS "Every include runs downwards through: ${all}")
