# packmaker: a pack's installer from its description and picture, put into
# the setup program. Natively for the build and Linux authors, and as a
# static Windows console program that carries the setup program inside
# itself. Included, like packcheck's, so the host build's tests join the
# Windows build's list.
set(PACKMAKER_DIR ${CMAKE_SOURCE_DIR}/tools/packmaker)
enable_language(ASM)
set(PACKMAKER_CORE_SOURCES
  ${PACKMAKER_DIR}/description.cpp ${PACKMAKER_DIR}/text_codes.cpp ${PACKMAKER_DIR}/picture.cpp
  ${PACKMAKER_DIR}/stb_image_impl.cpp ${PACKMAKER_DIR}/version_info.cpp
  ${PACKMAKER_DIR}/pe_image.cpp ${PACKMAKER_DIR}/installer.cpp ${PACKMAKER_DIR}/files.cpp
  ${PACKMAKER_DIR}/pack_inputs.cpp ${PACKMAKER_DIR}/preview.cpp ${PACKMAKER_DIR}/template.cpp
  ${PACKMAKER_DIR}/rgb_picture.cpp ${PACKMAKER_DIR}/label_font.cpp ${PACKMAKER_DIR}/stb_image_write_impl.cpp)
add_library(packmaker_core STATIC ${PACKMAKER_CORE_SOURCES})
target_include_directories(packmaker_core PUBLIC ${CMAKE_SOURCE_DIR})
# Debian's stb headers, seen through a root of their own: the Windows
# compiler must not see the rest of /usr/include.
find_path(STB_INCLUDE_DIR stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(STB_ROOT ${CMAKE_BINARY_DIR}/include-roots/stb)
if(NOT EXISTS ${STB_ROOT}/stb)
  file(MAKE_DIRECTORY ${STB_ROOT})
  file(CREATE_LINK ${STB_INCLUDE_DIR}/stb ${STB_ROOT}/stb SYMBOLIC)
endif()
target_include_directories(packmaker_core SYSTEM PRIVATE ${STB_ROOT})
# The preview draws from what the installer's window paints from.
target_link_libraries(packmaker_core PUBLIC pe_format kit_system velmorine_identity velmorine_ui_portable)
# stb's code is not ours: its warnings are not ours to fix, and its locals
# start zeroed so a palette index past the palette reads no garbage.
set_source_files_properties(${PACKMAKER_DIR}/stb_image_impl.cpp ${PACKMAKER_DIR}/stb_image_write_impl.cpp PROPERTIES
  COMPILE_OPTIONS "-w;-fno-sanitize=all;-ftrivial-auto-var-init=zero")

if(WIN32)
  add_executable(packmaker ${PACKMAKER_DIR}/main.cpp ${PACKMAKER_DIR}/stub_blob.cpp)
  target_link_libraries(packmaker packmaker_core)
else()
  # The packmaker Linux authors run is built plain and hardened, as
  # packcheck is (packcheck.cmake says why). The tests run the same code
  # under the sanitizers (packmaker_core).
  add_executable(packmaker ${PACKMAKER_DIR}/main.cpp ${PACKMAKER_DIR}/stub_blob.cpp ${PACKMAKER_CORE_SOURCES}
    ${PE_FORMAT_SOURCES} ${KIT_SYSTEM_SOURCES} ${identity_PORTABLE} ${ui_PORTABLE})
  target_include_directories(packmaker PRIVATE ${CMAKE_SOURCE_DIR})
  target_include_directories(packmaker SYSTEM PRIVATE ${STB_ROOT})
  target_compile_options(packmaker PRIVATE ${KIT_PLAIN_COMPILE_OPTIONS})
  target_link_options(packmaker PRIVATE ${KIT_PLAIN_LINK_OPTIONS})
endif()
target_compile_definitions(packmaker PRIVATE KIT_VERSION="${PROJECT_VERSION}")
# The setup program packmaker carries, when this build is given one.
if(PACKMAKER_STUB_FILE)
  target_sources(packmaker PRIVATE ${PACKMAKER_DIR}/stub_blob.S)
  set_source_files_properties(${PACKMAKER_DIR}/stub_blob.S PROPERTIES OBJECT_DEPENDS ${PACKMAKER_STUB_FILE})
  target_compile_definitions(packmaker PRIVATE "PACKMAKER_STUB=\"${PACKMAKER_STUB_FILE}\"")
endif()
if(WIN32)
  target_link_options(packmaker PRIVATE -s)
else()
  target_compile_definitions(host_packmaker_test PRIVATE PACKMAKER_PATH="$<TARGET_FILE:packmaker>")
  add_dependencies(host_packmaker_test packmaker)
  # Pairs of packmakers run at once for a while, beside the rest.
  set_tests_properties(host.packmaker_test PROPERTIES TIMEOUT 300)
  target_include_directories(host_packmaker_preview_test SYSTEM PRIVATE ${STB_ROOT})
  target_compile_definitions(host_packmaker_preview_test PRIVATE PACKMAKER_PATH="$<TARGET_FILE:packmaker>")
  add_dependencies(host_packmaker_preview_test packmaker)
  foreach(test host_packmaker_test host_packmaker_preview_test host_sheet_template_test)
    target_link_libraries(${test} packmaker_core)
    if(PACKMAKER_STUB_FILE)
      target_compile_definitions(${test} PRIVATE PACKMAKER_STUB_FILE="${PACKMAKER_STUB_FILE}")
    endif()
  endforeach()
endif()
