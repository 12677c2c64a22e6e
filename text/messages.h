// Messages composed from tagged arguments: the first is the template, which
// is translated through CommonPage; "|" becomes a line break and each "%"
// takes the text of the next argument; arguments left over go on lines of
// their own at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/object.h"
#include "platform/variant.h"

// A tagged value: a kind code and one word holding the value or a reference
// to it. Arguments made from references point at the caller's storage and
// are only good while it lives (a call's temporaries last for the call).
struct MessageArg {
  uint8_t Kind;
  uintptr_t Value;
};

namespace ArgKind {
constexpr uint8_t Integer = 0;
constexpr uint8_t Boolean = 1;
constexpr uint8_t Char = 2;
constexpr uint8_t Extended = 3;     // reference to a long double
constexpr uint8_t ShortString = 4;  // reference to a length byte and its characters
constexpr uint8_t Pointer = 5;
constexpr uint8_t PChar = 6;  // reference to zero-terminated characters
constexpr uint8_t Object = 7;
constexpr uint8_t Class = 8;
constexpr uint8_t String = 11;  // reference to a std::string
constexpr uint8_t Variant = 13;
}  // namespace ArgKind

MessageArg ArgInt(int32_t v);
MessageArg ArgBool(bool v);
MessageArg ArgChar(char v);
MessageArg ArgExtended(const long double& v);
MessageArg ArgShortString(const unsigned char* counted);
MessageArg ArgPointer(const void* p);
MessageArg ArgPChar(const char* s);
MessageArg ArgObject(const TObject* object);
MessageArg ArgClass(const TClass* cls);
MessageArg ArgStr(const std::string& s);
MessageArg ArgVariant(const Variant& v);

// The text of one argument. Codes it does not convert give "nil" for a zero
// value and " ?" with the code otherwise.
std::string ArgToText(const MessageArg& arg);

// Replaces the first c in s by r; false when s holds no c.
bool ReplaceFirst(char c, std::string& s, const std::string& r);

std::string ComposeMessage(const MessageArg* args, size_t count);
std::string ComposeMessage(std::initializer_list<MessageArg> args);
