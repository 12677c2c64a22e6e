/*
 * Stands in where there is no registry: listing fails with 2, and the verdict only names a
 * command.
 */
#include "tools/packcheck/installed.h"

#include <cstdio>

int ListInstalledPacks() {
  std::fprintf(stderr, "packcheck: --installed reads the Windows registry; run it on Windows\n");
  return 2;
}

std::string SignatureVerdict(const std::string&) { return "osslsigncode verify checks the signature"; }
