// packcheck FILE...     checks each pack file as the game reads it, and
//                       where its signature lies, if it has one
// packcheck --installed (Windows) lists the packs registered for the game,
//                       with what the system says of each one's signature
// Exit code: 0 all valid, 1 any invalid, 2 usage error. A file the game
// reads but that differs from what the kit writes is valid, with a warning
// line below its own.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/packcheck/installed.h"
#include "tools/packcheck/pack_file.h"

namespace {

// On standard error for a usage error, on standard output when asked for.
int Usage(std::FILE* to = stderr) {
  std::fprintf(to,
               "usage: packcheck FILE...    check pack files (installers or .zpk) as the game reads them\n"
               "       packcheck --installed  list the packs registered for the game (Windows)\n"
               "       packcheck --version | --help\n"
               "Exit code: 0 all valid, 1 any invalid, 2 usage.\n");
  return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return std::printf("packcheck %s\n", KIT_VERSION) < 0;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Usage(stdout);
  if (std::strcmp(argv[1], "--installed") == 0) return argc == 2 ? ListInstalledPacks() : Usage();
  int first = 1;
  if (std::strcmp(argv[1], "--") == 0) ++first;
  for (int i = first; i < argc; ++i)
    if (first == 1 && argv[i][0] == '-' && argv[i][1] != '\0') return Usage();
  if (first == argc) return Usage();

  int status = 0;
  for (int i = first; i < argc; ++i) {
    std::vector<std::string> warnings;
    SignatureTable signature;
    const std::string fault = CheckPackFile(argv[i], nullptr, &warnings, &signature);
    std::string line = CheckLine(fault, signature);
    if (fault.empty() && signature.state == SignatureTable::State::kSigned) line += "; " + SignatureVerdict(argv[i]);
    std::printf("%s: %s\n", argv[i], line.c_str());
    for (const std::string& w : warnings) std::printf("  warning: %s\n", w.c_str());
    if (!fault.empty()) status = 1;
  }
  return status;
}
