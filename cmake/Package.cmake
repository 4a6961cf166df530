# Installing: the program in bin/, on the user's PATH; its data, menu entry,
# icon and device rules come from data/. CPack makes a Debian package of it:
#   cpack --config build/CPackConfig.cmake -B build/package
install(TARGETS veltrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrix)
set(CPACK_PACKAGE_VENDOR Veltrix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bridge between the Scratch 2 offline editor and educational robots")
set(CPACK_PACKAGE_DESCRIPTION
    "Veltrix answers the Scratch 2 offline editor's HTTP extensions on 127.0.0.1 and turns their block commands into the protocols of educational robots and sensor boards.")
set(CPACK_PACKAGE_CONTACT ${VELTRIX_SUPPORT_EMAIL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELTRIX_PRODUCT_URL})
# The libraries it links are found by dpkg-shlibdeps; opening projects, help
# pages and the device manager goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
