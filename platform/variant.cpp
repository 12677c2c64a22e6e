/*
 * Picks the text form by visiting whichever alternative the variant holds.
 */
#include "platform/variant.h"

#include "platform/strings.h"

std::string VarToStr(const Variant& v) {
  struct ToText {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(Variant::NullValue) const { return ""; }
    std::string operator()(int32_t i) const { return IntToStr(i); }
    // Uses the locale's decimal separator, so 1.5 may become "1,5".
    std::string operator()(double d) const { return FloatToStr(d); }
    // Without this overload true would promote to an integer and print "1".
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(ToText{}, v.value_);
}
