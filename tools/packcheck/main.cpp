// packcheck FILE...     checks each pack file as the game reads it, and
//                       where its signature lies, if it has one
// packcheck --installed (Windows) lists the packs registered for the game,
//                       with what the system says of each one's signature
// Exit code: 0 all valid, 1 any invalid, 2 usage error. A file the game
// reads but that differs from what the kit writes is valid, with a warning
// line below its own.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/kit/system_text.h"
#include "tools/packcheck/installed.h"
#include "tools/packcheck/pack_file.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: packcheck FILE...    check pack files (installers or .zpk) as the game reads them\n"
               "       packcheck --installed  list the packs registered for the game (Windows)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = CommandArguments(argc, argv);
  if (args.empty()) return Usage();
  if (args[0] == "--installed") return args.size() == 1 ? ListInstalledPacks() : Usage();
  size_t first = 0;
  if (args[0] == "--") ++first;
  for (size_t i = first; i < args.size(); ++i)
    if (first == 0 && args[i].size() > 1 && args[i][0] == '-') return Usage();
  if (first == args.size()) return Usage();

  // Each file gets its line, whatever became of the one before.
  int status = 0;
  for (size_t i = first; i < args.size(); ++i) {
    const std::string& path = args[i];
    std::vector<std::string> warnings;
    SignatureTable signature;
    const std::string fault = CheckPackFile(path, nullptr, &warnings, &signature);
    std::string line = CheckLine(fault, signature);
    if (fault.empty() && signature.state == SignatureTable::State::kSigned) line += "; " + SignatureVerdict(path);
    std::string text = path + ": " + line + "\n";
    for (const std::string& w : warnings) text += "  warning: " + w + "\n";
    WriteText(stdout, text);
    if (!fault.empty()) status = 1;
  }
  return status;
}
