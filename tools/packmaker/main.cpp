// packmaker PACK [-o OUT.exe | -d DIR] [--stub SETUP.exe] [--sheet SHEET.dib]
// packmaker --preview FILE.png [--size WIDTHxHEIGHT] [--sheet SHEET.dib] PACK
// packmaker --template FILE.png
// Makes a pack's installer from its description (pack.ini, or the folder
// holding it) and its card sheet picture, putting them into the setup
// program; or draws what the installer's window will show of the pack; or
// writes the picture a card sheet starts from.
// Exit code: 0 made, 1 the inputs are refused, 2 usage.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "identity/identity_record.h"
#include "tools/kit/system_files.h"
#include "tools/kit/system_text.h"
#include "tools/packmaker/description.h"
#include "tools/packmaker/files.h"
#include "tools/packmaker/installer.h"
#include "tools/packmaker/pack_inputs.h"
#include "tools/packmaker/picture.h"
#include "tools/packmaker/preview.h"
#include "tools/packmaker/stub_blob.h"
#include "tools/packmaker/template.h"

namespace {

constexpr size_t kLargestStub = 16 * 1024 * 1024;

// On standard error for a usage error, on standard output when asked for.
int Usage(std::FILE* to = stderr) {
  std::fprintf(to,
               "usage: packmaker PACK [-o OUT.exe | -d DIR] [--stub SETUP.exe]\n"
               "       packmaker --preview FILE.png [--size WIDTHxHEIGHT] PACK\n"
               "       packmaker --template FILE.png\n"
               "       packmaker --version | --help\n"
               "  PACK     a pack.ini, or the folder holding it\n"
               "  -o       the installer to write (default: <Title>Setup.exe in the current folder)\n"
               "  -d       the folder to write <Title>Setup.exe into\n"
               "  --stub   the setup program to put the pack into (default: the one packmaker carries)\n"
               "  --sheet  the card sheet resource the art generator drew, for a Sheet=generated:<style>\n"
               "  --sheet-out  also write the card sheet resource made from the picture\n"
               "  --preview  draw what the installer's window shows of the pack into a PNG; no installer is made\n"
               "  --size   the window's client area the preview shows (default: %dx%d, its size at 96 dpi)\n"
               "  --template   write the picture a card sheet starts from: the 9 x 4 cells, labelled\n"
               "Exit code: 0 made, 1 refused (every fault told, nothing written), 2 usage.\n",
               static_cast<int>(kFormClientWidth), static_cast<int>(kFormClientHeight));
  return to == stderr ? 2 : 0;
}

int Refuse(const std::vector<std::string>& faults) {
  for (const std::string& f : faults) WriteText(stderr, f + "\n");
  return 1;
}

// Puts the outputs in place, all or none, and names the first on standard
// output.
int PutOutputs(OutputSet& outputs, const std::string& named) {
  std::string fault;
  if (!outputs.Put(&fault)) return Refuse({fault});
  WriteText(stdout, named + "\n");
  return 0;
}

// The template is itself a sheet packmaker takes: checked as one before it
// is written.
int WriteTemplate(const std::string& path) {
  const std::string png = TemplatePng();
  std::string sheet, fault = png.empty() ? "the template could not be encoded" : SheetFromPicture(png, &sheet);
  if (fault.empty()) fault = OutputFault(path, {});
  if (!fault.empty()) return Refuse({path + ": " + fault});
  OutputSet outputs;
  outputs.Add(path, png, false);
  return PutOutputs(outputs, path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = CommandArguments(argc, argv);
  if (args.size() == 1 && args[0] == "--version") return std::printf("packmaker %s\n", KIT_VERSION) < 0;
  if (args.size() == 1 && args[0] == "--help") return Usage(stdout);
  if (!args.empty() && args[0] == "--template") return args.size() == 2 ? WriteTemplate(args[1]) : Usage();
  std::string pack, out, out_dir, stub_path, sheet_path, sheet_out, preview, size_text;
  // Each option takes one value, and is given at most once.
  const std::pair<const char*, std::string*> options[] = {
      {"-o", &out}, {"-d", &out_dir}, {"--stub", &stub_path}, {"--sheet", &sheet_path},
      {"--sheet-out", &sheet_out}, {"--preview", &preview}, {"--size", &size_text}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string* value = nullptr;
    for (const auto& [name, into] : options)
      if (arg == name) value = into;
    if (value) {
      if (i + 1 >= args.size() || !value->empty()) return Usage();
      *value = args[++i];
    } else if (arg.empty() || arg[0] == '-' || !pack.empty()) {
      return Usage();
    } else {
      pack = arg;
    }
  }
  if (pack.empty() || (!out.empty() && !out_dir.empty())) return Usage();
  // A preview makes no installer; the size is the preview's.
  if (preview.empty() ? !size_text.empty() : !(out + out_dir + stub_path + sheet_out).empty()) return Usage();
  std::string fault;
  PreviewSize preview_size;
  if (!size_text.empty() && !(fault = ParsePreviewSize(size_text, &preview_size)).empty())
    return Refuse({"packmaker: --size " + size_text + ": " + fault});
  // An output that cannot be a file is told before anything is made.
  if (!preview.empty() && !(fault = OutputFault(preview, {})).empty()) return Refuse({preview + ": " + fault});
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

  if (!preview.empty()) {
    RgbPicture picture;
    if (!(fault = DrawPreview(sheet, preview_size, &picture)).empty()) return Refuse({ini + ": Sheet: " + fault});
    const std::string png = PngOfPicture(picture);
    if (png.empty()) return Refuse({preview + ": the PNG could not be made"});
    if (!(fault = OutputFault(preview, {ini, description.sheet, sheet_path})).empty())
      return Refuse({preview + ": " + fault});
    OutputSet outputs;
    outputs.Add(preview, png, false);
    return PutOutputs(outputs, preview);
  }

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
  return PutOutputs(outputs, out);
}
