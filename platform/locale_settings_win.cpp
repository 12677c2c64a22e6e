/*
 * Asks Windows for the user's decimal separator and falls back to a point.
 */
#include <windows.h>

#include "platform/locale_settings.h"

char DecimalSeparator() {
  char buf[8] = {};
  // The count includes the terminating zero, so 1 means an empty text.
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) > 1) return buf[0];
  return '.';
}
