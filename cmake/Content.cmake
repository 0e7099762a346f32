# Builds the game's content (pictures, voices, effects, music, data) into GAME_RESOURCES_DIR.
# The tools are incremental: each output is rebuilt only when its sources change.
if(BUILD_CONTENT)
  add_custom_target(content ALL
    COMMAND ${CMAKE_SOURCE_DIR}/tools/build_content --out ${GAME_RESOURCES_DIR}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Building content into ${GAME_RESOURCES_DIR}"
    USES_TERMINAL)
endif()
