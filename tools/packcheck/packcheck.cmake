# packcheck: a pack file checked as the game reads it. Natively for pack
# authors and CI, and as a 32-bit Windows console program for players.
# Included, not a subdirectory: the host build's test list is read from
# the Windows build's directory.
set(PACKCHECK_DIR ${CMAKE_SOURCE_DIR}/tools/packcheck)
set(PACKCHECK_CORE_SOURCES ${PACKCHECK_DIR}/signature_table.cpp ${PACKCHECK_DIR}/pack_file.cpp)
add_library(packcheck_core STATIC ${PACKCHECK_CORE_SOURCES})
target_include_directories(packcheck_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(packcheck_core PUBLIC pe_format kit_system)

if(WIN32)
  add_executable(packcheck ${PACKCHECK_DIR}/main.cpp ${PACKCHECK_DIR}/installed_win.cpp)
  target_link_libraries(packcheck packcheck_core advapi32 wintrust)
  target_link_options(packcheck PRIVATE -s)
else()
  # The kit's Linux tools are built plain: the sanitizers' instrumentation
  # writes the source folder into a program, and two builds in two folders
  # must give the same bytes. Hardened as Debian builds its programs. The
  # tests run the same code under the sanitizers (the *_core libraries).
  set(KIT_PLAIN_COMPILE_OPTIONS -fno-sanitize=all -O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
  set(KIT_PLAIN_LINK_OPTIONS -fno-sanitize=all -Wl,-z,relro -Wl,-z,now)
  add_executable(packcheck ${PACKCHECK_DIR}/main.cpp ${PACKCHECK_DIR}/installed_host.cpp ${PACKCHECK_CORE_SOURCES}
    ${PE_FORMAT_SOURCES} ${KIT_SYSTEM_SOURCES})
  target_include_directories(packcheck PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(packcheck PRIVATE ${KIT_PLAIN_COMPILE_OPTIONS})
  target_link_options(packcheck PRIVATE ${KIT_PLAIN_LINK_OPTIONS})
  target_link_libraries(host_packcheck_test packcheck_core)
  target_compile_definitions(host_packcheck_test PRIVATE PACKCHECK_PATH="$<TARGET_FILE:packcheck>")
  add_dependencies(host_packcheck_test packcheck)
endif()
target_compile_definitions(packcheck PRIVATE KIT_VERSION="${PROJECT_VERSION}")
