// The thread library that the C++ runtime brings along imports
// GetTickCount64, which Windows XP lacks: the loader would refuse to start
// the installer there. Its import slot is filled here instead, with a
// function that uses the system's own where it has one.
#include <windows.h>

namespace {

ULONGLONG WINAPI TickCount64() {
  using Call = ULONGLONG(WINAPI*)();
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  const auto system = kernel32 ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(kernel32, "GetTickCount64")))
                               : nullptr;
  // Only timeouts of waits are measured with it; XP's 32-bit count wraps
  // after 49 days.
  return system ? system() : GetTickCount();
}

}  // namespace

// The name under which the thread library reaches kernel32's function.
extern "C" ULONGLONG(WINAPI* const GetTickCount64Slot)() __asm__("__imp__GetTickCount64@0");
extern "C" ULONGLONG(WINAPI* const GetTickCount64Slot)() = TickCount64;
