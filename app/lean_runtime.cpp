// Every user keeps this executable's bytes as the pack file, so its size
// matters. The standard library's default terminate handler links a whole
// demangler, and its throw helpers link the old string implementation behind
// the standard exception classes; these replacements keep both out. The
// errors they report are the same, as exceptions of our own class.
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
