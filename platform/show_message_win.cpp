/*
 * Passes the text to the application object's own message box.
 */
#include "platform/show_message_win.h"

#include "platform/application_win.h"

void ShowMessage(const std::string& text) {
  Application->MessageBox(text, Application->Title(), MB_OK);
}
