# Native build of the Win32-free code and its tests, under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set(SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-g -O1 -Wall -Wextra -Werror ${SANITIZE})
add_link_options(${SANITIZE})

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Warnings are errors in our code, not in googletest's.
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)

foreach(layer ${LAYERS})
  velmorine_layer(${layer} ${${layer}_PORTABLE} ${${layer}_HOST})
endforeach()
# The portable part of every layer, for the host tests.
add_library(velmorine_portable INTERFACE)
foreach(layer ${LAYERS})
  target_link_libraries(velmorine_portable INTERFACE velmorine_${layer})
endforeach()
target_include_directories(velmorine_portable INTERFACE ${TESTS_INCLUDE_ROOT})

file(GLOB HOST_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*_test.cpp)
foreach(test_src ${HOST_TESTS})
  get_filename_component(name ${test_src} NAME_WE)
  add_executable(host_${name} ${test_src})
  # The kit's file formats (tools/pe), which the test helpers lay files out with.
  target_link_libraries(host_${name} velmorine_portable pe_format gtest_main)
  target_compile_definitions(host_${name} PRIVATE VELMORINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME host.${name} COMMAND host_${name})
  set_tests_properties(host.${name} PROPERTIES TIMEOUT 120
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endforeach()
