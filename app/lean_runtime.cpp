// Every user keeps this executable's bytes as the pack file, so its size
// matters: these replacements keep library code out that the installer does
// not need. The standard library's default terminate handler links a whole
// demangler, and its throw helpers link the old string implementation behind
// the standard exception classes. The errors they report are the same, as
// exceptions of our own class.
#include <windows.h>

#include <unwind.h>

#include <cstdlib>
#include <new>

#include "platform/exceptions.h"

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_alloc(); }
void __throw_length_error(const char* what) { throw Exception(what); }
void __throw_logic_error(const char* what) { throw Exception(what); }
void __throw_out_of_range(const char* what) { throw Exception(what); }
void __throw_out_of_range_fmt(const char* what, ...) { throw Exception(what); }
void __throw_invalid_argument(const char* what) { throw Exception(what); }
void __throw_bad_function_call() { throw Exception("bad function call"); }
}  // namespace std

// The runtime keeps its exception state (the exceptions caught and not yet
// finished, the count of those in flight) per thread, in emulated
// thread-local storage. The installer throws on one thread only, its
// window thread, so one plain record serves, and no emulated thread-local
// storage is linked. Its layout is the one the C++ ABI gives it.
namespace __cxxabiv1 {
struct __cxa_eh_globals {
  void* caught_exceptions;
  unsigned int uncaught_exceptions;
};
namespace {
__cxa_eh_globals eh_globals;
}  // namespace
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept { return &eh_globals; }
extern "C" __cxa_eh_globals* __cxa_get_globals_fast() noexcept { return &eh_globals; }
}  // namespace __cxxabiv1

// The C runtime's start-up applies pseudo relocations, which the linker
// makes for data a library exports that the code reaches without an import
// pointer. This image has none: --disable-auto-import makes such a reference
// a link error. So there is nothing to apply, and no relocator is linked.
extern "C" void _pei386_runtime_relocator() {}

// The C runtime's report of a math function's domain or range error goes to
// the standard error stream, which a window program has none of; nor is a
// handler of ours for such errors handed to the system's library.
extern "C" int _matherr(struct _exception*) { return 0; }
extern "C" void __mingw_setusermatherr(int (*)(struct _exception*)) {}

// The C runtime's last-chance filter for a crash looks for a handler of
// ours for the signal it stands for; the program installs none, so it only
// passes the crash on to the filter that was there before.
extern "C" {
LPTOP_LEVEL_EXCEPTION_FILTER __mingw_oldexcpt_handler = nullptr;
LONG WINAPI _gnu_exception_handler(EXCEPTION_POINTERS* exception) {
  return __mingw_oldexcpt_handler ? __mingw_oldexcpt_handler(exception) : EXCEPTION_CONTINUE_SEARCH;
}
}  // extern "C"

// Link-time optimisation gives some functions that only run destructors on
// the way out the C language's personality routine instead of the C++ one.
// The C++ one reads their tables the same way, so it stands in for the C
// one, which is then not linked.
extern "C" _Unwind_Reason_Code __gxx_personality_v0(int, _Unwind_Action, _Unwind_Exception_Class, _Unwind_Exception*,
                                                    _Unwind_Context*) noexcept;
extern "C" __attribute__((used)) _Unwind_Reason_Code __gcc_personality_v0(int version, _Unwind_Action actions,
                                                                         _Unwind_Exception_Class exception_class,
                                                                         _Unwind_Exception* exception,
                                                                         _Unwind_Context* context) noexcept {
  return __gxx_personality_v0(version, actions, exception_class, exception, context);
}
