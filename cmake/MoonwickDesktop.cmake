# The desktop application: the icon rendered to PNGs, and the install layout of the XDG base
# directories and the FHS (the program in bin/, its data in share/, the desktop entry, icons and
# metainfo where desktops and software centres look for them).
include(GNUInstallDirs)

# share/moonwick rather than Debian's share/games/moonwick: the latter goes with /usr/games, which only
# Debian's own packages use; a packager who wants it sets CMAKE_INSTALL_BINDIR=games and this.
set(MOONWICK_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/moonwick" CACHE STRING
    "Where the game's data goes, relative to the install prefix")

# The program finds its data relative to its own file, so an installed tree can be moved (DESTDIR,
# cmake --install --prefix) as long as bin and data keep their places under the prefix.
if(IS_ABSOLUTE "${MOONWICK_INSTALL_DATADIR}")
    set(full_datadir "${MOONWICK_INSTALL_DATADIR}")
else()
    set(full_datadir "${CMAKE_INSTALL_PREFIX}/${MOONWICK_INSTALL_DATADIR}")
endif()
file(RELATIVE_PATH MOONWICK_INSTALLED_ASSETS "${CMAKE_INSTALL_FULL_BINDIR}" "${full_datadir}/assets")
# The source tree's assets serve only a program started from this build tree; an installed copy
# of the very same binary ignores them even while the checkout is still there.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/Platform.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    MOONWICK_BUILD_TREE="${CMAKE_BINARY_DIR}" MOONWICK_INSTALLED_ASSETS="${MOONWICK_INSTALLED_ASSETS}")

# The PNG icons, rendered by the game's own SVG loader.
set(MOONWICK_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icons/moonwick.svg)
set(MOONWICK_ICON_SIZES 16 32 48 64 128 256)
set(MOONWICK_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
add_executable(render_icons ${CMAKE_SOURCE_DIR}/dist/render_icons.cpp)
target_link_libraries(render_icons PRIVATE moonwick_lib)
set(pngs)
foreach(size ${MOONWICK_ICON_SIZES})
    set(png ${MOONWICK_ICON_DIR}/${size}x${size}/apps/moonwick.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${MOONWICK_ICON_DIR}/${size}x${size}/apps
        COMMAND render_icons ${MOONWICK_ICON_SVG} ${png} ${size}
        DEPENDS render_icons ${MOONWICK_ICON_SVG}
        COMMENT "Rendering the ${size} px icon" VERBATIM)
    list(APPEND pngs ${png})
endforeach()
add_custom_target(moonwick_icons ALL DEPENDS ${pngs})

install(TARGETS moonwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${MOONWICK_INSTALL_DATADIR}/assets)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/moonwick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/linux/moonwick.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${MOONWICK_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${MOONWICK_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# Its test builds installed layouts of its own.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/tests/platform/AssetsSearch_test.cpp APPEND PROPERTY COMPILE_DEFINITIONS
    MOONWICK_INSTALLED_ASSETS="${MOONWICK_INSTALLED_ASSETS}")
