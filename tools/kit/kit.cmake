# What the kit's tools share at the system's edge: names and text (wide on
# Windows), and files read and written by those names. Both packmaker and
# packcheck link it; neither includes the other's files.
set(KIT_DIR ${CMAKE_SOURCE_DIR}/tools/kit)
set(KIT_SYSTEM_SOURCES ${KIT_DIR}/system_text.cpp ${KIT_DIR}/system_files.cpp)
add_library(kit_system STATIC ${KIT_SYSTEM_SOURCES})
target_include_directories(kit_system PUBLIC ${CMAKE_SOURCE_DIR})
if(WIN32)
  # CommandLineToArgvW
  target_link_libraries(kit_system PUBLIC shell32)
endif()
