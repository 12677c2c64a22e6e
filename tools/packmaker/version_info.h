// The version resource (VS_VERSIONINFO) of a pack's installer: what
// Explorer's file properties show, named after the pack.
#pragma once

#include <string>

// Version 1.0.0.0, U.S. English texts in code page 1252; title is printable
// ASCII.
std::string VersionResource(const std::string& title);
