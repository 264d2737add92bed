# SPDX-License-Identifier: Zlib
# Cross build for 64-bit ARM Linux (the Raspberry Pi's system, handhelds) with Debian's
# g++-aarch64-linux-gnu, against Debian's arm64 libraries (`./run package --arch arm64`
# and the arm64 stage of `./run test` set them up):
#   - installed through multiarch in /usr/lib/aarch64-linux-gnu: every library the
#     programs load, and the -dev packages that install beside their amd64 twins;
#   - unpacked from Debian's .debs into VELTRIX_ARM64_SYSROOT: the -dev packages that
#     cannot (libsdl1.2-dev and libsoil-dev are not Multi-Arch: same, and the SDL add-ons'
#     -dev packages need libsdl1.2-dev of their own architecture), and libsoil1, which
#     keeps its library in /usr/lib and so cannot either.
# The build's own tools and the tests run under qemu-user, which looks in the sysroot
# first for every file an arm64 program opens.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(NOT VELTRIX_ARM64_SYSROOT)
  get_filename_component(VELTRIX_ARM64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/arm64-sysroot ABSOLUTE)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELTRIX_ARM64_SYSROOT)

# The sysroot's headers and libraries are found before the system's; programs are the
# build machine's.
set(CMAKE_FIND_ROOT_PATH ${VELTRIX_ARM64_SYSROOT} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps libraries in the multiarch folder; GNUInstallDirs chooses it only for
# builds that are not cross builds.
set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${VELTRIX_ARM64_SYSROOT})
# dpkg-shlibdeps finds libSOIL.so.1 here, and its dependency in the sysroot's DEBIAN/symbols.
set(VELTRIX_CROSS_SHLIBS_DIRS ${VELTRIX_ARM64_SYSROOT}/usr/lib)
