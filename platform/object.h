// A small object model: class references with a parent chain, objects that
// know their class, components with a name. The runtime's own model, under
// TStringList and the messages' tagged arguments.
#pragma once

#include <string>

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
