# The libraries Veltrix builds on, all from Debian's packages; shared by the
# program's build and the fuzz build.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network SerialPort)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_package(ZLIB REQUIRED)
find_package(Boost REQUIRED COMPONENTS context)
