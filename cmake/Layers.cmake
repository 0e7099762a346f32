# game_layer(NAME DIRS dir... [FILES file...] [EXCLUDE prefix...])
#
# A static library of the sources below the given folders (or the given files) of src/. Its
# include root, <build>/layers/NAME, holds links to exactly those folders and files, under their
# names in src/: a header of the layer is included as it always is ("app/page_base.h"), and the
# headers of other layers are reached only through the layers the library links to.
#
# A folder that is split between layers (rewards/common lies below rewards) is listed by the
# lower layer, and the upper one excludes its sources with EXCLUDE.
function(game_layer name)
  cmake_parse_arguments(L "" "" "DIRS;FILES;EXCLUDE" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  set(sources)
  foreach(entry IN LISTS L_DIRS L_FILES)
    set(link ${root}/${entry})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${link})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${entry} ${link} SYMBOLIC)
    endif()
  endforeach()
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS L_FILES)
    if(file MATCHES "\\.cpp$")
      list(APPEND sources ${CMAKE_SOURCE_DIR}/src/${file})
    endif()
  endforeach()
  foreach(prefix IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${prefix}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  # Most sources include these: parsed once per layer instead of once per source, a third less
  # compile time. Too few sources would not repay the header's own compile; under the sanitizers
  # the instrumented code generation dominates and loading the header costs more than it saves.
  list(LENGTH sources count)
  if(count GREATER_EQUAL 8 AND NOT SANITIZE)
    target_precompile_headers(${name} PRIVATE ${LAYER_PCH})
  endif()
endfunction()

set(LAYER_PCH <algorithm> <cmath> <filesystem> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <vector> <glm/glm.hpp> <nlohmann/json.hpp>)
