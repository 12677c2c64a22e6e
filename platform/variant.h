// A variant value and its text. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

// A variant value: unassigned, null, integer, real, Boolean or string.
class Variant {
 public:
  struct NullValue {};

  Variant() = default;  // unassigned
  Variant(NullValue) : value_(NullValue{}) {}
  Variant(int32_t v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(bool v) : value_(v) {}
  Variant(std::string v) : value_(std::move(v)) {}
  Variant(const char* v) : value_(std::string(v ? v : "")) {}

  static Variant Null() { return Variant(NullValue{}); }

  friend std::string VarToStr(const Variant& v);

 private:
  std::variant<std::monostate, NullValue, int32_t, double, bool, std::string> value_;
};

// The variant's text; unassigned and null give an empty text.
std::string VarToStr(const Variant& v);
