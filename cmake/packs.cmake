# Every pack under packs/ made into its installer by one packmaker run on
# the setup program: build/packs/<name>/installer.exe for the tests, and the
# same bytes as build/bin/<Title>Setup.exe for players. The title is
# packmaker's to read: nothing here splits or quotes it. A
# Sheet=generated:<style> is drawn by the art generator first, as the
# resource itself: the build's packs keep the generator's bytes.
set(PACKMAKER ${CMAKE_BINARY_DIR}/host/packmaker)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB ART_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/*.py)
file(GLOB descriptions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packs/*/pack.ini)
set(PACK_INSTALLERS)
set(PACK_TARGETS)
foreach(ini ${descriptions})
  get_filename_component(dir ${ini} DIRECTORY)
  get_filename_component(name ${dir} NAME)
  set(out ${CMAKE_BINARY_DIR}/packs/${name})
  set(sheet_args)
  set(sheet_depends)
  file(STRINGS ${ini} generated REGEX "^[ \t]*[Ss][Hh][Ee][Ee][Tt][ \t]*=[ \t]*generated:[a-z0-9_-]+")
  if(generated)
    string(REGEX REPLACE ".*generated:([a-z0-9_-]+).*" "\\1" style "${generated}")
    add_custom_command(OUTPUT ${out}/art.dib
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/art/make_cards.py --style ${style} --out ${out}/art.dib
      DEPENDS ${ART_SCRIPTS} ${ini}
      COMMENT "Card sheet of packs/${name} (art style ${style})")
    set(sheet_args --sheet ${out}/art.dib)
    set(sheet_depends ${out}/art.dib)
  endif()
  file(GLOB pack_files CONFIGURE_DEPENDS ${dir}/*)
  add_custom_command(OUTPUT ${out}/installer.exe ${out}/sheet.dib
    COMMAND ${PACKMAKER} ${dir} --stub ${SETUP_STUB} ${sheet_args} -o ${out}/installer.exe --sheet-out ${out}/sheet.dib
    COMMAND ${PACKMAKER} ${dir} --stub ${SETUP_STUB} ${sheet_args} -d ${CMAKE_BINARY_DIR}/bin
    DEPENDS ${pack_files} ${sheet_depends} ${SETUP_STUB} ${PACKMAKER} setup_stub host_build
    COMMENT "Installer of packs/${name}")
  add_custom_target(pack_${name} ALL DEPENDS ${out}/installer.exe)
  # What the installer's window will show, as packmaker previews it: at the
  # window's design size (the default) and at the preview test's other size.
  add_test(NAME packmaker.preview.${name}.design
    COMMAND ${PACKMAKER} --preview ${out}/preview-design.png ${sheet_args} ${dir})
  add_test(NAME packmaker.preview.${name}.other
    COMMAND ${PACKMAKER} --preview ${out}/preview-other.png --size 1000x700 ${sheet_args} ${dir})
  set_tests_properties(packmaker.preview.${name}.design packmaker.preview.${name}.other PROPERTIES
    FIXTURES_SETUP previews TIMEOUT 120)
  list(APPEND PACK_INSTALLERS ${out}/installer.exe)
  list(APPEND PACK_TARGETS pack_${name})
endforeach()
add_custom_target(installers DEPENDS ${PACK_TARGETS})

# A third pack made as an author makes one, by a test before the tests that
# install it.
set(THIRD_PACK_DIR ${CMAKE_BINARY_DIR}/packs/third-pack-test)
add_test(NAME packmaker.third_pack COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/packs/third_pack.py
  ${PACKMAKER} ${SETUP_STUB} ${THIRD_PACK_DIR})
set_tests_properties(packmaker.third_pack PROPERTIES FIXTURES_SETUP third_pack TIMEOUT 300)

# The install under the Japanese locale (cmake/windows.cmake), of a pack
# whose titles are both Latin: a Cyrillic title has no spelling in
# Shift-JIS, so a Japanese system's registry cannot hold it.
set(LATIN_PACK ${CMAKE_BINARY_DIR}/packs/latin-titles-test/installer.exe)
get_filename_component(latin_pack_dir ${LATIN_PACK} DIRECTORY)
add_custom_command(OUTPUT ${LATIN_PACK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${latin_pack_dir}
  COMMAND ${PACKMAKER} ${CMAKE_SOURCE_DIR}/tests/packs/latin_titles --stub ${SETUP_STUB}
    --sheet ${CMAKE_BINARY_DIR}/packs/velmorine/art.dib -o ${LATIN_PACK}
  DEPENDS ${CMAKE_SOURCE_DIR}/tests/packs/latin_titles/pack.ini ${SETUP_STUB} ${PACKMAKER} setup_stub host_build
    pack_velmorine
  COMMENT "Installer of the pack with Latin titles")
add_custom_target(pack_latin_titles_test ALL DEPENDS ${LATIN_PACK})
add_test(NAME e2e.install_e2e_test.japanese COMMAND e2e_install_e2e_test)
set_tests_properties(e2e.install_e2e_test.japanese PROPERTIES
  ENVIRONMENT "LOCPATH=${TEST_LOCALES};LC_ALL=ja_JP.UTF-8;ZPK_TEST_CODE_PAGE=932;GTEST_FILTER=Japanese*;WINE_RUN_TRY_LIMIT=540;ZPK_INSTALLER_UNDER_TEST=Z:${LATIN_PACK}"
  FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT ${WINE_TEST_TIMEOUT})

# The packs' installers for the tests that install them all, the default
# pack's first; each test reads the identity from the installer itself.
set(lines "// Made by cmake/packs.cmake: every pack's installer, the default pack's first.\n#pragma once\n\n")
string(APPEND lines "constexpr const char* kInstallersUnderTest[] = {\n")
string(APPEND lines "    \"Z:${CMAKE_BINARY_DIR}/packs/${DEFAULT_PACK}/installer.exe\",\n")
foreach(exe ${PACK_INSTALLERS})
  if(NOT exe STREQUAL "${CMAKE_BINARY_DIR}/packs/${DEFAULT_PACK}/installer.exe")
    string(APPEND lines "    \"Z:${exe}\",\n")
  endif()
endforeach()
string(APPEND lines "};\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packs/packs_under_test.h CONTENT "${lines}")
target_include_directories(velmorine_test_support PUBLIC ${CMAKE_BINARY_DIR}/packs)
foreach(test_src ${E2E_TESTS} ${WINE_TESTS})
  get_filename_component(name ${test_src} NAME_WE)
  get_filename_component(dir ${test_src} DIRECTORY)
  get_filename_component(kind ${dir} NAME)
  target_compile_definitions(${kind}_${name} PRIVATE PACKCHECK_EXE_PATH="Z:$<TARGET_FILE:packcheck>"
    PACKMAKER_EXE_PATH="Z:$<TARGET_FILE:packmaker>")
  add_dependencies(${kind}_${name} packcheck packmaker installers)
endforeach()
target_compile_definitions(e2e_third_pack_e2e_test PRIVATE THIRD_PACK_DIR="Z:${THIRD_PACK_DIR}")
target_compile_definitions(e2e_identity_e2e_test PRIVATE SETUP_STUB_PATH="Z:${SETUP_STUB}")
set_tests_properties(e2e.third_pack_e2e_test PROPERTIES FIXTURES_REQUIRED "wine;third_pack")
# The previews against the window: decoded with packmaker's PNG reader.
target_link_libraries(e2e_preview_e2e_test packmaker_core)
target_include_directories(e2e_preview_e2e_test SYSTEM PRIVATE ${STB_ROOT})
set_tests_properties(e2e.preview_e2e_test PROPERTIES FIXTURES_REQUIRED "wine;previews")

# The tests that depend on the pack's identity, again for every other pack:
# they read it from the installer the variable names. Install and
# reinstall, with the registry's three values and the installed file read
# through the system's loader; beside the default pack (the side-by-side
# test's own run already puts the first other pack there); packcheck on it
# and on the registry; the resources that name the pack.
set(IDENTITY_TESTS e2e.install_e2e_test e2e.side_by_side_e2e_test e2e.packcheck_e2e_test wine.exe_image_test)
set(first_other TRUE)
foreach(exe ${PACK_INSTALLERS})
  get_filename_component(dir ${exe} DIRECTORY)
  get_filename_component(name ${dir} NAME)
  if(NOT name STREQUAL DEFAULT_PACK)
    foreach(test ${IDENTITY_TESTS})
      if(first_other AND test STREQUAL "e2e.side_by_side_e2e_test")
        continue()
      endif()
      string(REPLACE "." "_" target ${test})
      add_test(NAME ${test}.${name} COMMAND ${target})
      set_tests_properties(${test}.${name} PROPERTIES ENVIRONMENT "ZPK_INSTALLER_UNDER_TEST=Z:${exe}"
        FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT ${WINE_TEST_TIMEOUT})
    endforeach()
    set(first_other FALSE)
  endif()
endforeach()

# Every installer the build makes passes packcheck, both builds of it.
set(wine_paths)
foreach(exe ${PACK_INSTALLERS})
  list(APPEND wine_paths "Z:${exe}")
endforeach()
add_test(NAME packcheck.installers COMMAND packcheck ${wine_paths})
set_tests_properties(packcheck.installers PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 300)
add_test(NAME host.packcheck_installers COMMAND ${CMAKE_BINARY_DIR}/host/packcheck ${PACK_INSTALLERS})

# The default pack's card sheet is the committed one, byte for byte.
add_test(NAME packmaker.velmorine_sheet COMMAND ${CMAKE_COMMAND} -E compare_files
  ${CMAKE_BINARY_DIR}/packs/velmorine/sheet.dib ${CMAKE_SOURCE_DIR}/ui/art/pack.dib)

# Every installer the build makes is at most 400 KiB.
add_test(NAME size.installers COMMAND ${CMAKE_COMMAND} -DLIMIT=409600 "-DINSTALLERS=${PACK_INSTALLERS}"
  -DSIGNED_DIR=${CMAKE_BINARY_DIR}/signed -P ${CMAKE_SOURCE_DIR}/tests/size/installer_size_test.cmake)
