// Message boxes for composed messages, through the error sink of the code
// that shows them.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "platform/error_sink_win.h"
#include "text/messages.h"

// Shows text in a modal box with an empty caption and the default mouse
// cursor; the cursor shape is put back afterwards, also when the box
// throws. Returns the box's result.
int MessageBoxKeepCursor(const TErrorSink& errors, const std::string& text, UINT flags);

// Composes the message and shows it with the information icon and OK.
void ShowInfoMessage(const TErrorSink& errors, std::initializer_list<MessageArg> args);
void ShowInfoMessage(const TErrorSink& errors, const MessageArg* args, size_t count);
