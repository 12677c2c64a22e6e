// The modal directory dialog: an editable directory name, a directory list,
// a drive list and a greyed list of the files in the shown directory.
#pragma once

#include <string>

// Option bits of SelectDirectory.
constexpr unsigned sdAllowCreate = 1;    // the name may be edited to a directory that does not exist
constexpr unsigned sdPerformCreate = 2;  // a chosen directory that does not exist is created, parents first
constexpr unsigned sdPrompt = 4;         // ask before accepting a directory that does not exist

// Opens at directory when it names an existing directory on a drive letter,
// else at the current directory. On OK
// returns true with directory set to the chosen path, without a trailing
// backslash except for a drive root ("C:\"). On Cancel returns false and
// leaves directory alone. The process's current directory is kept. A help
// context other than 0 is accepted but no help is offered.
bool SelectDirectory(std::string& directory, unsigned options, int helpContext);
