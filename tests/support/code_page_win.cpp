/*
 * Matches ZPK_TEST_CODE_PAGE, read as a decimal number, against code_page; unset, empty or
 * over-long gives false.
 */
#include "tests/support/code_page_win.h"

#include <cstdlib>

bool RunStartedForCodePage(UINT code_page) {
  char asked[16] = "";
  const DWORD length = GetEnvironmentVariableA("ZPK_TEST_CODE_PAGE", asked, sizeof asked);
  return length > 0 && length < sizeof asked && std::strtoul(asked, nullptr, 10) == code_page;
}
