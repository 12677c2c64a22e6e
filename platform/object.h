// A small object model: class references with a parent chain, objects that
// know their class, components with a name, and a variant value.
// Only the messages module's tagged arguments use it today; it stays here
// because it is the runtime's own model, under TStringList and VarToStr,
// not something of the messages.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

// A class reference: its name and the class it derives from.
struct TClass {
  const char* Name;
  const TClass* Parent;  // nullptr for the root class
  bool InheritsFrom(const TClass* ancestor) const;
};

class TObject {
 public:
  static constexpr TClass ClassInfo{"TObject", nullptr};

  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;

  // Every derived class overrides this with its own ClassInfo.
  virtual const TClass* ClassType() const { return &ClassInfo; }
  std::string ClassName() const { return ClassType()->Name; }
  // True for the object's own class and every class it derives from.
  bool InheritsFrom(const TClass* ancestor) const { return ClassType()->InheritsFrom(ancestor); }
};

class TComponent : public TObject {
 public:
  static constexpr TClass ClassInfo{"TComponent", &TObject::ClassInfo};
  const TClass* ClassType() const override { return &ClassInfo; }

  std::string Name;
};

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
  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsNull() const { return std::holds_alternative<NullValue>(value_); }

  friend std::string VarToStr(const Variant& v);

 private:
  std::variant<std::monostate, NullValue, int32_t, double, bool, std::string> value_;
};

// The variant's text; unassigned and null give an empty text.
std::string VarToStr(const Variant& v);
