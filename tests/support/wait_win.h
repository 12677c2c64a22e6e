// Waiting in tests: for this thread's messages, and for a condition with a
// time limit that names what was waited for.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Dispatches the messages waiting for this thread, as a message loop would.
// A WM_QUIT is taken from the queue and not acted on: returns whether one
// came.
bool PumpMessages();

// Asks done every poll_ms until it holds, or until timeout_ms have passed:
// then the failure says how long it waited for what.
testing::AssertionResult WaitUntil(const std::function<bool()>& done, DWORD timeout_ms, const std::string& what,
                                   DWORD poll_ms = 20);
