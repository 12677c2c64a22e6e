// Where the program may load libraries from.
#pragma once

// Keeps the folder the installer was started from (a downloads folder, as a
// rule) out of the library search: only System32 where Windows can be told
// so (Vista and 7 with their update, 8 and later), elsewhere at least not
// the current directory. Call before anything can load a library.
void RestrictLibrarySearch();
