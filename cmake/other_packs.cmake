# Every other pack under packs/: its description checked now, its installer
# built by a sub-build of its own (the installer only) into build/bin beside
# this build's, so every pack is built and the tests can install them side
# by side.
if(NOT WIN32)
  return()
endif()
# The title a configured description gives, leaving this build's PACK_*
# values alone.
function(pack_title_of file out)
  include(${file})
  set(${out} "${PACK_TITLE}" PARENT_SCOPE)
endfunction()

option(PACK_OTHER_BUILDS "Build the installers of the other packs under packs/ too" ON)

set(PACK_INSTALLERS "${CMAKE_BINARY_DIR}/bin/${PACK_TITLE}Setup.exe")
set(PACK_DESCRIPTIONS ${PACK_DIR})
set(PACK_OTHER_TARGETS)
if(PACK_OTHER_BUILDS)
  file(GLOB descriptions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packs/*/pack.ini)
  foreach(ini ${descriptions})
    get_filename_component(dir ${ini} DIRECTORY)
    get_filename_component(name ${dir} NAME)
    if(dir STREQUAL PACK_DIR)
      continue()
    endif()
    set(checked ${CMAKE_BINARY_DIR}/packs/${name})
    execute_process(COMMAND ${Python3_EXECUTABLE} ${PACK_TOOL} configure ${dir} ${checked}
      RESULT_VARIABLE status ERROR_VARIABLE faults)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "The pack description packs/${name} cannot be built:\n${faults}")
    endif()
    pack_title_of(${checked}/pack.cmake title)
    string(REGEX REPLACE "[^A-Za-z0-9_.+-]" "_" target "${title}Setup")
    installer_build(pack_${name} ${dir} "${title}Setup.exe")
    list(APPEND PACK_INSTALLERS "${CMAKE_BINARY_DIR}/bin/${title}Setup.exe")
    list(APPEND PACK_DESCRIPTIONS ${dir})
    list(APPEND PACK_OTHER_TARGETS pack_${name})
  endforeach()
endif()

# The packs' identities and installers for the tests that install them all.
execute_process(COMMAND ${Python3_EXECUTABLE} ${PACK_TOOL} table ${PACK_GEN_DIR}/packs_under_test.h
  ${CMAKE_BINARY_DIR}/bin ${PACK_DESCRIPTIONS} RESULT_VARIABLE status ERROR_VARIABLE faults)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${faults}")
endif()
target_include_directories(velmorine_test_support PUBLIC ${PACK_GEN_DIR})
foreach(test_src ${E2E_TESTS} ${WINE_TESTS})
  get_filename_component(name ${test_src} NAME_WE)
  get_filename_component(dir ${test_src} DIRECTORY)
  get_filename_component(kind ${dir} NAME)
  target_compile_definitions(${kind}_${name} PRIVATE PACKCHECK_EXE_PATH="Z:$<TARGET_FILE:packcheck>")
  add_dependencies(${kind}_${name} packcheck ${PACK_OTHER_TARGETS})
endforeach()

# Every installer the build makes passes packcheck, both builds of it.
set(wine_paths)
foreach(exe ${PACK_INSTALLERS})
  list(APPEND wine_paths "Z:${exe}")
endforeach()
add_test(NAME packcheck.installers COMMAND packcheck ${wine_paths})
set_tests_properties(packcheck.installers PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 300)
add_test(NAME host.packcheck_installers COMMAND ${CMAKE_BINARY_DIR}/host/packcheck ${PACK_INSTALLERS})

# Every installer the build makes is at most 400 KiB.
add_test(NAME size.installers COMMAND ${CMAKE_COMMAND} -DLIMIT=409600 "-DINSTALLERS=${PACK_INSTALLERS}"
  -P ${CMAKE_SOURCE_DIR}/tests/size/installer_size_test.cmake)
