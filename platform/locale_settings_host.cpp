/*
 * Without a Windows locale to ask, the separator is fixed.
 */
#include "platform/locale_settings.h"

char DecimalSeparator() { return '.'; }
