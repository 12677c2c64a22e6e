// gtest reports each failure through OutputDebugStringA as well; under the
// emulated Wine that call can hang the test after its first failure. The
// tests link this no-op in its place.
#include <windows.h>

namespace {
void WINAPI QuietDebugString(LPCSTR) {}
}  // namespace

extern "C" void* imp_ods __asm__("__imp__OutputDebugStringA@4");
void* imp_ods = reinterpret_cast<void*>(&QuietDebugString);
