// Names and text where the kit's tools meet the system. Inside the tools a
// name or a message is a std::string: on Windows UTF-8, turned wide at the
// system's edge (here and in system_files), so a name the ANSI code page
// cannot spell survives; elsewhere the bytes the system gave.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The program's arguments after its name: on Windows the wide command line
// as UTF-8 (argv holds the ANSI code page's lossy copy), elsewhere argv.
std::vector<std::string> CommandArguments(int argc, char** argv);

// Writes text to stdout or stderr. On Windows a console gets it as its own
// characters (WriteConsoleW), whatever the console's code page; a file or a
// pipe gets UTF-8, each "\n" as "\r\n", the one rule whatever the machine's
// code pages, so what reads it knows what it gets. Elsewhere the bytes as
// they are.
void WriteText(std::FILE* stream, const std::string& text);

#ifdef _WIN32
std::wstring WideOf(const std::string& utf8);
std::string Utf8Of(const std::wstring& wide);
// Bytes in a code page (CP_ACP for the ANSI one) as UTF-8.
std::string Utf8OfCodePage(const std::string& bytes, unsigned code_page);
#endif
