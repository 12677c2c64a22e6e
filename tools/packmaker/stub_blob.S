// The setup program's bytes, taken whole into packmaker (PACKMAKER_STUB is
// its path, quoted).
#ifdef _WIN32
  .section .rdata,"dr"
#else
  .section .rodata
#endif
  .globl packmaker_stub_begin
  .globl packmaker_stub_end
  .balign 16
packmaker_stub_begin:
  .incbin PACKMAKER_STUB
packmaker_stub_end:
#ifndef _WIN32
  .section .note.GNU-stack,"",@progbits
#endif
