// packcheck against the system's loader: some two thousand copies of the
// real installer, each with one field of its headers, section table or
// resource tree changed (or the file cut), are read both by packcheck and
// the way the game reads them (LoadLibraryEx as a data file, FindResource,
// the resource's bytes as a card sheet, LoadImage). Every copy where the
// two disagree fails, with the field named.
//
// The loader runs in a child process: a copy that crashes it, or stops it
// for longer than kCopyLimitMs (the emulated Wine can freeze on a fault),
// counts as one the game cannot read, and the child starts again after it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tools/packcheck/pack_image.h"
#include "tools/packcheck/pe_data_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kFromVariable[] = "PACKCHECK_ORACLE_FROM";
constexpr char kOutVariable[] = "PACKCHECK_ORACLE_OUT";
constexpr uint32_t kSheetRead = 40 + 1024 + 640 * 384;

void Put16(Bytes& d, uint64_t at, uint32_t v) {
  if (at + 2 <= d.size()) {
    d[at] = static_cast<uint8_t>(v);
    d[at + 1] = static_cast<uint8_t>(v >> 8);
  }
}
void Put32(Bytes& d, uint64_t at, uint32_t v) {
  Put16(d, at, v & 0xFFFF);
  Put16(d, at + 2, v >> 16);
}
uint32_t Get32(const Bytes& d, uint64_t at) { return pe::Bytes(d.data(), d.size()).U32(at); }
uint16_t Get16(const Bytes& d, uint64_t at) { return pe::Bytes(d.data(), d.size()).U16(at); }

std::string Hex(uint64_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
  return text;
}

struct Mutant {
  std::string field;  // what was changed, and to what
  std::function<void(Bytes&)> change;
};

// The installer's layout, found once in the good copy.
struct Layout {
  uint64_t nt = 0, optional = 0, sections = 0, resource_entry = 0, root = 0;
  uint32_t section_count = 0, resource_address = 0;
  uint64_t names = 0, pack_entry = 0, pack_name = 0, languages = 0, data_entry = 0, sheet = 0;
  std::vector<uint64_t> directories;  // every directory on PACK's way, and the root's
  std::vector<uint64_t> entries;      // every entry of those directories
  std::vector<uint64_t> name_strings;  // every bitmap's name
};

Layout Find(const Bytes& b) {
  Layout l;
  pe::DataFile file(b.data(), b.size());
  EXPECT_EQ(file.ReadHeaders(), "");
  const pe::Headers& h = file.Header();
  l.nt = h.nt;
  l.optional = h.nt + 24;
  l.sections = h.section_table;
  l.section_count = h.section_count;
  l.resource_entry = h.directories + 16;
  uint32_t size = 0;
  file.Directory(pe::kResourceDirectory, &l.resource_address, &size);
  file.DirectoryOffset(l.resource_address, &l.root);
  const pe::ResourceTree tree(file.File(), l.root);
  pe::ResourceTree::Entry e;
  tree.FindId(0, 2, true, &e);
  l.names = l.root + e.Offset();
  tree.FindName(e.Offset(), "PACK", true, &e);
  l.languages = l.root + e.Offset();
  tree.FindId(e.Offset(), 0, false, &e);
  l.data_entry = l.root + e.Offset();
  file.AddressToOffset(Get32(b, l.data_entry), &l.sheet);
  for (uint64_t dir : {l.root, l.names, l.languages}) {
    l.directories.push_back(dir);
    const uint32_t count = Get16(b, dir + 12) + Get16(b, dir + 14);
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t entry = dir + 16 + 8ull * i;
      l.entries.push_back(entry);
      if (dir == l.names) {
        const uint64_t text = l.root + (Get32(b, entry) & 0x7FFFFFFFu);
        l.name_strings.push_back(text);
        if (Get16(b, text) == 4 && Get16(b, text + 2) == 'P' && Get16(b, text + 8) == 'K') {
          l.pack_entry = entry;
          l.pack_name = text;
        }
      }
    }
  }
  return l;
}

// Copies with one field class changed at a time, then seeded random bytes in
// the headers and the resource tree up to `total`.
std::vector<Mutant> MakeMutants(const Bytes& b, const Layout& l, size_t total) {
  std::vector<Mutant> m;
  auto set32 = [&](const std::string& name, uint64_t at, uint32_t v) {
    m.push_back({name + " = " + Hex(v), [at, v](Bytes& d) { Put32(d, at, v); }});
  };
  auto set16 = [&](const std::string& name, uint64_t at, uint32_t v) {
    m.push_back({name + " = " + Hex(v), [at, v](Bytes& d) { Put16(d, at, v); }});
  };
  auto around32 = [&](const std::string& name, uint64_t at, std::vector<uint32_t> extra) {
    const uint32_t v = Get32(b, at);
    for (uint32_t w : {0u, 1u, v - 1, v + 1, v - 4, v + 4, v - 0x200, v + 0x200, v - 0x1000, v + 0x1000, v * 2, v / 2,
                       0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
      extra.push_back(w);
    std::sort(extra.begin(), extra.end());
    extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    for (uint32_t w : extra)
      if (w != v) set32(name, at, w);
  };
  const uint32_t size = static_cast<uint32_t>(b.size());

  around32("e_lfanew", 0x3C, {0x3C, 0x40, size - 2, size});
  for (uint32_t v : {0u, 0x8664u, 0x1C4u, 0xAA64u, 0xFFFFu}) set16("Machine", l.nt + 4, v);
  for (uint32_t v = 0; v < l.section_count + 12; ++v)
    if (v != l.section_count) set16("NumberOfSections", l.nt + 6, v);
  for (uint32_t v : {0x40u, 0x80u, 0xFFu, 0x100u, 0x1000u, 0xFFFFu}) set16("NumberOfSections", l.nt + 6, v);
  for (uint32_t v : {0u, 96u, 112u, 216u, 220u, 228u, 232u, 240u, 264u, 0x400u, 0xFFFFu})
    set16("SizeOfOptionalHeader", l.nt + 20, v);
  for (uint32_t v : {0u, 0x107u, 0x10Cu, 0x20Bu}) set16("Magic", l.optional, v);
  around32("SizeOfHeaders", l.optional + 60,
           {l.resource_address, l.resource_address + 1, l.resource_address - 1, size - 1, size, size + 1,
            size + 0x1000, static_cast<uint32_t>(l.root), static_cast<uint32_t>(l.root + 1)});
  for (uint32_t v : {0u, 1u, 2u, 3u, 4u, 15u, 17u, 0x100u, 0xFFFFFFFFu}) set32("NumberOfRvaAndSizes", l.optional + 92, v);
  around32("resource directory address", l.resource_entry, {static_cast<uint32_t>(l.root), Get32(b, l.data_entry)});
  for (uint32_t v : {0u, 1u, 2u, 8u, 15u, 16u, 17u, 24u, 0x100u, 0xFFFFFFFFu})
    set32("resource directory size", l.resource_entry + 4, v);

  for (uint32_t i = 0; i < l.section_count; ++i) {
    const uint64_t s = l.sections + 40ull * i;
    const std::string name = "section " + std::to_string(i) + " ";
    const uint32_t va = Get32(b, s + 12);
    // Stretched over the resources, and moved onto them.
    const uint32_t to_resources = l.resource_address > va ? l.resource_address - va : 0;
    around32(name + "VirtualSize", s + 8, {to_resources + 0x10, to_resources + 0x40000});
    around32(name + "VirtualAddress", s + 12, {l.resource_address, l.resource_address - 0x1000, l.resource_address + 0x10});
    around32(name + "SizeOfRawData", s + 16, {to_resources + 0x10, to_resources + 0x40000, to_resources});
    around32(name + "PointerToRawData", s + 20, {static_cast<uint32_t>(l.root), size, size - 0x200});
  }

  for (uint64_t dir : l.directories) {
    const std::string name = dir == l.root ? "root" : dir == l.names ? "bitmaps' names" : "PACK's languages";
    for (int field = 0; field < 2; ++field) {
      const uint64_t at = dir + 12 + 2 * field;
      const uint32_t v = Get16(b, at);
      for (uint32_t w : {0u, v - 1, v + 1, v + 2, v + 3, v + 5, v + 8, v + 40, v + 300, 0x7FFFu, 0xFFFFu})
        if (w != v && w <= 0xFFFF)
          set16(name + (field ? " NumberOfIdEntries" : " NumberOfNamedEntries"), at, w);
    }
  }
  for (uint64_t entry : l.entries) {
    const std::string name = "entry at " + Hex(entry - l.root) + " ";
    const uint32_t id = Get32(b, entry), target = Get32(b, entry + 4);
    std::vector<uint32_t> names = {0u, id + 1, id - 1, id ^ 0x80000000u, 0x409u, 0x419u, 0x80000000u | size,
                                   0x80000000u | static_cast<uint32_t>(l.pack_name - l.root)};
    if (!l.name_strings.empty())
      names.push_back(0x80000000u | static_cast<uint32_t>(l.name_strings.front() - l.root));
    for (uint32_t w : names)
      if (w != id) set32(name + "Name", entry, w);
    for (uint32_t w : {target ^ 0x80000000u, target + 8, target - 8, target & 0x80000000u, 0x7FFFFFF0u, 0xFFFFFFF0u})
      if (w != target) set32(name + "OffsetToData", entry + 4, w);
  }
  // Entries swapped: the order the loader's search depends on.
  for (uint64_t dir : l.directories) {
    const uint32_t count = Get16(b, dir + 12) + Get16(b, dir + 14);
    for (uint32_t i = 0; i + 1 < count; ++i) {
      const uint64_t a = dir + 16 + 8ull * i;
      m.push_back({"entries " + Hex(a - l.root) + " and the next swapped", [a](Bytes& d) {
                     for (int k = 0; k < 8; ++k) std::swap(d[a + k], d[a + 8 + k]);
                   }});
    }
  }
  for (uint64_t text : l.name_strings) {
    const std::string name = "name at " + Hex(text - l.root) + " ";
    const uint32_t length = Get16(b, text);
    for (uint32_t w : {0u, 1u, length - 1, length + 1, length + 2, 0x7FFFu, 0xFFFFu})
      if (w != length) set16(name + "Length", text, w);
    for (uint32_t i = 0; i < length && i < 4; ++i)
      for (uint32_t c : {0u, 'a' + 0u, 'Z' + 0u, '_' + 0u, '[' + 0u, '~' + 0u, 0x100u, 0xC0u,
                         Get16(b, text + 2 + 2 * i) ^ 0x20u})
        set16(name + "char " + std::to_string(i), text + 2 + 2 * i, c);
  }
  for (uint64_t at : {l.data_entry}) {
    around32("PACK data OffsetToData", at, {l.resource_address});
    around32("PACK data Size", at + 4, {39, 40, 246838 - 14, 246838 - 15});
  }
  for (uint32_t cut : {1u, 13u, 14u, 15u, 100u, 0x200u, 0x1000u, 0x1088u, 0x1200u, 0x2000u, size / 2, size - 0x400,
                       size - 64, size - 63})
    if (cut < size)
      m.push_back({"file cut by " + std::to_string(cut) + " bytes", [cut](Bytes& d) { d.resize(d.size() - cut); }});
  const uint64_t sheet_end = l.sheet + Get32(b, l.data_entry + 4);
  for (uint64_t end : {sheet_end, sheet_end - 13, sheet_end - 14, sheet_end - 15, sheet_end - 0x1000, l.sheet + 20})
    m.push_back({"file cut at " + Hex(end), [end](Bytes& d) { d.resize(std::min<uint64_t>(d.size(), end)); }});
  for (int field : {4, 8, 14, 32})
    set32("sheet header field " + std::to_string(field), l.sheet + field, field == 14 ? 0x00010018u : 7);

  // Random bytes where the loader looks: the headers and the tree.
  uint32_t seed = 19;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const uint64_t tree_end = l.pack_name + 10;
  while (m.size() < total) {
    const bool header = next() % 3 == 0;
    const uint64_t at = header ? next() % (l.sections + 40ull * l.section_count) : l.root + next() % (tree_end - l.root);
    const uint8_t value = static_cast<uint8_t>(next());
    m.push_back({"byte " + Hex(at) + " = " + Hex(value), [at, value](Bytes& d) { d[at] = value; }});
  }
  return m;
}

// Whether the game reads the card sheet from the file, and if not, why.
std::string LoaderFault(const std::string& path) {
  const HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return "LoadLibraryEx refuses it";
  struct Free {
    HMODULE m;
    ~Free() { FreeLibrary(m); }
  } free_module{module};
  const HRSRC found = FindResourceA(module, "PACK", MAKEINTRESOURCEA(2));
  if (!found) return "FindResource finds no PACK";
  const HGLOBAL loaded = LoadResource(module, found);
  const uint8_t* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return "LoadResource gives no bytes";
  const DWORD size = SizeofResource(module, found);
  if (IsBadReadPtr(bytes, std::min<DWORD>(size, kSheetRead))) return "the resource's bytes cannot be read";
  const std::string sheet = CheckCardSheet(bytes, size);
  if (!sheet.empty()) return "the card sheet: " + sheet;
  const HBITMAP bitmap =
      static_cast<HBITMAP>(LoadImageA(module, "PACK", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return "LoadImage fails";
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  DeleteObject(bitmap);
  if (info.bmWidth != 639 || info.bmHeight != 384 || info.bmBitsPixel != 8)
    return "LoadImage gives a bitmap of another shape";
  return "";
}

Bytes Installer() {
  const std::string text = ReadWholeFile(VELMORINE_EXE_PATH);
  return Bytes(text.begin(), text.end());
}

constexpr size_t kMutants = 2200;
// The emulated Wine can freeze the whole child on a fault in the loader,
// so the parent watches its progress: no copy done in this long, and the
// copy it was on counts as one the loader cannot read.
constexpr DWORD kCopyLimitMs = 15000;
constexpr DWORD kStartLimitMs = 240000;

size_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// Runs the child until it ends or stops making progress; false when it had
// to be stopped.
bool RunChild(const std::string& results) {
  char self[MAX_PATH];
  if (!GetModuleFileNameA(nullptr, self, MAX_PATH)) return false;
  std::string command = std::string("\"") + self + "\" --gtest_filter=PackcheckLoader.Child";
  // Its output goes nowhere: without standard handles it would wait for a
  // console of its own.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  const TFileHandle nowhere(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                        OPEN_EXISTING, 0, nullptr));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = nowhere.Get();
  startup.hStdError = nowhere.Get();
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(self, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info))
    return false;
  CloseHandle(info.hThread);
  size_t size = FileSize(results);
  DWORD still = 0;
  bool ended = true;
  // Until the child notes its start, minutes on a busy machine.
  DWORD limit = kStartLimitMs;
  while (WaitForSingleObject(info.hProcess, 500) == WAIT_TIMEOUT) {
    const size_t now = FileSize(results);
    if (now != size) {
      size = now;
      still = 0;
      limit = kCopyLimitMs;
    } else if ((still += 500) >= limit) {
      TerminateProcess(info.hProcess, 3);
      WaitForSingleObject(info.hProcess, 10000);
      ended = false;
      break;
    }
  }
  CloseHandle(info.hProcess);
  return ended;
}

// The child: the loader's verdict on every copy from PACKCHECK_ORACLE_FROM
// on, one line each, written out before the next copy starts.
TEST(PackcheckLoader, Child) {
  char from_text[32] = "", out_path[MAX_PATH] = "";
  if (!GetEnvironmentVariableA(kFromVariable, from_text, sizeof from_text) ||
      !GetEnvironmentVariableA(kOutVariable, out_path, sizeof out_path))
    GTEST_SKIP() << "run by PackcheckLoader.AgreesOnEveryMutant";
  const Bytes base = Installer();
  const Layout layout = Find(base);
  const std::vector<Mutant> mutants = MakeMutants(base, layout, kMutants);
  ScratchDir dir;
  const std::string file = dir / "mutant.zpk";
  std::FILE* out = std::fopen(out_path, "ab");
  ASSERT_NE(out, nullptr);
  // Started: from here on the parent allows each copy kCopyLimitMs.
  std::fprintf(out, "started\n");
  std::fflush(out);
  for (size_t i = std::strtoul(from_text, nullptr, 10); i < mutants.size(); ++i) {
    Bytes copy = base;
    mutants[i].change(copy);
    ASSERT_TRUE(WriteWholeFile(file, std::string(copy.begin(), copy.end())));
    const std::string fault = LoaderFault(file);
    std::fprintf(out, "%zu %s\n", i, fault.empty() ? "ok" : fault.c_str());
    std::fflush(out);
  }
  std::fclose(out);
}

TEST(PackcheckLoader, AgreesOnEveryMutant) {
  const Bytes base = Installer();
  ASSERT_GT(base.size(), 100000u);
  ASSERT_EQ(CheckPackImage(base.data(), base.size()), "");
  const Layout layout = Find(base);
  ASSERT_NE(layout.pack_entry, 0u) << "no PACK among the installer's bitmaps";
  const std::vector<Mutant> mutants = MakeMutants(base, layout, kMutants);
  ASSERT_EQ(mutants.size(), kMutants);

  // The loader's verdicts, from a child started again after each crash.
  ScratchDir dir;
  const std::string results = dir / "loader.txt";
  std::map<size_t, std::string> loader;
  size_t from = 0, crashes = 0;
  while (from < mutants.size()) {
    SetEnvironmentVariableA(kFromVariable, std::to_string(from).c_str());
    SetEnvironmentVariableA(kOutVariable, results.c_str());
    const bool ended = RunChild(results);
    const std::string text = ReadWholeFile(results);
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      if (end == std::string::npos) break;
      const std::string line = text.substr(start, end - start);
      const size_t space = line.find(' ');
      if (!line.empty() && line[0] >= '0' && line[0] <= '9' && space != std::string::npos)
        loader[std::strtoul(line.c_str(), nullptr, 10)] = line.substr(space + 1);
      start = end + 1;
    }
    size_t done = from;
    while (loader.count(done)) ++done;
    if (done >= mutants.size()) break;
    loader[done++] = ended ? "the loader crashes" : "the loader hangs";
    ASSERT_LT(++crashes, 200u) << "the loader's child crashed or hung too often";
    from = done;
  }
  SetEnvironmentVariableA(kFromVariable, nullptr);

  size_t agreed_ok = 0, agreed_bad = 0;
  for (size_t i = 0; i < mutants.size(); ++i) {
    Bytes copy = base;
    mutants[i].change(copy);
    const std::string fault = CheckPackImage(copy.data(), copy.size());
    const std::string& verdict = loader[i];
    const bool loader_ok = verdict == "ok";
    if (loader_ok == fault.empty()) {
      ++(loader_ok ? agreed_ok : agreed_bad);
      continue;
    }
    ADD_FAILURE() << "copy " << i << ", " << mutants[i].field << ": packcheck says "
                  << (fault.empty() ? "ok" : fault) << "; the loader: " << (loader_ok ? "reads it" : verdict);
  }
  std::printf("%zu copies: %zu read by both, %zu refused by both, %zu crashes or hangs of the loader\n", mutants.size(),
              agreed_ok, agreed_bad, crashes);
}

}  // namespace
