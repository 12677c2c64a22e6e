// A console program run to its end, its output (standard output and error
// together) captured through a file.
#pragma once

#include <windows.h>

#include <string>

struct ConsoleRun {
  DWORD exit_code = STILL_ACTIVE;  // still so when it did not end in time
  std::string output;
};

ConsoleRun RunConsoleProgram(const std::string& exe, const std::string& arguments, DWORD timeout_ms = 120000);
// The same by wide names, for names the ANSI code page cannot spell.
ConsoleRun RunConsoleProgramW(const std::wstring& exe, const std::wstring& arguments, DWORD timeout_ms = 120000);
