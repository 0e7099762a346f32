# Installing the game: the executable under <prefix>/games, its content under
# <prefix>/share/readgame (found from the executable's folder, so the tree works under any
# prefix), the menu entry, icons, metainfo and man page where the desktop looks for them.
# `cpack -G DEB` (scripts/package) turns the same tree into a Debian package.
set(GAME_SHARE_NAME readgame)
set(GAME_APP_ID org.readwithgusto.ReadWithGusto)

install(TARGETS readgame RUNTIME DESTINATION games)
# The content build's stamps and work files are of no use to a player.
install(DIRECTORY ${GAME_RESOURCES_DIR}/ DESTINATION share/${GAME_SHARE_NAME}
        PATTERN .cache EXCLUDE PATTERN .stamps EXCLUDE PATTERN .review EXCLUDE PATTERN Icons EXCLUDE
        PATTERN "*.part" EXCLUDE)
# The window icon is read from the content; the desktop's icons from the theme.
install(FILES ${GAME_RESOURCES_DIR}/Icons/hicolor/64x64/apps/${GAME_APP_ID}.png
        DESTINATION share/${GAME_SHARE_NAME}/Icons/hicolor/64x64/apps)
install(DIRECTORY ${GAME_RESOURCES_DIR}/Icons/hicolor DESTINATION share/icons)
install(FILES desktop/${GAME_APP_ID}.desktop DESTINATION share/applications)
install(FILES desktop/${GAME_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Debian keeps man pages compressed, without a time stamp in the archive.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/readgame.6.gz
                   COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/readgame.6 > ${CMAKE_BINARY_DIR}/readgame.6.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/desktop/readgame.6 VERBATIM)
add_custom_target(man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/readgame.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/readgame.6.gz DESTINATION share/man/man6)
# Debian's doc folder is named after the package and holds its copyright and compressed changelog.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
                   COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/desktop/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES CREDITS desktop/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION share/doc/read-with-gusto)

# cpack installs what was built and builds nothing itself: building "all" would run the content
# build, which swaps the scene folders while the package test's neighbours read them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME read-with-gusto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Read with Gusto")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn-to-read game for young children")
# One string: a list of several would reach the control file joined with ';'.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Gusto the turtle guides a child of about four through six reading games:\n"
       "blending sounds into words, animal names, letter cubes, word baseball,\n"
       "word families and word rockets. Finished levels earn toys to build.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Read with Gusto developers <games@readwithgusto.org>")
# Depends comes from the libraries the executable links (dpkg-shlibdeps): SDL2 and its image,
# font and mixer libraries, Box2D and the C++ runtime. The content is built in, so none of the
# tools that made it are needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
