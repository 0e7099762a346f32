# Builds the game's content (pictures, voices, effects, music, data) into GAME_RESOURCES_DIR.
# The tools are incremental: each output is rebuilt only when its sources change, so the target
# runs every build and costs next to nothing when nothing changed.
if(BUILD_CONTENT)
  # Lists every asset the game can ask for: the sound catalogue, the word lists and what each
  # registered activity adds.
  add_executable(content_names tools/content_names.cpp)
  target_link_libraries(content_names PRIVATE game_root)

  add_custom_target(content ALL
    COMMAND ${CMAKE_SOURCE_DIR}/tools/build_content --out ${GAME_RESOURCES_DIR} --names $<TARGET_FILE:content_names>
    DEPENDS content_names
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Building content into ${GAME_RESOURCES_DIR}"
    USES_TERMINAL)
endif()
