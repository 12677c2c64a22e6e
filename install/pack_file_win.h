// Writing the pack file: a byte-for-byte copy of the installer executable.
#pragma once

#include <string>

// Copies source to pack_path so that pack_path only ever holds either its
// old content or the complete, flushed copy: the copy goes to a temporary
// file beside it, is checked against the source and then takes the pack
// file's place in one step. On any failure the temporary file is removed
// and an existing pack file is left as it was. Temporary files that an
// earlier install, ended from outside, left in that directory go first.
//
// Raises EFOpenError "Cannot open file <source>", EFCreateError "Cannot
// create file <pack_path>" when the pack file cannot be created or
// replaced, EReadError "Stream read error" and EWriteError "Stream write
// error" when the copy fails; the system's reason follows on a second line
// where a system call failed.
void WritePackFile(const std::string& source, const std::string& pack_path);
// The same from a source the ANSI code page cannot spell, such as the
// running executable in any folder.
void WritePackFile(const std::wstring& source, const std::string& pack_path);
