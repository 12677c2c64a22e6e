// packmaker PACK [-o OUT.exe | -d DIR] [--stub SETUP.exe] [--sheet SHEET.dib]
// Makes a pack's installer from its description (pack.ini, or the folder
// holding it) and its card sheet picture, putting them into the setup
// program. Exit code: 0 made, 1 the inputs are refused, 2 usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "identity/identity_record.h"
#include "tools/kit/system_files.h"
#include "tools/kit/system_text.h"
#include "tools/packmaker/description.h"
#include "tools/packmaker/files.h"
#include "tools/packmaker/installer.h"
#include "tools/packmaker/pack_inputs.h"
#include "tools/packmaker/stub_blob.h"

namespace {

constexpr size_t kLargestStub = 16 * 1024 * 1024;

int Usage() {
  std::fprintf(stderr,
               "usage: packmaker PACK [-o OUT.exe | -d DIR] [--stub SETUP.exe]\n"
               "  PACK     a pack.ini, or the folder holding it\n"
               "  -o       the installer to write (default: <Title>Setup.exe in the current folder)\n"
               "  -d       the folder to write <Title>Setup.exe into\n"
               "  --stub   the setup program to put the pack into (default: the one packmaker carries)\n"
               "  --sheet  the card sheet resource the art generator drew, for a Sheet=generated:<style>\n"
               "  --sheet-out  also write the card sheet resource made from the picture\n");
  return 2;
}

int Refuse(const std::vector<std::string>& faults) {
  for (const std::string& f : faults) WriteText(stderr, f + "\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = CommandArguments(argc, argv);
  std::string pack, out, out_dir, stub_path, sheet_path, sheet_out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string* into) {
      if (i + 1 >= args.size() || !into->empty()) return false;
      *into = args[++i];
      return true;
    };
    if (arg == "-o") {
      if (!value(&out)) return Usage();
    } else if (arg == "-d") {
      if (!value(&out_dir)) return Usage();
    } else if (arg == "--stub") {
      if (!value(&stub_path)) return Usage();
    } else if (arg == "--sheet") {
      if (!value(&sheet_path)) return Usage();
    } else if (arg == "--sheet-out") {
      if (!value(&sheet_out)) return Usage();
    } else if (arg.empty() || arg[0] == '-' || !pack.empty()) {
      return Usage();
    } else {
      pack = arg;
    }
  }
  if (pack.empty() || (!out.empty() && !out_dir.empty())) return Usage();
  std::string fault;
  // An output that cannot be a file is told before anything is made.
  if (!out.empty() && !(fault = OutputFault(out, {})).empty()) {
    if (KindOfName(out) == FileKind::kFolder) fault += " (-d names the folder to write into)";
    return Refuse({out + ": " + fault});
  }
  if (!sheet_out.empty() && !(fault = OutputFault(sheet_out, {})).empty()) return Refuse({sheet_out + ": " + fault});
  if (!out_dir.empty() && KindOfName(out_dir) != FileKind::kFolder) return Refuse({out_dir + ": no such folder"});

  std::string ini = pack;
  if (KindOfPath(pack) == PathKind::kFolder) ini = pack + "/pack.ini";
  std::string text;
  if (!ReadFileBytes(ini, kLargestDescription, &text, &fault)) return Refuse({ini + ": " + fault});
  // The description and the picture (or the generator's sheet), every
  // fault of both told at once.
  PackDescription description;
  std::string sheet;
  const std::vector<std::string> faults =
      ReadPackInputs(text, ini, sheet_path, PackFiles{KindOfPath, ReadFileBytes}, &description, &sheet);
  if (!faults.empty()) return Refuse(faults);

  std::string stub;
  if (stub_path.empty()) {
    stub = EmbeddedStub();
    if (stub.empty()) return Refuse({"packmaker: this build carries no setup program; give one with --stub"});
  } else if (!ReadFileBytes(stub_path, kLargestStub, &stub, &fault)) {
    return Refuse({stub_path + ": " + fault});
  }
  IdentityRecord identity;
  identity.number = description.number;
  identity.title = description.title;
  identity.title_cyr = description.title_cyr;
  std::string installer;
  fault = MakeInstaller(stub, identity, sheet, &installer);
  if (!fault.empty()) return Refuse({(stub_path.empty() ? std::string("packmaker") : stub_path) + ": " + fault});

  if (out.empty()) out = (out_dir.empty() ? "" : out_dir + "/") + description.title + "Setup.exe";
  // No output may replace what was read, nor the other output.
  const std::vector<std::string> inputs = {ini, description.sheet, sheet_path, stub_path};
  if (!(fault = OutputFault(out, inputs)).empty()) return Refuse({out + ": " + fault});
  if (!sheet_out.empty()) {
    if (!(fault = OutputFault(sheet_out, inputs)).empty()) return Refuse({sheet_out + ": " + fault});
    if (SameFile(sheet_out, out)) return Refuse({sheet_out + ": it is the installer's own name, " + out});
  }
  OutputSet outputs;
  outputs.Add(out, installer, true);
  if (!sheet_out.empty()) outputs.Add(sheet_out, sheet, false);
  if (!outputs.Put(&fault)) return Refuse({fault});
  WriteText(stdout, out + "\n");
  return 0;
}
