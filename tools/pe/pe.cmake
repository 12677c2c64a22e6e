# pe_format: the executable's structures, the resource tree, the card
# sheet's format and the game's reading of a pack, shared by packmaker,
# packcheck and their tests. Portable: built for Windows and natively.
set(PE_FORMAT_DIR ${CMAKE_SOURCE_DIR}/tools/pe)
set(PE_FORMAT_SOURCES ${PE_FORMAT_DIR}/text_format.cpp ${PE_FORMAT_DIR}/pe_headers.cpp
  ${PE_FORMAT_DIR}/pe_data_file.cpp ${PE_FORMAT_DIR}/resource_tree.cpp ${PE_FORMAT_DIR}/pack_image.cpp)
add_library(pe_format STATIC ${PE_FORMAT_SOURCES})
target_include_directories(pe_format PUBLIC ${CMAKE_SOURCE_DIR})
