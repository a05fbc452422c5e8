# Installation (cmake --install build --prefix P) and the Debian package (cpack -G DEB).
#
# Installed, the program finds its read-only data in P/share/brelplayer/ (beside
# P/bin/brelplayer, one folder up) and writes only into the user's own folders.
include(GNUInstallDirs)

set(BREL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/brelplayer)

install(TARGETS brelplayer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Started by `brelplayer` for everything but the command-line verbs; found from the command's
# folder, and the data from its own folder (../share/brelplayer), as for the command.
install(TARGETS brelplayer-window RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR})

# The read-only data folders, each installed when the source tree has it. Project/ and Publish/
# are the user's own folders and are not installed.
set(BREL_DATA_FOLDERS data/Skins data/lang data/files help)
foreach(folder IN LISTS BREL_DATA_FOLDERS)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
        install(DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} DESTINATION ${BREL_INSTALL_DATADIR})
    endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/docs/skins.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brelplayer)

# Desktop integration: the menu entry, the icon in every size and the .ppl file type.
set(BREL_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${BREL_PACKAGING_DIR}/brelplayer.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BREL_PACKAGING_DIR}/brelplayer-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME brelplayer.xml)
install(FILES ${BREL_PACKAGING_DIR}/icons/brelplayer.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${BREL_PACKAGING_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons FILES_MATCHING PATTERN "*.png")

# The Debian package. Library dependencies (the web engine's helper program included) come from
# dpkg-shlibdeps; the file type and the icon need the desktop's databases.
set(CPACK_PACKAGE_NAME brelplayer)
set(CPACK_PACKAGE_VENDOR "Brellin Durud Ridad Player developers")
set(CPACK_PACKAGE_CONTACT "Brellin Durud Ridad Player developers <brelplayer@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Build a music player for your web pages")
set(CPACK_PACKAGE_DESCRIPTION
    "Collect songs into albums, choose a player design, preview the player live, publish it as a web page with embed code and upload it by FTP, FTPS or SFTP.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
include(CPack)
