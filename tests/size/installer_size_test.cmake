# Every player downloads the installer and keeps its bytes as the pack file:
# each installer the build makes is at most LIMIT bytes. The limit holds the
# unsigned installer, the one packmaker makes; the size of its signed copy
# (SIGNED_DIR/<name>/installer.exe, made by the signing tests) is shown
# beside it, as a signature's size is the author's certificate's to decide.
#   cmake -DLIMIT=<bytes> -DINSTALLERS=<file;...> [-DSIGNED_DIR=<folder>] -P installer_size_test.cmake
if(NOT INSTALLERS)
  message(FATAL_ERROR "no installer to check")
endif()
set(too_large)
foreach(exe ${INSTALLERS})
  if(NOT EXISTS ${exe})
    message(FATAL_ERROR "${exe} is missing")
  endif()
  file(SIZE ${exe} size)
  set(signed_text "")
  get_filename_component(dir ${exe} DIRECTORY)
  get_filename_component(name ${dir} NAME)
  if(SIGNED_DIR AND EXISTS ${SIGNED_DIR}/${name}/installer.exe)
    file(SIZE ${SIGNED_DIR}/${name}/installer.exe signed_size)
    math(EXPR signature "${signed_size} - ${size}")
    set(signed_text "; signed: ${signed_size} bytes, ${signature} of them the signature")
  endif()
  message(STATUS "${exe}: ${size} bytes (at most ${LIMIT})${signed_text}")
  if(size GREATER LIMIT)
    list(APPEND too_large "${exe} is ${size} bytes, ${LIMIT} at most")
  endif()
endforeach()
if(too_large)
  list(JOIN too_large "\n" text)
  message(FATAL_ERROR "${text}")
endif()
