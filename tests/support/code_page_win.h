// Runs started for one ANSI code page: the build runs some tests a second
// time under another locale, naming the code page in ZPK_TEST_CODE_PAGE.
#pragma once

#include <windows.h>

// Whether this run was started for code_page. Cases for that code page
// skip in any other run, and check GetACP() in their own.
bool RunStartedForCodePage(UINT code_page);

// Code page 932, Shift-JIS: the Japanese systems'.
constexpr UINT kJapaneseCodePage = 932;

// In a test or a fixture's SetUp: skips the case in any run not started for
// code_page, and fails it where the run was but the system has another.
#define REQUIRE_RUN_FOR_CODE_PAGE(code_page)                                                            \
  do {                                                                                                  \
    if (!RunStartedForCodePage(code_page)) GTEST_SKIP() << "for a run under code page " << (code_page); \
    ASSERT_EQ(GetACP(), (code_page)) << "started for code page " << (code_page) << " under another";   \
  } while (false)
