// Message boxes for composed messages and for the exception being handled.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "text/messages.h"

// Shows text in the application's modal box with an empty caption and the
// default mouse cursor; the cursor shape is put back afterwards, also when
// the box throws. Returns the box's result.
int MessageBoxKeepCursor(const std::string& text, UINT flags);

// Composes the message and shows it with the information icon and OK.
void ShowInfoMessage(std::initializer_list<MessageArg> args);
void ShowInfoMessage(const MessageArg* args, size_t count);

// Inside a handler: the application's error box for the exception being
// handled, which is not raised again. Outside one: the default beep.
void ShowCurrentException();
