# Installing the game: the executable under <prefix>/games, its content under
# <prefix>/share/readgame (found from the executable's folder, so the tree works under any
# prefix).
set(GAME_SHARE_NAME readgame)

install(TARGETS readgame RUNTIME DESTINATION games)
# The content build's stamps and work files are of no use to a player.
install(DIRECTORY ${GAME_RESOURCES_DIR}/ DESTINATION share/${GAME_SHARE_NAME}
        PATTERN .cache EXCLUDE PATTERN .stamps EXCLUDE PATTERN .review EXCLUDE
        PATTERN "*.part" EXCLUDE)
install(FILES CREDITS DESTINATION share/doc/${GAME_SHARE_NAME})
