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
#include "tools/pe/card_sheet.h"
#include "tools/pe/pack_image.h"
#include "tools/pe/pe_data_file.h"
#include "tools/pe/resource_types.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr char kFromVariable[] = "PACKCHECK_ORACLE_FROM";
constexpr char kToVariable[] = "PACKCHECK_ORACLE_TO";
constexpr char kOutVariable[] = "PACKCHECK_ORACLE_OUT";
constexpr int kRandomBytes = 40;

using pe::Put16;
using pe::Put32;
using pe::ResourceDirectory;
using pe::ResourceEntry;
using pe::SectionHeader;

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

// The file offset of entry i of the resource directory at `dir`.
uint64_t EntryAt(uint64_t dir, uint64_t i) { return dir + ResourceDirectory::kSize + ResourceEntry::kSize * i; }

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
  const pe::Bytes in(b.data(), b.size());
  pe::DataFile file(b.data(), b.size());
  EXPECT_EQ(file.ReadHeaders(), "");
  const pe::Headers& h = file.Header();
  l.nt = h.nt;
  l.optional = h.optional_at;
  l.sections = h.section_table;
  l.section_count = h.file.section_count;
  l.resource_entry = file.DirectoryEntryAt(pe::kResourceDirectory);
  uint32_t size = 0;
  file.Directory(pe::kResourceDirectory, &l.resource_address, &size);
  file.DirectoryOffset(l.resource_address, &l.root);
  const pe::ResourceTree tree(file.File(), l.root);
  pe::ResourceTree::Entry e;
  tree.FindId(0, pe::kBitmapType, true, &e);
  l.names = l.root + e.Offset();
  tree.FindName(e.Offset(), pe::kSheetResourceName, true, &e);
  l.languages = l.root + e.Offset();
  tree.FindId(e.Offset(), pe::kNeutralLanguage, false, &e);
  l.data_entry = l.root + e.Offset();
  file.AddressToOffset(in.U32(l.data_entry), &l.sheet);
  for (uint64_t dir : {l.root, l.names, l.languages}) {
    l.directories.push_back(dir);
    ResourceDirectory counts;
    ResourceDirectory::Parse(in, dir, &counts);
    for (uint32_t i = 0; i < static_cast<uint32_t>(counts.named + counts.ids); ++i) {
      const uint64_t entry = EntryAt(dir, i);
      l.entries.push_back(entry);
      if (dir == l.names) {
        ResourceEntry named;
        ResourceEntry::Parse(in, entry, &named);
        const uint64_t text = l.root + named.NameOffset();
        l.name_strings.push_back(text);
        if (in.U16(text) == 4 && in.U16(text + pe::kNameLengthSize) == 'P' &&
            in.U16(text + pe::kNameLengthSize + 2 * 3) == 'K') {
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
  const pe::Bytes in(b.data(), b.size());
  std::string group;
  auto set32 = [&](const std::string& name, uint64_t at, uint32_t v) {
    if (in.U32(at) != v) m.push_back({group, name + " = " + Hex(v), [at, v](Bytes& d) { Put32(d, at, v); }});
  };
  auto set16 = [&](const std::string& name, uint64_t at, uint32_t v) {
    if (in.U16(at) != v && v <= 0xFFFF)
      m.push_back({group, name + " = " + Hex(v), [at, v](Bytes& d) { Put16(d, at, v); }});
  };
  const uint32_t size = static_cast<uint32_t>(b.size());
  const uint32_t root = static_cast<uint32_t>(l.root);

  group = "headers";
  const uint32_t lfanew = in.U32(pe::DosHeader::kNtOffsetAt);
  for (uint32_t v : {0u, 0x40u, lfanew + 4, size - 2, 0xFFFFFFFFu}) set32("e_lfanew", pe::DosHeader::kNtOffsetAt, v);
  const uint64_t file_header = l.nt + pe::kFileHeaderAt;
  for (uint32_t v : {0u, 0x8664u}) set16("Machine", file_header + pe::FileHeader::kMachineAt, v);
  for (uint32_t v : {0u, l.section_count - 1, l.section_count + 1, l.section_count + 4, 0x60u, 0xFFFFu})
    set16("NumberOfSections", file_header + pe::FileHeader::kSectionCountAt, v);
  for (uint32_t v : {0u, 96u, 216u, 232u, 0xFFFFu}) set16("SizeOfOptionalHeader", file_header + pe::FileHeader::kOptionalSizeAt, v);
  for (uint32_t v : {0u, 0x20Bu}) set16("Magic", l.optional + pe::OptionalHeader::kMagicAt, v);
  for (uint32_t v : {0u, l.resource_address, l.resource_address + 1, root, root + 1, size - 1, size, size + 1,
                     0xFFFFFFFFu})
    set32("SizeOfHeaders", l.optional + pe::OptionalHeader::kHeadersSizeAt, v);
  for (uint32_t v : {0u, 2u, 3u, 17u, 0xFFFFFFFFu}) set32("NumberOfRvaAndSizes", l.optional + pe::OptionalHeader::kDirectoryCount32At, v);
  for (uint32_t v : {0u, 1u, l.resource_address - 4, l.resource_address + 4, l.resource_address + 0x1000, root,
                     in.U32(l.data_entry), 0xFFFFFFFFu})
    set32("resource directory address", l.resource_entry, v);
  for (uint32_t v : {0u, 1u, 15u, 16u, 0xFFFFFFFFu}) set32("resource directory size", l.resource_entry + pe::DataDirectory::kSizeAt, v);

  group = "section table";
  for (uint32_t i = 0; i < l.section_count; ++i) {
    const uint64_t s = l.sections + SectionHeader::kSize * i;
    const std::string name = "section " + std::to_string(i) + " ";
    const uint32_t va = in.U32(s + SectionHeader::kVirtualAddressAt), raw = in.U32(s + SectionHeader::kRawSizeAt),
                   pointer = in.U32(s + SectionHeader::kRawOffsetAt);
    const bool resources = va == l.resource_address;
    // Stretched over the resources, and moved onto them.
    const uint32_t to_resources = l.resource_address > va ? l.resource_address - va : 0;
    if (resources) {
      for (uint32_t v : {0u, 1u, raw - 0x200, 0xFFFFFFFFu}) set32(name + "VirtualSize", s + SectionHeader::kVirtualSizeAt, v);
      for (uint32_t v : {0u, va - 0x1000, va + 0x10}) set32(name + "VirtualAddress", s + SectionHeader::kVirtualAddressAt, v);
      for (uint32_t v : {0u, raw - 0x200, raw - 0x1000, raw + 0x200, 0xFFFFFFFFu})
        set32(name + "SizeOfRawData", s + SectionHeader::kRawSizeAt, v);
      for (uint32_t v : {0u, pointer - 0x200, pointer + 0x200, size, 0xFFFFFFFFu})
        set32(name + "PointerToRawData", s + SectionHeader::kRawOffsetAt, v);
    } else {
      for (uint32_t v : {0u, to_resources + 0x10, 0xFFFFFFFFu}) set32(name + "VirtualSize", s + SectionHeader::kVirtualSizeAt, v);
      set32(name + "VirtualAddress", s + SectionHeader::kVirtualAddressAt, l.resource_address);
      for (uint32_t v : {0u, to_resources + 0x10, to_resources + 0x40000}) set32(name + "SizeOfRawData", s + SectionHeader::kRawSizeAt, v);
      for (uint32_t v : {root, size}) set32(name + "PointerToRawData", s + SectionHeader::kRawOffsetAt, v);
    }
  }

  group = "directory counts";
  for (uint64_t dir : l.directories) {
    const std::string name = dir == l.root ? "root" : dir == l.names ? "bitmaps' names" : "PACK's languages";
    for (int field = 0; field < 2; ++field) {
      const uint64_t at = dir + (field ? ResourceDirectory::kIdCountAt : ResourceDirectory::kNamedCountAt);
      const uint32_t v = in.U16(at),
                     other = in.U16(dir + (field ? ResourceDirectory::kNamedCountAt : ResourceDirectory::kIdCountAt));
      for (uint32_t w : {0u, v - 1, v + 1, v + 8, 0xFFFFu}) {
        const size_t before = m.size();
        set16(name + (field ? " NumberOfIdEntries" : " NumberOfNamedEntries"), at, w);
        // The loader searches the named entries for PACK's name, the id
        // entries (which follow them) for every other step.
        const uint64_t searched = dir == l.names ? (field ? other : w) : w + other;
        if (m.size() > before) m.back().past_the_file = EntryAt(dir, searched) > size;
      }
    }
  }

  group = "directory entries";
  for (uint64_t entry : l.entries) {
    const std::string name = "entry at " + Hex(entry - l.root) + " ";
    const uint32_t id = in.U32(entry + ResourceEntry::kNameAt), target = in.U32(entry + ResourceEntry::kTargetAt);
    // The entries on PACK's way get the full set, the others a few.
    const uint64_t to = l.root + (target & ~ResourceEntry::kHighBit);
    std::vector<uint32_t> names = {id ^ ResourceEntry::kHighBit, id + 1};
    std::vector<uint32_t> targets = {target ^ ResourceEntry::kHighBit};
    if (to == l.names || to == l.languages || to == l.data_entry) {
      names = {0u, id ^ ResourceEntry::kHighBit, id - 1, 0x409u, ResourceEntry::kHighBit | size, ResourceEntry::kHighBit | root};
      targets = {target ^ ResourceEntry::kHighBit, target + 8, target - 8, 0x7FFFFFF0u, 0xFFFFFFF0u};
    }
    for (uint32_t w : names) set32(name + "Name", entry + ResourceEntry::kNameAt, w);
    for (uint32_t w : targets) set32(name + "OffsetToData", entry + ResourceEntry::kTargetAt, w);
  }
  // Entries swapped: the order the loader's search depends on. A binary
  // search can still land on an entry moved by one place, so the first and
  // the last change places too: that one no search of a longer directory
  // finds, whatever the resources beside PACK.
  for (uint64_t dir : l.directories) {
    const uint32_t count = in.U16(dir + ResourceDirectory::kNamedCountAt) + in.U16(dir + ResourceDirectory::kIdCountAt);
    const auto swap = [&m, &l](uint64_t a, uint64_t z, const std::string& what) {
      m.push_back({"entry order", "entries " + Hex(a - l.root) + " and " + what + " swapped", [a, z](Bytes& d) {
                     for (uint64_t k = 0; k < ResourceEntry::kSize; ++k) std::swap(d[a + k], d[z + k]);
                   }});
    };
    for (uint32_t i = 0; i + 1 < count; ++i) swap(EntryAt(dir, i), EntryAt(dir, i + 1), "the next");
    if (count > 2) swap(EntryAt(dir, 0), EntryAt(dir, count - 1), "the last");
  }

  group = "resource names";
  for (uint64_t text : l.name_strings) {
    const std::string name = "name at " + Hex(text - l.root) + " ";
    const uint32_t length = in.U16(text);
    const bool pack = text == l.pack_name;
    for (uint32_t w : {0u, length + 1, 0xFFFFu})
      if (pack || w != 0xFFFFu) set16(name + "Length", text, w);
    const uint64_t units = text + pe::kNameLengthSize;
    const uint32_t first = in.U16(units);
    for (uint32_t c : {first ^ 0x20u, 0x100u})
      set16(name + "char 0", units, c);
    if (pack)
      for (uint32_t i = 1; i < length; ++i)
        for (uint32_t c : {0u, in.U16(units + 2 * i) ^ 0x20u})
          set16(name + "char " + std::to_string(i), units + 2 * i, c);
  }

  group = "PACK's data entry";
  const uint32_t data = in.U32(l.data_entry + pe::ResourceDataEntry::kAddressAt),
                 length = in.U32(l.data_entry + pe::ResourceDataEntry::kSizeAt);
  for (uint32_t v : {0u, l.resource_address, data - 4, data + 4, data + 0x1000, size, 0xFFFFFFFFu})
    set32("PACK data OffsetToData", l.data_entry + pe::ResourceDataEntry::kAddressAt, v);
  for (uint32_t v : {0u, 39u, 40u, sheet::kMostRead - 1, sheet::kMostRead, length - 1, length + 1, length + 0x1000, 0xFFFFFFFFu})
    set32("PACK data Size", l.data_entry + pe::ResourceDataEntry::kSizeAt, v);
  for (uint64_t field : {pe::BitmapInfoHeader::kWidthAt, pe::BitmapInfoHeader::kHeightAt,
                         pe::BitmapInfoHeader::kBitCountAt, pe::BitmapInfoHeader::kColoursUsedAt})
    set32("sheet header field " + std::to_string(field), l.sheet + field,
          field == pe::BitmapInfoHeader::kBitCountAt ? 0x00010018u : 7);

  group = "file cut";
  for (uint32_t cut : {1u, 0x200u, 0x1000u, size / 2, size - 0x400, size - 64})
    if (cut < size)
      m.push_back({group, "file cut by " + std::to_string(cut) + " bytes",
                   [cut](Bytes& d) { d.resize(d.size() - cut); }});
  const uint64_t sheet_end = l.sheet + length;
  for (uint64_t end : {sheet_end, sheet_end - sheet::kTrailer, sheet_end - sheet::kTrailer - 1, l.sheet + 20})
    m.push_back({group, "file cut at " + Hex(end), [end](Bytes& d) { d.resize(std::min<uint64_t>(d.size(), end)); }});

  // Random bytes where the loader looks: the headers and the tree.
  group = "random bytes";
  uint32_t seed = 19;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const uint64_t tree_end = l.pack_name + pe::kNameLengthSize + 2 * 4;  // PACK's name ends it
  for (int i = 0; i < kRandomBytes; ++i) {
    const bool header = next() % 3 == 0;
    const uint64_t at =
        header ? next() % (l.sections + SectionHeader::kSize * l.section_count) : l.root + next() % (tree_end - l.root);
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
  const HRSRC found = FindResourceA(module, pe::kSheetResourceName, MAKEINTRESOURCEA(pe::kBitmapType));
  if (!found) return "FindResource finds no PACK";
  const HGLOBAL loaded = LoadResource(module, found);
  const uint8_t* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return "LoadResource gives no bytes";
  const DWORD size = SizeofResource(module, found);
  if (!Readable(bytes, std::min<DWORD>(size, sheet::kMostRead))) return "the resource's bytes cannot be read";
  const std::string sheet = CheckCardSheet(bytes, size);
  if (!sheet.empty()) return "the card sheet: " + sheet;
  const TBitmapObject bitmap(
      static_cast<HBITMAP>(LoadImageA(module, pe::kSheetResourceName, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!bitmap) return "LoadImage fails";
  BITMAP info{};
  GetObjectA(bitmap.Get(), sizeof info, &info);
  if (info.bmWidth != sheet::kWidth || info.bmHeight != sheet::kHeight || info.bmBitsPixel != sheet::kBitsPerPixel)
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
