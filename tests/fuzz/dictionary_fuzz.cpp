// Fuzzes dictionary loading, translation and message composition. The input
// up to its first 0xFF byte is the dictionary file; after it come message
// pieces separated by '\n': the first is the template, each further piece an
// argument whose first byte picks its kind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/profile_parser.h"
#include "tests/common/ini_section_cases.h"
#include "text/dictionary.h"
#include "text/messages.h"
#include "text/text_module.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken: %s\n", what);
  // libFuzzer takes an abort for a crash and keeps the input that led to it, so a broken rule ends
  // the run here.
  std::abort();
}

// Always gives at least one part, even for an empty string, so the caller may read the first piece
// unchecked. Neighbouring separators give empty parts: "a", newline, newline, "b" becomes "a", "",
// "b".
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = s.find(sep, start);
    // With no separator left, end is npos; the oversized count is cut by substr to the rest of the
    // text.
    parts.push_back(s.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Storage the arguments point at; lives for one message.
struct ArgStore {
  std::vector<std::string> strings;
  std::vector<long double> reals;
  std::vector<std::vector<unsigned char>> counted;
  std::vector<Variant> variants;
  std::vector<TComponent> components;
  // Each piece adds at most one element to a vector, so room for n means none ever reallocates.
  // Without it, a later argument could move elements that earlier arguments already point at.
  ArgStore(size_t n) {
    strings.reserve(n);
    reals.reserve(n);
    counted.reserve(n);
    variants.reserve(n);
    components.reserve(n);
  }
};

// Takes at most one word of bytes; those a shorter text lacks stay zero.
uintptr_t WordFrom(const std::string& bytes) {
  uintptr_t v = 0;
  std::memcpy(&v, bytes.data(), bytes.size() < sizeof v ? bytes.size() : sizeof v);
  return v;
}

// The page as reading each listed key on its own gives it, one Values write
// at a time: the value of the key's first line, one pair of quotes dropped.
std::vector<std::string> PageKeyByKey(const std::string& file) {
  const std::vector<std::string> lines = ParseProfileSection(file, "Common");
  TStringList page;
  for (const std::string& line : lines) {
    const size_t eq = line.find('=');
    // Such a line is skipped as a key but still takes part in the search below: after "a", the
    // line "a=1" finds "a" first and gets an empty value.
    if (eq == std::string::npos) continue;  // not listed: it holds no value
    const std::string key = line.substr(0, eq);
    std::string value;
    for (const std::string& first : lines) {
      // The comparison ignores case, so with "a=1" and then "A=2" both keys get the value 1.
      if (!AnsiSameText(first.substr(0, first.find('=')), key)) continue;
      const size_t first_eq = first.find('=');
      if (first_eq != std::string::npos) value = first.substr(first_eq + 1);
      break;
    }
    // The length test keeps a lone quote from counting as both ends. Only a matching outer pair
    // goes: "x" in quotes becomes x, while a text opened by one kind of quote and closed by the
    // other stays whole.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
      value = value.substr(1, value.size() - 2);
    page.SetValues(key, value);
  }
  return Lines(page);
}

MessageArg MakeArg(const std::string& piece, ArgStore& store) {
  if (piece.empty()) return ArgStr(store.strings.emplace_back());
  const uint8_t kind = static_cast<uint8_t>(piece[0]);
  const std::string body = piece.substr(1);
  // The low four bits pick the kind; the high bits are left to vary the object, class and variant
  // cases.
  switch (kind % 16) {
    case ArgKind::Integer: return ArgInt(static_cast<int32_t>(WordFrom(body)));
    case ArgKind::Boolean: return MessageArg{ArgKind::Boolean, WordFrom(body)};
    case ArgKind::Char: return MessageArg{ArgKind::Char, WordFrom(body)};
    case ArgKind::Extended: {
      long double r = 0;
      std::memcpy(&r, body.data(), body.size() < 10 ? body.size() : 10);
      return ArgExtended(store.reals.emplace_back(r));
    }
    case ArgKind::ShortString: {
      std::vector<unsigned char>& c = store.counted.emplace_back(body.begin(), body.end());
      // The cut comes before the count is written, as the count is a single byte: 300 would wrap
      // to 44. The address is taken last because the insert may move the bytes.
      if (c.size() > 255) c.resize(255);
      c.insert(c.begin(), static_cast<unsigned char>(c.size()));
      return ArgShortString(c.data());
    }
    case ArgKind::Pointer: return MessageArg{ArgKind::Pointer, WordFrom(body)};
    case ArgKind::PChar: return ArgPChar(store.strings.emplace_back(body).c_str());
    case ArgKind::Object: {
      TComponent& c = store.components.emplace_back();
      c.Name = body;
      return ArgObject(kind & 0x80 ? nullptr : &c);
    }
    case ArgKind::Class: return ArgClass(kind & 0x80 ? nullptr : &TComponent::ClassInfo);
    case ArgKind::Variant: {
      const Variant choices[] = {Variant(), Variant::Null(), Variant(body),
                                 Variant(static_cast<int32_t>(WordFrom(body))),
                                 Variant(static_cast<double>(WordFrom(body)))};
      // The high four bits pick the variant: 0x70 in them gives 7 % 5 = 2, the string.
      return ArgVariant(store.variants.emplace_back(choices[(kind >> 4) % 5]));
    }
    case ArgKind::String: return ArgStr(store.strings.emplace_back(body));
    // The whole byte goes in as the kind, so values above 15 are tried too.
    default: return MessageArg{kind, WordFrom(body)};  // never read beyond the word
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process number keeps fuzzers running side by side from overwriting each other's file.
  static const std::string path = "/tmp/dictionary_fuzz_" + std::to_string(getpid()) + ".dic";
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\xFF');
  const std::string file = input.substr(0, cut);
  const std::string rest = cut == std::string::npos ? "" : input.substr(cut + 1);

  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the page is loaded from it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
  TextModule module;
  Dictionary->SetDictFileName(path);
  CommonPage->EnsureLoaded();
  std::remove(path.c_str());
  Check(ListHoldsOnlyNamedValues(*CommonPage), "page holds only named, non-empty values");
  Check(Lines(*CommonPage) == PageKeyByKey(file), "page as each key read on its own gives it");
  // The result is dropped: this call only puts the parser through an empty section name.
  ParseProfileSection(file, "");

  const std::vector<std::string> pieces = Split(rest, '\n');
  for (const std::string& p : pieces) {
    std::string prefix, core, suffix;
    SplitAffixes(p, prefix, core, suffix);
    Check(prefix + core + suffix == p, "affixes and core make up the text");
    // A marker that shows whether a miss wrote to the result.
    std::string r = "unset";
    if (!CommonPage->TryTranslate(p, r)) {
      Check(r == "unset", "a miss leaves the result alone");
      Check(CommonPage->Translate(p) == p, "a miss translates to the text");
    }
  }

  // Must outlive the ComposeMessage call, since the arguments point into it.
  ArgStore store(pieces.size());
  std::vector<MessageArg> args;
  args.push_back(ArgStr(pieces[0]));
  for (size_t i = 1; i < pieces.size(); ++i) args.push_back(MakeArg(pieces[i], store));
  std::string message = ComposeMessage(args.data(), args.size());
  Check(message.find('|') == std::string::npos || pieces.size() > 1,
        "a template alone keeps no '|'");
  return 0;
}
