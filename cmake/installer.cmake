# Every player keeps the installer's bytes as the pack file, so the setup
# program is built for size: with the win32 thread model, whose runtime
# links no thread library, and optimised across files at link time. The
# tests need the posix thread model, so it is made by a build of its own
# (INSTALLER_ONLY) that builds only that, into build/stub.
include(ExternalProject)

set(launchers)
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER)
    list(APPEND launchers -DCMAKE_${lang}_COMPILER_LAUNCHER=${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()
ExternalProject_Add(setup_stub
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/installers/stub
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686-win32.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DINSTALLER_ONLY=ON
             -DINSTALLER_OUTPUT_DIR=${PACK_GEN_DIR} ${launchers}
  BUILD_BYPRODUCTS ${SETUP_STUB}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
