// The plain message box: the text, one OK button, no icon.
#pragma once

#include <string>

// Modal, captioned with the application's title; the text is shown as it
// is, never translated.
void ShowMessage(const std::string& text);
