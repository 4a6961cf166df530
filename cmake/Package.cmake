# Installing: the program in bin/, on the user's PATH; its data, menu entry,
# icon and device rules come from data/. CPack makes a Debian package of it:
#   cpack --config build-program/CPackConfig.cmake -B build-program/package
# (build-program/ is scripts/start.sh's folder; any configured tree does.)
install(TARGETS veltrix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrix)
set(CPACK_PACKAGE_VENDOR Veltrix)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bridge between the Scratch 2 offline editor and educational robots")
set(CPACK_PACKAGE_DESCRIPTION
    "Veltrix answers the Scratch 2 offline editor's HTTP extensions on 127.0.0.1 and turns their block commands into the protocols of educational robots and sensor boards.")
# The package must name a maintainer, with or without an address.
if(VELTRIX_SUPPORT_ADDRESS)
  set(CPACK_PACKAGE_CONTACT "Veltrix <${VELTRIX_SUPPORT_ADDRESS}>")
else()
  set(CPACK_PACKAGE_CONTACT Veltrix)
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# Only a web address is a home page; the shipped page is not one.
if(VELTRIX_PRODUCT_ADDRESS MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELTRIX_PRODUCT_ADDRESS})
endif()
# The libraries it links are found by dpkg-shlibdeps; opening projects, help
# pages and the device manager goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
