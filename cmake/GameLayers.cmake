# The game's folders as layers, lowest first. Each folder builds into a library of its own that links
# only the layer below it, and compiles against an include tree that holds only the folders at or
# below it, so an include that runs upwards does not compile (its header is not found).
# The same order is written in docs/ARCHITECTURE.md; the LayerIncludes test holds the two together.
set(KOMBRIX_GAME_LAYERS core services presentation course player tank views content app)

# Links, under build/layers/<name>/, to the given source folders: the only game headers <name> sees.
function(kombrix_stage_includes name)
  set(dir ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder ${ARGN})
    if(NOT IS_SYMLINK ${dir}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# One library per layer, kombrix_<folder>, each on top of the one before it (the first on `base`).
# app/main.cpp is left out of kombrix_app: it is the executable's own source.
function(kombrix_add_game_layers base)
  set(below ${base})
  set(visible platform)
  foreach(layer ${KOMBRIX_GAME_LAYERS})
    list(APPEND visible ${layer})
    kombrix_stage_includes(${layer} ${visible})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/app/main\\.cpp$")
    if(KOMBRIX_LAYER_SKIP)  # sources a build leaves out (the page build has no desktop window)
      list(FILTER sources EXCLUDE REGEX "${KOMBRIX_LAYER_SKIP}")
    endif()
    add_library(kombrix_${layer} STATIC ${sources})
    target_include_directories(kombrix_${layer} PUBLIC ${CMAKE_BINARY_DIR}/layers/${layer})
    target_link_libraries(kombrix_${layer} PUBLIC ${below})
    set(below kombrix_${layer})
  endforeach()
endfunction()
