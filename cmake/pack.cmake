# The setup program is built once and belongs to no pack: its manifest and
# version texts carry the placeholder name "Stub", which packmaker replaces
# with a pack's, adding the pack's identity and card sheet
# (tools/packmaker).
set(DEFAULT_PACK velmorine CACHE STRING "The pack under packs/ whose installer the whole test suite runs on")
if(WIN32)
  set(PACK_GEN_DIR ${CMAKE_BINARY_DIR}/stub)
  set(NAME Stub)
  set(TITLE Stub)
  configure_file(${CMAKE_SOURCE_DIR}/app/setup.manifest.in ${PACK_GEN_DIR}/setup.manifest @ONLY)
  set(SETUP_STUB ${PACK_GEN_DIR}/ZorvanelPackSetup.exe)
endif()
