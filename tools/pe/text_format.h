// The kit's messages with numbers in them: printf's format, every integer
// widened to 64 bits on its way in, so a format names numbers only as
// %lld (signed), %llu or %llx (unsigned), whatever their type at the call.
#pragma once

#include <string>
#include <type_traits>

namespace pe {

std::string FormatWide(const char* format, ...);

template <typename T>
auto WidenForFormat(T v) {
  if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
    return static_cast<long long>(v);
  else if constexpr (std::is_integral_v<T>)
    return static_cast<unsigned long long>(v);
  else
    return v;  // a C string
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  return FormatWide(format, WidenForFormat(args)...);
}

}  // namespace pe
