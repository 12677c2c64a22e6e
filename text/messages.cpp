/*
 * Turns tagged arguments into text and joins them into one message. The Arg functions pack a value
 * or an address into one word beside its kind, and ArgToText unpacks it by that kind.
 * ComposeMessage looks up the first text before anything is filled in, so the dictionary is asked
 * for the template and not for the finished message.
 */
#include "text/messages.h"

#include "platform/strings.h"
#include "text/dictionary.h"

namespace {

MessageArg RefArg(uint8_t kind, const void* p) {
  return MessageArg{kind, reinterpret_cast<uintptr_t>(p)};
}

std::string PointerText(uintptr_t p) {
  if (p == 0) return "nil";
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s(sizeof(uintptr_t) * 2, '0');
  // Fills from the right, one digit per four bits, so leading zeros stay: with 32-bit pointers
  // 0x1A2B gives "00001A2B".
  for (size_t i = s.size(); i-- > 0; p >>= 4) s[i] = kDigits[p & 0xF];
  return s;
}

std::string ObjectText(const TObject* object) {
  if (!object) return "nil";
  std::string s = object->ClassName();
  // The class check makes the downcast valid; an object that is no TComponent gives its class name
  // alone.
  if (object->InheritsFrom(&TComponent::ClassInfo))
    s += "(" + static_cast<const TComponent*>(object)->Name + ")";
  return s;
}

}  // namespace

MessageArg ArgInt(int32_t v) {
  // Going through uint32_t avoids sign extension in a 64-bit word: -1 is held as 0xFFFFFFFF, and
  // ArgToText casts back by the same steps.
  return MessageArg{ArgKind::Integer, static_cast<uintptr_t>(static_cast<uint32_t>(v))};
}
MessageArg ArgBool(bool v) { return MessageArg{ArgKind::Boolean, v ? 1u : 0u}; }
MessageArg ArgChar(char v) {
  return MessageArg{ArgKind::Char, static_cast<unsigned char>(v)};
}
MessageArg ArgExtended(const long double& v) { return RefArg(ArgKind::Extended, &v); }
MessageArg ArgShortString(const unsigned char* counted) {
  return RefArg(ArgKind::ShortString, counted);
}
MessageArg ArgPointer(const void* p) { return RefArg(ArgKind::Pointer, p); }
MessageArg ArgPChar(const char* s) { return RefArg(ArgKind::PChar, s); }
MessageArg ArgObject(const TObject* object) { return RefArg(ArgKind::Object, object); }
MessageArg ArgClass(const TClass* cls) { return RefArg(ArgKind::Class, cls); }
MessageArg ArgStr(const std::string& s) { return RefArg(ArgKind::String, &s); }
MessageArg ArgVariant(const Variant& v) { return RefArg(ArgKind::Variant, &v); }

std::string ArgToText(const MessageArg& arg) {
  const uintptr_t v = arg.Value;
  // A reference that is empty gives what an empty value of its kind would.
  switch (arg.Kind) {
    case ArgKind::Integer:
      return IntToStr(static_cast<int32_t>(static_cast<uint32_t>(v)));
    case ArgKind::Boolean:
      // Only the low byte counts.
      return (v & 0xFF) ? "True" : "False";
    case ArgKind::Char:
      return std::string("\"") + static_cast<char>(v & 0xFF) + "\"";
    case ArgKind::Extended:
      return v ? FloatToStr(*reinterpret_cast<const long double*>(v)) : "nil";
    case ArgKind::ShortString: {
      if (!v) return "";
      auto p = reinterpret_cast<const unsigned char*>(v);
      // The length comes from the first byte, so the text may hold zero bytes and has at most 255
      // characters.
      return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
    }
    case ArgKind::Pointer:
      return PointerText(v);
    case ArgKind::PChar:
      return v ? std::string(reinterpret_cast<const char*>(v)) : "";
    case ArgKind::Object:
      return ObjectText(reinterpret_cast<const TObject*>(v));
    case ArgKind::Class:
      return v ? reinterpret_cast<const TClass*>(v)->Name : "nil";
    case ArgKind::String:
      return v ? *reinterpret_cast<const std::string*>(v) : "";
    case ArgKind::Variant:
      return v ? VarToStr(*reinterpret_cast<const Variant*>(v)) : "";
    default:
      return v ? " ?" + IntToStr(arg.Kind) : "nil";
  }
}

bool ReplaceFirst(char c, std::string& s, const std::string& r) {
  size_t p = s.find(c);
  if (p == std::string::npos) return false;
  s.replace(p, 1, r);
  return true;
}

std::string ComposeMessage(const MessageArg* args, size_t count) {
  if (!args || count == 0) return "";
  std::string result = ArgToText(args[0]);
  if (CommonPage) result = CommonPage->Translate(result);

  // One pass gives the same as replacing the first "|" until none is left,
  // since a line break holds none.
  std::string broken;
  // This runs before any argument is put in, so a "|" inside an argument's text stays as it is.
  for (char c : result) {
    if (c == '|')
      broken += "\r\n";
    else
      broken += c;
  }
  result = broken;

  // Each search starts again at the front, so a "%" that an argument brought
  // in takes the next argument.
  size_t k = 1;
  while (k < count && ReplaceFirst('%', result, ArgToText(args[k]))) ++k;
  // Here k is the first argument that found no "%". With the template "a %" and the arguments x
  // and y, the result is "a x", a line break and "y".
  for (; k < count; ++k) result += "\r\n" + ArgToText(args[k]);
  return result;
}

std::string ComposeMessage(std::initializer_list<MessageArg> args) {
  return ComposeMessage(args.begin(), args.size());
}
