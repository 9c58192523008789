# What `cmake --install` puts where, and the Debian package CPack makes of it (`cpack -G DEB` in the build folder).
set(DG_APP_ID org.driftgarage.DriftGarage)

install(TARGETS driftgarage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes ${CMAKE_SOURCE_DIR}/assets DESTINATION ${DG_DATA_INSTALL_DIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/${DG_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/driftgarage.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${DG_APP_ID}.svg)
# The PNGs are drawn from the SVG by scripts/icons.sh (CI checks they match it).
foreach(size 16 32 48 64 128 256 512)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/hicolor/${size}x${size}/apps/${DG_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The metainfo's screenshots must be web addresses: those of docs/screenshots/ where the project publishes them.
set(DG_SCREENSHOTS_URL "https://driftgarage.example.org/screenshots" CACHE STRING
    "Web folder that holds docs/screenshots/*.png, for the AppStream metainfo")
configure_file(${CMAKE_CURRENT_LIST_DIR}/${DG_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${DG_APP_ID}.metainfo.xml
               @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/driftgarage.6.in ${CMAKE_BINARY_DIR}/dist/driftgarage.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${DG_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Manual pages are installed gzipped (gzip -9n: no name or time inside, so the package is reproducible).
find_program(DG_GZIP gzip REQUIRED)
execute_process(COMMAND ${DG_GZIP} -9nf -k ${CMAKE_BINARY_DIR}/dist/driftgarage.6 COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/dist/driftgarage.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package. Depends: the shared libraries the program links, found by dpkg-shlibdeps, plus what it
# loads at run time without linking: the GL and EGL drivers (through epoxy) and the GUI font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME driftgarage)
set(CPACK_PACKAGE_VENDOR "The driftgarage developers")
set(CPACK_PACKAGE_CONTACT "The driftgarage developers <driftgarage@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A 3D driving game: two cars, three handling modes, an open road map
with ramps and walls, and a garage where the coins buy paints, rims,
spoilers and a number plate.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY driftgarage)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)
