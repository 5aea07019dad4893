# The Windows build's third-party libraries. zlib comes from Debian's mingw-w64 package; minizip
# and libpng have none, so they are built here from Debian's sources of the versions the Linux
# build links, as is the tests' header-only cpp-httplib (scripts/windows-sources.sh fetches them
# into MC_DEBIAN_SOURCES). They get the target names the Linux build finds, so the rooms' build
# files stay the same for both.
set(MC_DEBIAN_SOURCES "${CMAKE_BINARY_DIR}/debian-src" CACHE PATH "Debian's sources of minizip, libpng and cpp-httplib")
file(GLOB MC_MINIZIP_DIR LIST_DIRECTORIES true "${MC_DEBIAN_SOURCES}/minizip-*")
file(GLOB MC_LIBPNG_DIR LIST_DIRECTORIES true "${MC_DEBIAN_SOURCES}/libpng1.6-*")
file(GLOB MC_HTTPLIB_DIR LIST_DIRECTORIES true "${MC_DEBIAN_SOURCES}/cpp-httplib-*")
if(NOT MC_MINIZIP_DIR OR NOT MC_LIBPNG_DIR OR NOT MC_HTTPLIB_DIR)
  message(FATAL_ERROR "No minizip, libpng or cpp-httplib sources in ${MC_DEBIAN_SOURCES}: run scripts/windows-sources.sh "
                      "${MC_DEBIAN_SOURCES}")
endif()

find_package(ZLIB REQUIRED)

# The headers as the code includes them: <minizip/unzip.h>, <png.h>.
set(MC_THIRD_PARTY_INCLUDE "${CMAKE_BINARY_DIR}/third-party/include")
file(MAKE_DIRECTORY "${MC_THIRD_PARTY_INCLUDE}/minizip")
foreach(header unzip.h zip.h ioapi.h iowin32.h)
  configure_file("${MC_MINIZIP_DIR}/${header}" "${MC_THIRD_PARTY_INCLUDE}/minizip/${header}" COPYONLY)
endforeach()
configure_file("${MC_LIBPNG_DIR}/scripts/pnglibconf.h.prebuilt" "${MC_THIRD_PARTY_INCLUDE}/pnglibconf.h" COPYONLY)
foreach(header png.h pngconf.h)
  configure_file("${MC_LIBPNG_DIR}/${header}" "${MC_THIRD_PARTY_INCLUDE}/${header}" COPYONLY)
endforeach()

add_library(mc_minizip STATIC "${MC_MINIZIP_DIR}/unzip.c" "${MC_MINIZIP_DIR}/zip.c" "${MC_MINIZIP_DIR}/ioapi.c"
  "${MC_MINIZIP_DIR}/iowin32.c")
target_include_directories(mc_minizip SYSTEM PUBLIC "${MC_THIRD_PARTY_INCLUDE}" PRIVATE "${MC_MINIZIP_DIR}")
target_link_libraries(mc_minizip PUBLIC ZLIB::ZLIB)
target_compile_options(mc_minizip PRIVATE -w)
add_library(PkgConfig::MINIZIP ALIAS mc_minizip)

add_library(mc_png STATIC)
foreach(part png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite
        pngwtran pngwutil)
  target_sources(mc_png PRIVATE "${MC_LIBPNG_DIR}/${part}.c")
endforeach()
target_include_directories(mc_png SYSTEM PUBLIC "${MC_THIRD_PARTY_INCLUDE}")
target_link_libraries(mc_png PUBLIC ZLIB::ZLIB)
target_compile_options(mc_png PRIVATE -w)
add_library(PNG::PNG ALIAS mc_png)

# cpp-httplib for the tests' local servers: header-only, plain HTTP over the system's sockets.
configure_file("${MC_HTTPLIB_DIR}/httplib.h" "${MC_THIRD_PARTY_INCLUDE}/httplib.h" COPYONLY)
add_library(mc_httplib INTERFACE)
target_include_directories(mc_httplib SYSTEM INTERFACE "${MC_THIRD_PARTY_INCLUDE}")
target_link_libraries(mc_httplib INTERFACE ws2_32)
target_compile_definitions(mc_httplib INTERFACE _WIN32_WINNT=0x0A00)

# GoogleTest from Debian's source package of it, built with the program's compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# Its own build defines the GTest:: names the tests link.
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
