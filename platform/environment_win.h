// The process's environment.
#pragma once

#include <string>

// text with each "%NAME%" replaced by that variable's value, as the system
// expands an expandable registry string; names it does not know stay as
// written. The text itself when the system cannot expand it.
std::string ExpandEnvironmentText(const std::string& text);
