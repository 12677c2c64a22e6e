// The process's environment.
#pragma once

#include <string>

// Replaces each "%NAME%" in text by that variable's value, as the system
// expands an expandable registry string; names it does not know stay as
// written. False, expanded left alone, when the text or its expansion is
// longer than the system expands (32K characters).
bool ExpandEnvironmentText(const std::string& text, std::string& expanded);
