# Every player keeps the installer's bytes as the pack file, so it is built
# for size: with the win32 thread model, whose runtime links no thread
# library, and optimised across files at link time. The tests need the
# posix thread model, so each installer is made by a build of its own
# (INSTALLER_ONLY) that builds only that, straight into this build's bin/.
include(ExternalProject)

# The build of the installer EXE for the pack description PACK_DIR, as the
# target TARGET.
function(installer_build target pack_dir exe)
  get_filename_component(name ${pack_dir} NAME)
  set(launchers)
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER)
      list(APPEND launchers -DCMAKE_${lang}_COMPILER_LAUNCHER=${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
  ExternalProject_Add(${target}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/installers/${name}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686-win32.cmake
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DPACK=${pack_dir} -DINSTALLER_ONLY=ON
               -DINSTALLER_OUTPUT_DIR=${CMAKE_BINARY_DIR}/bin ${launchers}
    BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/bin/${exe}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()
