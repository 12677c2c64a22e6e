# The installer, its Wine tests and benchmarks, cross-built for 32-bit Windows.
enable_language(RC)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_compile_definitions(NOMINMAX STRICT)
# The installer runs on Windows XP SP3 and later: its code sees only XP's
# API, so a newer function cannot slip in unnoticed. Tests, tools and
# benchmarks never leave this machine and see the newest.
set(INSTALLER_API _WIN32_WINNT=0x0501 WINVER=0x0501)
set(TOOL_API _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# Size first: every user keeps the executable's bytes as the pack file.
add_compile_options(-Os -ffunction-sections -fdata-sections -Wall -Wextra -Werror)
if(INSTALLER_ONLY)
  # The installer's own build (cmake/installer.cmake): optimised across
  # files at link time.
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  # Up to C++17 the library declares its strings' members extern and links
  # its own instantiation of them whole (std::string and std::wstring, 65 KB
  # with their unwind tables); from C++20 on only the members used are made
  # here, and optimised with the rest.
  set(CMAKE_CXX_STANDARD 20)
  # No type information beyond what exceptions need (nothing asks a type at
  # run time); static locals without locks (one thread); the stack aligned
  # as Windows aligns it, and data as the ABI does (not padded to 32 bytes
  # for vector loads it never sees); unwind tables only where an exception
  # can pass.
  set(size_options -fno-rtti -fno-threadsafe-statics -mpreferred-stack-boundary=2 -malign-data=abi
                   -fno-asynchronous-unwind-tables)
  add_compile_options(${size_options})
  add_link_options(${size_options})
  # GCC 12 fails internally in link-time optimisation on the shared bodies
  # that -Os makes of constructors and destructors.
  add_compile_options(-fno-declone-ctor-dtor)
endif()
add_link_options(-static -Wl,--gc-sections -Wl,--nxcompat -Wl,--dynamicbase)

set(SYSTEM_LIBS comctl32 gdi32 user32 kernel32 advapi32 shell32)

foreach(layer ${LAYERS} app)
  velmorine_layer(${layer} ${${layer}_PORTABLE} ${${layer}_WIN})
endforeach()
target_link_libraries(velmorine_platform PUBLIC ${SYSTEM_LIBS})
foreach(layer ${LAYERS} app)
  target_compile_definitions(velmorine_${layer} PRIVATE ${INSTALLER_API})
endforeach()
# Every layer, for the tests and benchmarks.
add_library(velmorine INTERFACE)
foreach(layer ${LAYERS} app)
  target_link_libraries(velmorine INTERFACE velmorine_${layer})
endforeach()

# Probes of the layers' boundaries, built only by their test: each is
# compiled as a source of its layer is, seeing what that layer sees.
foreach(probe below:install above:store through:ui)
  string(REPLACE ":" ";" probe ${probe})
  list(GET probe 0 name)
  list(GET probe 1 layer)
  add_library(layer_probe_include_${name} OBJECT EXCLUDE_FROM_ALL tests/layers/include_${name}.cpp)
  target_link_libraries(layer_probe_include_${name} PRIVATE velmorine_${layer})
  foreach(used ${${layer}_USES})
    target_link_libraries(layer_probe_include_${name} PRIVATE velmorine_${used})
  endforeach()
endforeach()
add_test(NAME build.layers COMMAND ${CMAKE_SOURCE_DIR}/tests/layers/layers_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(build.layers PROPERTIES TIMEOUT 300)

# Pictures, icon, the card sheet and the directory dialog: in the installer
# and in every test exe.
add_library(velmorine_art OBJECT ui/art.rc platform/select_directory.rc)
target_include_directories(velmorine_art PRIVATE ${CMAKE_SOURCE_DIR})
set_source_files_properties(ui/art.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/ui/art/pack.dib;${CMAKE_SOURCE_DIR}/ui/art/frieze_left.bmp;${CMAKE_SOURCE_DIR}/ui/art/frieze_right.bmp;${CMAKE_SOURCE_DIR}/ui/art/velmorine.ico")

if(INSTALLER_ONLY)
  # The one setup program every pack's installer is made from.
  add_executable(setup_stub WIN32 app/main.cpp app/lean_runtime.cpp app/app.rc $<TARGET_OBJECTS:velmorine_art>)
  set_target_properties(setup_stub PROPERTIES OUTPUT_NAME ZorvanelPackSetup)
  if(INSTALLER_OUTPUT_DIR)
    set_target_properties(setup_stub PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${INSTALLER_OUTPUT_DIR})
  endif()
  target_include_directories(setup_stub PRIVATE ${PACK_GEN_DIR})
  target_link_libraries(setup_stub velmorine_app velmorine_identity velmorine_platform)
  target_compile_definitions(setup_stub PRIVATE ${INSTALLER_API})
  # XP's loader refuses an image whose header asks for a newer system. No
  # data is imported without its import pointer (app/lean_runtime.cpp). The
  # code is optimised at link time as one partition: split, each part kept
  # copies of what they shared. The link map shows where the bytes go.
  target_link_options(setup_stub PRIVATE -s -flto-partition=one -Wl,--disable-auto-import
    -Wl,--major-subsystem-version,5,--minor-subsystem-version,1,--major-os-version,5,--minor-os-version,1
    "-Wl,-Map=${CMAKE_BINARY_DIR}/ZorvanelPackSetup.map")
  set_source_files_properties(app/app.rc PROPERTIES OBJECT_DEPENDS "${PACK_GEN_DIR}/setup.manifest")
  return()
endif()
include(cmake/installer.cmake)

# A small helper the run script uses to wait for and close the window.
add_executable(winctl tools/winctl.cpp)
target_compile_definitions(winctl PRIVATE ${TOOL_API})
# The platform layer's headers only (its handle owners); it links none.
target_include_directories(winctl PRIVATE $<TARGET_PROPERTY:velmorine_platform,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_options(winctl PRIVATE -s)

# CTest's runner, tools/wine-run.sh in the test prefix and session.
set(TEST_PREFIX ${CMAKE_BINARY_DIR}/test-prefix)
set(SESSION_DIR ${CMAKE_BINARY_DIR}/wine-session)
# The runner's own limit, retries included, stays below the test's timeout.
set(WINE_TEST_TIMEOUT 600)
math(EXPR WINE_RUN_BUDGET "${WINE_TEST_TIMEOUT} - 60")
configure_file(cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Warnings are errors in our code, not in googletest's.
target_compile_options(gtest PRIVATE -Wno-error)

add_test(NAME wine.session.start COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh start ${TEST_PREFIX} ${SESSION_DIR}
  $<TARGET_FILE:winctl>)
add_test(NAME wine.session.stop COMMAND ${CMAKE_SOURCE_DIR}/tools/wine-session.sh stop ${TEST_PREFIX} ${SESSION_DIR})
set_tests_properties(wine.session.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 1500)
set_tests_properties(wine.session.stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120)

file(GLOB WINE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/*_test.cpp)
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*_test.cpp)
file(GLOB WINE_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*_win.cpp)
# Linked into each test itself, ahead of the import library it stands in for.
set(QUIET_DEBUG_STRING ${CMAKE_SOURCE_DIR}/tests/support/quiet_debug_string_win.cpp)
list(REMOVE_ITEM WINE_TEST_SUPPORT ${QUIET_DEBUG_STRING})
add_library(velmorine_test_support STATIC ${WINE_TEST_SUPPORT})
# The kit's file formats (tools/pe), which the test helpers lay files out with.
target_link_libraries(velmorine_test_support PUBLIC velmorine pe_format gtest)
target_include_directories(velmorine_test_support PUBLIC ${TESTS_INCLUDE_ROOT})
target_compile_definitions(velmorine_test_support PUBLIC ${TOOL_API})

foreach(test_src ${WINE_TESTS} ${E2E_TESTS})
  get_filename_component(name ${test_src} NAME_WE)
  get_filename_component(dir ${test_src} DIRECTORY)
  get_filename_component(kind ${dir} NAME)
  add_executable(${kind}_${name} ${test_src} ${QUIET_DEBUG_STRING} $<TARGET_OBJECTS:velmorine_art>)
  target_link_libraries(${kind}_${name} velmorine_test_support)
  target_compile_definitions(${kind}_${name} PRIVATE
    VELMORINE_BUILD_DIR="Z:${CMAKE_BINARY_DIR}"
    VELMORINE_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")
  add_test(NAME ${kind}.${name} COMMAND ${kind}_${name})
  # One Wine test at a time: they share the registry and one Wine server,
  # which a broken-down run restarts.
  set_tests_properties(${kind}.${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${WINE_TEST_TIMEOUT} RESOURCE_LOCK wine)
endforeach()

target_link_libraries(wine_exe_image_test version)

# The text comparison runs twice: under the C locale, which Wine reads as
# Windows-1252 (accented Latin letters, the sharp s), and under the Russian
# one, Windows-1251 (Cyrillic). Wine takes its code page from the locale;
# the Russian one is made here from Debian's locales package rather than
# installed into the system.
set(TEST_LOCALES ${CMAKE_BINARY_DIR}/locale)
add_custom_command(OUTPUT ${TEST_LOCALES}/ru_RU.UTF-8/LC_CTYPE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TEST_LOCALES}
  COMMAND localedef -i ru_RU -f UTF-8 ${TEST_LOCALES}/ru_RU.UTF-8
  COMMENT "Russian locale for the text comparison test")
add_custom_command(OUTPUT ${TEST_LOCALES}/ja_JP.UTF-8/LC_CTYPE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TEST_LOCALES}
  COMMAND localedef -i ja_JP -f UTF-8 ${TEST_LOCALES}/ja_JP.UTF-8
  COMMENT "Japanese locale for the tests of paths in a code page of two-byte characters")
add_custom_target(test_locales ALL
  DEPENDS ${TEST_LOCALES}/ru_RU.UTF-8/LC_CTYPE ${TEST_LOCALES}/ja_JP.UTF-8/LC_CTYPE)
set_tests_properties(wine.text_compare_test PROPERTIES ENVIRONMENT "LC_ALL=C;ZPK_TEST_CODE_PAGE=1252")
add_test(NAME wine.text_compare_test.cyrillic COMMAND wine_text_compare_test)
set_tests_properties(wine.text_compare_test.cyrillic PROPERTIES
  ENVIRONMENT "LOCPATH=${TEST_LOCALES};LC_ALL=ru_RU.UTF-8;ZPK_TEST_CODE_PAGE=1251"
  FIXTURES_REQUIRED wine TIMEOUT ${WINE_TEST_TIMEOUT} RESOURCE_LOCK wine)

# Paths under the Japanese locale, whose code page (932, Shift-JIS) has
# characters whose second byte equals a backslash: the test suites named
# Japanese* run in a second run of their program, started for that code
# page. In any other run they skip; the first runs leave them out. The
# first window under a new locale was once seen to take minutes under the
# emulator: each run gets the longer limit.
# The install's run is in cmake/packs.cmake, with the pack it installs.
foreach(test wine.directories_test wine.pack_file_test wine.select_directory_test e2e.install_e2e_test)
  string(REPLACE "." "_" program ${test})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "GTEST_FILTER=-Japanese*")
  if(test STREQUAL "e2e.install_e2e_test")
    continue()
  endif()
  add_test(NAME ${test}.japanese COMMAND ${program})
  set_tests_properties(${test}.japanese PROPERTIES
    ENVIRONMENT "LOCPATH=${TEST_LOCALES};LC_ALL=ja_JP.UTF-8;ZPK_TEST_CODE_PAGE=932;GTEST_FILTER=Japanese*;WINE_RUN_TRY_LIMIT=540"
    FIXTURES_REQUIRED wine TIMEOUT ${WINE_TEST_TIMEOUT} RESOURCE_LOCK wine)
endforeach()

# The runner fails a crash or a hang on its first run and retries only a
# broken-down emulator, visibly.
add_executable(crash_fixture tests/runner/crash_fixture_win.cpp)
foreach(mode abort throw fault breakdown hang hang-in-stopped-session hang-after-breakdown hang-after-pass)
  add_test(NAME runner.${mode} COMMAND ${CMAKE_SOURCE_DIR}/tests/runner/runner_test.sh
    ${CMAKE_BINARY_DIR}/wine-run $<TARGET_FILE:crash_fixture> ${mode})
  set_tests_properties(runner.${mode} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine TIMEOUT 300)
endforeach()

# Two small tmpfs drives for the install's failure cases: one fills up, one
# is read-only. Where they cannot be mounted those cases skip.
add_test(NAME e2e.scratch_drives.start
  COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/scratch_drives.sh start ${TEST_PREFIX} ${CMAKE_BINARY_DIR}/scratch-drives)
add_test(NAME e2e.scratch_drives.stop
  COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/scratch_drives.sh stop ${TEST_PREFIX} ${CMAKE_BINARY_DIR}/scratch-drives)
set_tests_properties(e2e.scratch_drives.start PROPERTIES FIXTURES_SETUP scratch_drives FIXTURES_REQUIRED wine
  RESOURCE_LOCK wine TIMEOUT 120)
set_tests_properties(e2e.scratch_drives.stop PROPERTIES FIXTURES_CLEANUP scratch_drives RESOURCE_LOCK wine TIMEOUT 120)
set_tests_properties(e2e.install_failure_e2e_test PROPERTIES FIXTURES_REQUIRED "wine;scratch_drives")
# A child process for every call of two installs: minutes, not seconds.
set_tests_properties(e2e.install_crash_sweep_test PROPERTIES ENVIRONMENT WINE_RUN_TRY_LIMIT=540)
# Three starts of the installer, each at a dpi of its own, in one run.
set_tests_properties(e2e.dpi_e2e_test PROPERTIES ENVIRONMENT WINE_RUN_TRY_LIMIT=540)

file(GLOB BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_win.cpp)
foreach(bench_src ${BENCHES})
  get_filename_component(name ${bench_src} NAME_WE)
  string(REGEX REPLACE "_win$" "" name ${name})
  add_executable(${name} ${bench_src} $<TARGET_OBJECTS:velmorine_art>)
  target_link_libraries(${name} velmorine)
  target_compile_definitions(${name} PRIVATE "VELMORINE_EXE_NAME=\"..\\\\packs\\\\${DEFAULT_PACK}\\\\installer.exe\"")
  add_dependencies(${name} installers)
  target_compile_definitions(${name} PRIVATE ${TOOL_API})
  # A window program a benchmark starts starts as a GUI program would.
  if(name MATCHES "_window$")
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
endforeach()
# The empty window again, with the installer's manifest: a start-up
# baseline with the themed look and nothing of ours. The controls window
# has the same manifest.
add_executable(themed_window WIN32 bench/empty_window_win.cpp)
target_compile_definitions(themed_window PRIVATE THEMED_LOOK ${TOOL_API})
foreach(themed themed_window controls_window)
  target_sources(${themed} PRIVATE bench/themed_window.rc)
  target_include_directories(${themed} PRIVATE ${PACK_GEN_DIR})
  target_link_libraries(${themed} comctl32)
endforeach()
set_source_files_properties(bench/themed_window.rc PROPERTIES OBJECT_DEPENDS "${PACK_GEN_DIR}/setup.manifest")
add_dependencies(startup_bench empty_window themed_window controls_window)

# The Win32-free code, built natively under the sanitizers; its tests join
# this build's CTest run. HOST_BUILD_TARGETS narrows it to what a build of
# the shipped pieces alone needs (packmaker and packcheck).
set(HOST_BUILD_TARGETS "" CACHE STRING "The targets of the native build to build; empty: all")
set(host_build_command)
if(HOST_BUILD_TARGETS)
  set(host_build_command BUILD_COMMAND $(MAKE) ${HOST_BUILD_TARGETS})
endif()
ExternalProject_Add(host_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/host
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Debug -DPACKMAKER_STUB_FILE=${SETUP_STUB}
  ${host_build_command}
  DEPENDS setup_stub
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/host/packmaker ${CMAKE_BINARY_DIR}/host/packcheck
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/host/CTestTestfile.cmake)
