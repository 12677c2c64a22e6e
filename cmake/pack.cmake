# The pack this build makes an installer for: a description packs/<name>/
# pack.ini, checked at configure time by tools/pack/pack.py, which also
# writes the identity header, the version resource's texts and the manifest
# into build/pack. A build step draws or converts the card sheet.
set(PACK packs/velmorine CACHE STRING "The pack description (a directory holding pack.ini) to build the installer for")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(PACK_TOOL ${CMAKE_SOURCE_DIR}/tools/pack/pack.py)

if(WIN32)
  get_filename_component(PACK_DIR ${PACK} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  set(PACK_GEN_DIR ${CMAKE_BINARY_DIR}/pack)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PACK_TOOL} configure ${PACK_DIR} ${PACK_GEN_DIR}
    RESULT_VARIABLE status ERROR_VARIABLE faults)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The pack description ${PACK} cannot be built:\n${faults}")
  endif()
  include(${PACK_GEN_DIR}/pack.cmake)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PACK_DIR}/pack.ini ${PACK_SHEET_FILE})

  # The installer's target is named after the title where CMake allows it
  # (VelmorineSetup); the file is always <Title>Setup.exe.
  string(REGEX REPLACE "[^A-Za-z0-9_.+-]" "_" PACK_TARGET "${PACK_TITLE}Setup")
  string(REPLACE ";" "$<SEMICOLON>" PACK_EXE_NAME "${PACK_TITLE}Setup.exe")

  file(GLOB PACK_TOOL_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pack/*.py ${CMAKE_SOURCE_DIR}/tools/art/*.py)
  add_custom_command(OUTPUT ${PACK_GEN_DIR}/pack.dib
    COMMAND ${Python3_EXECUTABLE} ${PACK_TOOL} sheet ${PACK_DIR} ${PACK_GEN_DIR}/pack.dib
    DEPENDS ${PACK_DIR}/pack.ini ${PACK_SHEET_FILE} ${PACK_TOOL_SCRIPTS}
    COMMENT "Card sheet of ${PACK}")
  add_custom_target(pack_sheet DEPENDS ${PACK_GEN_DIR}/pack.dib)
else()
  add_test(NAME host.pack_tool_test COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/host/pack_tool_test.py)
  set_tests_properties(host.pack_tool_test PROPERTIES TIMEOUT 600)
endif()
