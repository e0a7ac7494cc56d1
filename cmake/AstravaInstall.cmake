# `cmake --install`: the programs, the install folder's data, and the desktop's view of them
# (menu entries, icons, document types), where the freedesktop conventions put them:
#   <bindir>                               astrava, AstravaSaver, astrava-check
#   <datadir>/astrava                      the install folder: Maps, Audio, Pix, Docs, ScreenShots,
#                                          astrava.sxcfg, and a link "astrava" to the viewer
#   <datadir>/applications                 the menu entries: the viewer, the viewer opening a map
#                                          (hidden; it carries the map type), the screen saver's
#                                          settings, the manual
#   <datadir>/icons/hicolor/<size>/apps    astrava.png in eight sizes, astrava.svg, astrava-saver.png
#   <datadir>/mime/packages/astrava.xml    application/x-astrava-map, -library, -system
set(programs)
foreach(program astrava AstravaSaver astrava-check)
  if(TARGET ${program})
    list(APPEND programs ${program})
  endif()
endforeach()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(install_folder ${CMAKE_INSTALL_DATADIR}/astrava)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${install_folder}
  PATTERN Icons EXCLUDE
  PATTERN Saver EXCLUDE
  PATTERN .gitkeep EXCLUDE)
# The install folder holds the viewer, as every install folder does, through a relative link, so
# the launcher starts it from there and the whole tree can move to another prefix.
file(RELATIVE_PATH viewer_from_install_folder ${CMAKE_INSTALL_FULL_DATADIR}/astrava ${CMAKE_INSTALL_FULL_BINDIR}/astrava)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
file(CREATE_LINK ${viewer_from_install_folder} ${CMAKE_BINARY_DIR}/install-links/astrava SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-links/astrava DESTINATION ${install_folder})

set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/Icons/astrava-${size}.png DESTINATION ${icons}/${size}x${size}/apps RENAME astrava.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/Icons/astrava.svg DESTINATION ${icons}/scalable/apps)
foreach(size 32 48)
  install(FILES ${CMAKE_SOURCE_DIR}/data/Saver/Icon-${size}.png DESTINATION ${icons}/${size}x${size}/apps RENAME astrava-saver.png)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/desktop/astrava-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME astrava.xml)

install(CODE "
  set(ASTRAVA_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
  set(ASTRAVA_STAGE_DIR \"${CMAKE_BINARY_DIR}/install-desktop\")
  set(ASTRAVA_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ASTRAVA_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntries.cmake)
