/*
 * Reads the path into a zeroed buffer; an unwritten one gives empty text.
 */
#include "platform/temp_directory_win.h"

#include <windows.h>

#include <cstring>

std::string TempDirectory() {
  char buffer[1024] = {};
  GetTempPathA(1023, buffer);
  return std::string(buffer, strnlen(buffer, sizeof(buffer)));
}
