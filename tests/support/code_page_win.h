// Runs started for one ANSI code page: the build runs some tests a second
// time under another locale, naming the code page in ZPK_TEST_CODE_PAGE.
#pragma once

#include <windows.h>

// Whether this run was started for code_page. Cases for that code page
// skip in any other run, and check GetACP() in their own.
bool RunStartedForCodePage(UINT code_page);

// Code page 932, Shift-JIS: the Japanese systems'.
constexpr UINT kJapaneseCodePage = 932;
