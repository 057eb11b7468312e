# Installation and the Debian package: the program with its desktop entry, AppStream metadata, icon, manual
# page, copyright and changelog; `cpack -G DEB` in the build folder makes tidalscope_<version>_<arch>.deb.
include(GNUInstallDirs)

set(pkgsrc ${PROJECT_SOURCE_DIR}/packaging)
set(pkgbin ${PROJECT_BINARY_DIR}/packaging)
# software centres match the metadata to its desktop entry by this id
set(appid org.tidalscope.tidalscope)

# Debian keeps manual pages and changelogs gzipped at full compression and without a time stamp (-9n),
# so the same sources always give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(gzipped)
foreach(name tidalscope.1 changelog)
  add_custom_command(OUTPUT ${pkgbin}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkgbin}
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${GZIP_PROGRAM} ${pkgsrc}/${name} ${pkgbin}/${name}.gz
    DEPENDS ${pkgsrc}/${name}
    VERBATIM)
  list(APPEND gzipped ${pkgbin}/${name}.gz)
endforeach()
add_custom_target(packaging_gz DEPENDS ${gzipped})
# built with the program, so `cmake --install` works after `cmake --build --target tidalscope` alone
add_dependencies(tidalscope packaging_gz)

install(TARGETS tidalscope RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkgsrc}/${appid}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkgsrc}/${appid}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkgsrc}/tidalscope.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pkgbin}/tidalscope.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkgsrc}/copyright ${pkgbin}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidalscope)
set(CPACK_PACKAGE_VENDOR "The Tidalscope developers")
set(CPACK_PACKAGE_CONTACT "The Tidalscope developers <tidalscope@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer of the potential of two masses in circular orbit")
# the summary above becomes the first line of the package description, this text the rest of it
set(CPACK_PACKAGE_DESCRIPTION "Tidalscope shows the effective potential of two point masses in the frame
that rotates with them (the circular restricted three-body problem). For a
mass fraction between 0.001 and 0.5, set with the arrow keys, it finds the
five Lagrangian points and draws the equipotential contours, or only the
critical contours through L1, L2 and L3, with a panel of coordinates.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# the runtime dependencies come from the libraries the binary links, as dpkg-shlibdeps finds them
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(TIDALSCOPE_TESTS)
  add_subdirectory(checks)
endif()
