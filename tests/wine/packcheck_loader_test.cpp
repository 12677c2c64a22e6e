// packcheck against the system's loader: a few hundred copies of the real
// installer, each with one field of its headers, section table or resource
// tree changed (or the file cut), are read both by packcheck and the way
// the game reads them (LoadLibraryEx as a data file, FindResource, the
// resource's bytes as a card sheet, LoadImage). Every copy where the two
// disagree fails, with the field named.
//
// The loader runs in a child process, which goes through the copies in
// turn. A copy that crashes it, or stops it for longer than kCopyLimitMs
// (the emulated Wine freezes on a fault, even a caught one), counts as one
// the game cannot read; the next child starts after it, and the copy is
// read once more alone to show the stop was the copy's, not the emulator's.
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
#include "tests/support/packs_under_test_win.h"
#include "tests/support/scratch_dir_win.h"
#include "tests/support/test_child_win.h"
#include "tools/packcheck/pack_image.h"
#include "tools/packcheck/pe_data_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kFromVariable[] = "PACKCHECK_ORACLE_FROM";
constexpr char kToVariable[] = "PACKCHECK_ORACLE_TO";
constexpr char kOutVariable[] = "PACKCHECK_ORACLE_OUT";
constexpr int kRandomBytes = 40;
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
  std::string group;  // the class of field
  std::string field;  // what was changed, and to what
  std::function<void(Bytes&)> change;
  // The loader's reading of the copy runs past the file's end, into
  // whatever memory follows the mapping: its verdict is chance, so only
  // packcheck's refusal counts.
  bool past_the_file = false;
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

// Copies with one field of one class changed at a time: a few values each,
// the ones that matter to a reader (zero, one off, past the file, the top
// bit, all ones), and the moves the loader's own reading depends on: another
// section stretched over the resources, entries out of order, counts that
// lie. Then a few seeded random bytes where the loader looks.
std::vector<Mutant> MakeMutants(const Bytes& b, const Layout& l) {
  std::vector<Mutant> m;
  std::string group;
  auto set32 = [&](const std::string& name, uint64_t at, uint32_t v) {
    if (Get32(b, at) != v) m.push_back({group, name + " = " + Hex(v), [at, v](Bytes& d) { Put32(d, at, v); }});
  };
  auto set16 = [&](const std::string& name, uint64_t at, uint32_t v) {
    if (Get16(b, at) != v && v <= 0xFFFF)
      m.push_back({group, name + " = " + Hex(v), [at, v](Bytes& d) { Put16(d, at, v); }});
  };
  const uint32_t size = static_cast<uint32_t>(b.size());
  const uint32_t root = static_cast<uint32_t>(l.root);

  group = "headers";
  const uint32_t lfanew = Get32(b, 0x3C);
  for (uint32_t v : {0u, 0x40u, lfanew + 4, size - 2, 0xFFFFFFFFu}) set32("e_lfanew", 0x3C, v);
  for (uint32_t v : {0u, 0x8664u}) set16("Machine", l.nt + 4, v);
  for (uint32_t v : {0u, l.section_count - 1, l.section_count + 1, l.section_count + 4, 0x60u, 0xFFFFu})
    set16("NumberOfSections", l.nt + 6, v);
  for (uint32_t v : {0u, 96u, 216u, 232u, 0xFFFFu}) set16("SizeOfOptionalHeader", l.nt + 20, v);
  for (uint32_t v : {0u, 0x20Bu}) set16("Magic", l.optional, v);
  for (uint32_t v : {0u, l.resource_address, l.resource_address + 1, root, root + 1, size - 1, size, size + 1,
                     0xFFFFFFFFu})
    set32("SizeOfHeaders", l.optional + 60, v);
  for (uint32_t v : {0u, 2u, 3u, 17u, 0xFFFFFFFFu}) set32("NumberOfRvaAndSizes", l.optional + 92, v);
  for (uint32_t v : {0u, 1u, l.resource_address - 4, l.resource_address + 4, l.resource_address + 0x1000, root,
                     Get32(b, l.data_entry), 0xFFFFFFFFu})
    set32("resource directory address", l.resource_entry, v);
  for (uint32_t v : {0u, 1u, 15u, 16u, 0xFFFFFFFFu}) set32("resource directory size", l.resource_entry + 4, v);

  group = "section table";
  for (uint32_t i = 0; i < l.section_count; ++i) {
    const uint64_t s = l.sections + 40ull * i;
    const std::string name = "section " + std::to_string(i) + " ";
    const uint32_t va = Get32(b, s + 12), raw = Get32(b, s + 16), pointer = Get32(b, s + 20);
    const bool resources = va == l.resource_address;
    // Stretched over the resources, and moved onto them.
    const uint32_t to_resources = l.resource_address > va ? l.resource_address - va : 0;
    if (resources) {
      for (uint32_t v : {0u, 1u, raw - 0x200, 0xFFFFFFFFu}) set32(name + "VirtualSize", s + 8, v);
      for (uint32_t v : {0u, va - 0x1000, va + 0x10}) set32(name + "VirtualAddress", s + 12, v);
      for (uint32_t v : {0u, raw - 0x200, raw - 0x1000, raw + 0x200, 0xFFFFFFFFu})
        set32(name + "SizeOfRawData", s + 16, v);
      for (uint32_t v : {0u, pointer - 0x200, pointer + 0x200, size, 0xFFFFFFFFu})
        set32(name + "PointerToRawData", s + 20, v);
    } else {
      for (uint32_t v : {0u, to_resources + 0x10, 0xFFFFFFFFu}) set32(name + "VirtualSize", s + 8, v);
      set32(name + "VirtualAddress", s + 12, l.resource_address);
      for (uint32_t v : {0u, to_resources + 0x10, to_resources + 0x40000}) set32(name + "SizeOfRawData", s + 16, v);
      for (uint32_t v : {root, size}) set32(name + "PointerToRawData", s + 20, v);
    }
  }

  group = "directory counts";
  for (uint64_t dir : l.directories) {
    const std::string name = dir == l.root ? "root" : dir == l.names ? "bitmaps' names" : "PACK's languages";
    for (int field = 0; field < 2; ++field) {
      const uint64_t at = dir + 12 + 2 * field;
      const uint32_t v = Get16(b, at), other = Get16(b, dir + 12 + 2 * (1 - field));
      for (uint32_t w : {0u, v - 1, v + 1, v + 8, 0xFFFFu}) {
        const size_t before = m.size();
        set16(name + (field ? " NumberOfIdEntries" : " NumberOfNamedEntries"), at, w);
        // The loader searches the named entries for PACK's name, the id
        // entries (which follow them) for every other step.
        const uint64_t searched = dir == l.names ? (field ? other : w) : w + other;
        if (m.size() > before) m.back().past_the_file = dir + 16 + 8 * searched > size;
      }
    }
  }

  group = "directory entries";
  for (uint64_t entry : l.entries) {
    const std::string name = "entry at " + Hex(entry - l.root) + " ";
    const uint32_t id = Get32(b, entry), target = Get32(b, entry + 4);
    // The entries on PACK's way get the full set, the others a few.
    const uint64_t to = l.root + (target & 0x7FFFFFFFu);
    std::vector<uint32_t> names = {id ^ 0x80000000u, id + 1};
    std::vector<uint32_t> targets = {target ^ 0x80000000u};
    if (to == l.names || to == l.languages || to == l.data_entry) {
      names = {0u, id ^ 0x80000000u, id - 1, 0x409u, 0x80000000u | size, 0x80000000u | root};
      targets = {target ^ 0x80000000u, target + 8, target - 8, 0x7FFFFFF0u, 0xFFFFFFF0u};
    }
    for (uint32_t w : names) set32(name + "Name", entry, w);
    for (uint32_t w : targets) set32(name + "OffsetToData", entry + 4, w);
  }
  // Entries swapped: the order the loader's search depends on. A binary
  // search can still land on an entry moved by one place, so the first and
  // the last change places too: that one no search of a longer directory
  // finds, whatever the resources beside PACK.
  for (uint64_t dir : l.directories) {
    const uint32_t count = Get16(b, dir + 12) + Get16(b, dir + 14);
    const auto swap = [&m, &l](uint64_t a, uint64_t z, const std::string& what) {
      m.push_back({"entry order", "entries " + Hex(a - l.root) + " and " + what + " swapped", [a, z](Bytes& d) {
                     for (int k = 0; k < 8; ++k) std::swap(d[a + k], d[z + k]);
                   }});
    };
    for (uint32_t i = 0; i + 1 < count; ++i) swap(dir + 16 + 8ull * i, dir + 24 + 8ull * i, "the next");
    if (count > 2) swap(dir + 16, dir + 8ull * (count + 1), "the last");
  }

  group = "resource names";
  for (uint64_t text : l.name_strings) {
    const std::string name = "name at " + Hex(text - l.root) + " ";
    const uint32_t length = Get16(b, text);
    const bool pack = text == l.pack_name;
    for (uint32_t w : {0u, length + 1, 0xFFFFu})
      if (pack || w != 0xFFFFu) set16(name + "Length", text, w);
    const uint32_t first = Get16(b, text + 2);
    for (uint32_t c : {first ^ 0x20u, 0x100u})
      set16(name + "char 0", text + 2, c);
    if (pack)
      for (uint32_t i = 1; i < length; ++i)
        for (uint32_t c : {0u, Get16(b, text + 2 + 2 * i) ^ 0x20u})
          set16(name + "char " + std::to_string(i), text + 2 + 2 * i, c);
  }

  group = "PACK's data entry";
  const uint32_t data = Get32(b, l.data_entry), length = Get32(b, l.data_entry + 4);
  for (uint32_t v : {0u, l.resource_address, data - 4, data + 4, data + 0x1000, size, 0xFFFFFFFFu})
    set32("PACK data OffsetToData", l.data_entry, v);
  for (uint32_t v : {0u, 39u, 40u, kSheetRead - 1, kSheetRead, length - 1, length + 1, length + 0x1000, 0xFFFFFFFFu})
    set32("PACK data Size", l.data_entry + 4, v);
  for (int field : {4, 8, 14, 32})
    set32("sheet header field " + std::to_string(field), l.sheet + field, field == 14 ? 0x00010018u : 7);

  group = "file cut";
  for (uint32_t cut : {1u, 0x200u, 0x1000u, size / 2, size - 0x400, size - 64})
    if (cut < size)
      m.push_back({group, "file cut by " + std::to_string(cut) + " bytes",
                   [cut](Bytes& d) { d.resize(d.size() - cut); }});
  const uint64_t sheet_end = l.sheet + length;
  for (uint64_t end : {sheet_end, sheet_end - 14, sheet_end - 15, l.sheet + 20})
    m.push_back({group, "file cut at " + Hex(end), [end](Bytes& d) { d.resize(std::min<uint64_t>(d.size(), end)); }});

  // Random bytes where the loader looks: the headers and the tree.
  group = "random bytes";
  uint32_t seed = 19;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const uint64_t tree_end = l.pack_name + 10;
  for (int i = 0; i < kRandomBytes; ++i) {
    const bool header = next() % 3 == 0;
    const uint64_t at = header ? next() % (l.sections + 40ull * l.section_count) : l.root + next() % (tree_end - l.root);
    const uint8_t value = static_cast<uint8_t>(next());
    m.push_back({group, "byte " + Hex(at) + " = " + Hex(value), [at, value](Bytes& d) { d[at] = value; }});
  }
  return m;
}

// Whether [at, at + n) lies in readable memory, asked of the system rather
// than found by touching it: under the emulated Wine even a fault that is
// caught (IsBadReadPtr's) ends the process.
bool Readable(const uint8_t* at, size_t n) {
  const uint8_t* end = at + n;
  while (at < end) {
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(at, &info, sizeof info) || info.State != MEM_COMMIT ||
        (info.Protect & (PAGE_NOACCESS | PAGE_GUARD)) || !info.Protect)
      return false;
    at = static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize;
  }
  return true;
}

// Whether the game reads the card sheet from the file, and if not, why.
std::string LoaderFault(const std::string& path) {
  const TModuleHandle loaded_module(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!loaded_module) return "LoadLibraryEx refuses it";
  const HMODULE module = loaded_module.Get();
  const HRSRC found = FindResourceA(module, "PACK", MAKEINTRESOURCEA(2));
  if (!found) return "FindResource finds no PACK";
  const HGLOBAL loaded = LoadResource(module, found);
  const uint8_t* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return "LoadResource gives no bytes";
  const DWORD size = SizeofResource(module, found);
  if (!Readable(bytes, std::min<DWORD>(size, kSheetRead))) return "the resource's bytes cannot be read";
  const std::string sheet = CheckCardSheet(bytes, size);
  if (!sheet.empty()) return "the card sheet: " + sheet;
  const TBitmapObject bitmap(
      static_cast<HBITMAP>(LoadImageA(module, "PACK", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!bitmap) return "LoadImage fails";
  BITMAP info{};
  GetObjectA(bitmap.Get(), sizeof info, &info);
  if (info.bmWidth != 639 || info.bmHeight != 384 || info.bmBitsPixel != 8)
    return "LoadImage gives a bitmap of another shape";
  return "";
}

Bytes Installer() {
  const std::string text = ReadWholeFile(InstallerUnderTest());
  return Bytes(text.begin(), text.end());
}

// The emulated Wine can freeze the whole child on a fault in the loader, so
// the parent watches its progress: no copy done in this long, and the copy
// it was on stopped it. A copy takes well under a second when all is well.
constexpr DWORD kCopyLimitMs = 4000;
// A stopped copy is read once more alone, with time to spare, to tell a
// copy that stops the loader from a slow or broken-down emulator.
constexpr DWORD kSecondLimitMs = 60000;
constexpr DWORD kStartLimitMs = 240000;

size_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

// Runs the child on copies [from, to) until it ends or stops making
// progress, a line added to the results for each copy; false when it had
// to be stopped.
bool RunChild(const std::string& results, size_t from, size_t to, DWORD copy_limit) {
  size_t size = FileSize(results);
  const auto progressed = [&] {
    const size_t now = FileSize(results);
    if (now == size) return false;
    size = now;
    return true;
  };
  // Until the child notes its start, minutes on a busy machine.
  const TestChildRun run = RunTestsInChild(
      "PackcheckLoader.Child",
      {{kFromVariable, std::to_string(from)}, {kToVariable, std::to_string(to)}, {kOutVariable, results}},
      kStartLimitMs, progressed, copy_limit);
  return run.started && run.ended;
}

// The loader's verdicts so far, by copy, from the child's lines.
std::map<size_t, std::string> Verdicts(const std::string& results) {
  std::map<size_t, std::string> verdicts;
  const std::string text = ReadWholeFile(results);
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    const size_t space = line.find(' ');
    if (!line.empty() && line[0] >= '0' && line[0] <= '9' && space != std::string::npos)
      verdicts[std::strtoul(line.c_str(), nullptr, 10)] = line.substr(space + 1);
  }
  return verdicts;
}

LONG WINAPI EndQuietly(EXCEPTION_POINTERS* e) {
  TerminateProcess(GetCurrentProcess(), e->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The child: the loader's verdict on copies PACKCHECK_ORACLE_FROM to
// PACKCHECK_ORACLE_TO, one line each, written out before the next starts.
TEST(PackcheckLoader, Child) {
  char from_text[32] = "", to_text[32] = "", out_path[MAX_PATH] = "";
  if (!GetEnvironmentVariableA(kFromVariable, from_text, sizeof from_text) ||
      !GetEnvironmentVariableA(kToVariable, to_text, sizeof to_text) ||
      !GetEnvironmentVariableA(kOutVariable, out_path, sizeof out_path))
    GTEST_SKIP() << "run by PackcheckLoader.AgreesOnEveryMutant";
  // A fault in the loader ends this process at once and quietly: the
  // parent counts it, and Wine's "unhandled" report would read as a crash
  // of the test itself.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(EndQuietly);
  const Bytes base = Installer();
  const Layout layout = Find(base);
  const std::vector<Mutant> mutants = MakeMutants(base, layout);
  ScratchDir dir;
  const std::string file = dir / "mutant.zpk";
  std::FILE* out = std::fopen(out_path, "ab");
  ASSERT_NE(out, nullptr);
  // Started: from here on the parent allows each copy its limit.
  std::fprintf(out, "started\n");
  std::fflush(out);
  const size_t to = std::min<size_t>(std::strtoul(to_text, nullptr, 10), mutants.size());
  for (size_t i = std::strtoul(from_text, nullptr, 10); i < to; ++i) {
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
  const std::vector<Mutant> mutants = MakeMutants(base, layout);

  // The loader's verdicts, from a child started again after each copy that
  // stopped it.
  ScratchDir dir;
  const std::string results = dir / "loader.txt";
  std::map<size_t, std::string> loader;
  std::vector<size_t> stopped;
  size_t from = 0;
  while (from < mutants.size()) {
    const bool ended = RunChild(results, from, mutants.size(), kCopyLimitMs);
    loader.merge(Verdicts(results));
    size_t done = from;
    while (loader.count(done)) ++done;
    if (done >= mutants.size()) break;
    loader[done] = ended ? "the loader crashes" : "the loader hangs";
    stopped.push_back(done);
    ASSERT_LT(stopped.size(), 300u) << "the loader's child stopped too often; last on copy " << done << ", "
                                   << mutants[done].field;
    from = done + 1;
  }
  // Each stop once more, alone and unhurried: a copy that stops the loader
  // stops it again; one that now reads or is refused was the emulator's.
  size_t breakdowns = 0;
  for (size_t i : stopped) {
    const std::string second = dir / ("again" + std::to_string(i) + ".txt");
    const bool ended = RunChild(second, i, i + 1, kSecondLimitMs);
    const std::map<size_t, std::string> again = Verdicts(second);
    if (again.count(i)) {
      std::printf("copy %zu, %s: stopped the loader's child once, then read as \"%s\" alone: not the copy's stop\n",
                  i, mutants[i].field.c_str(), again.at(i).c_str());
      loader[i] = again.at(i);
      ++breakdowns;
    } else {
      std::printf("copy %zu, %s: %s, twice\n", i, mutants[i].field.c_str(),
                  ended ? "the loader crashes" : "the loader hangs");
    }
  }
  EXPECT_LE(breakdowns, stopped.size() / 2) << "most stops were the emulator's, not the copies'";

  struct Tally {
    size_t copies = 0, read = 0, refused = 0, stops = 0, past = 0;
  };
  std::map<std::string, Tally> groups;
  for (size_t i : stopped)
    if (loader[i] == "the loader crashes" || loader[i] == "the loader hangs") ++groups[mutants[i].group].stops;
  for (size_t i = 0; i < mutants.size(); ++i) {
    Bytes copy = base;
    mutants[i].change(copy);
    const std::string fault = CheckPackImage(copy.data(), copy.size());
    const std::string& verdict = loader[i];
    const bool loader_ok = verdict == "ok";
    Tally& tally = groups[mutants[i].group];
    ++tally.copies;
    if (mutants[i].past_the_file) {
      ++tally.past;
      EXPECT_NE(fault, "") << "copy " << i << ", " << mutants[i].field << ": packcheck reads it";
      continue;
    }
    if (loader_ok == fault.empty()) {
      ++(loader_ok ? tally.read : tally.refused);
      continue;
    }
    ADD_FAILURE() << "copy " << i << ", " << mutants[i].field << ": packcheck says "
                  << (fault.empty() ? "ok" : fault) << "; the loader: " << (loader_ok ? "reads it" : verdict);
  }
  std::printf("%zu copies, %zu of them stopped the loader:\n", mutants.size(), stopped.size() - breakdowns);
  for (const auto& [group, tally] : groups) {
    std::printf("  %-18s %4zu copies, %4zu read by both, %4zu refused by both (%zu stopping the loader)",
                group.c_str(), tally.copies, tally.read, tally.refused, tally.stops);
    if (tally.past) std::printf(", %zu claiming entries past the file (refused by packcheck)", tally.past);
    std::printf("\n");
    // Each class holds copies the loader reads and copies it cannot,
    // except those where every change breaks the file.
    if (group != "file cut" && group != "entry order") {
      EXPECT_GT(tally.read, 0u) << group << ": no copy read";
    }
    EXPECT_GT(tally.refused, 0u) << group << ": no copy refused";
  }
}

}  // namespace
