#include "tools/packmaker/stub_blob.h"

#ifdef PACKMAKER_STUB
// Labels of stub_blob.S, spelled the same on every target.
extern const char packmaker_stub_begin[] __asm__("packmaker_stub_begin");
extern const char packmaker_stub_end[] __asm__("packmaker_stub_end");

std::string EmbeddedStub() { return std::string(packmaker_stub_begin, packmaker_stub_end); }
#else
std::string EmbeddedStub() { return ""; }
#endif
