/*
 * Host paths are plain bytes, so both directions copy them unchanged.
 */
#include "platform/system_path.h"

TSystemPath SystemPath(const std::string& ansi) { return TSystemPath{ansi}; }

std::string AnsiPath(const TSystemPath& path) { return path.name; }
