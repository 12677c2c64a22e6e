/*
 * Reads packmaker's inputs whole under a size limit, and puts its outputs in place as one group.
 * OutputFault is the check a caller makes before writing. OutputSet then gathers the outputs with
 * Add, and Put works in two passes: it writes each to a new file, then moves them over their
 * targets, undoing the moves already made when a later one fails.
 */
#include "tools/packmaker/files.h"

#include <memory>

#include "tools/kit/system_files.h"

PathKind KindOfPath(const std::string& path) {
  switch (KindOfName(path)) {
    case FileKind::kMissing: return PathKind::kMissing;
    case FileKind::kFolder: return PathKind::kFolder;
    // Anything else is read as a file, which says what it is instead.
    default: return PathKind::kFile;
  }
}

// On failure *fault holds the reason and *bytes keeps what it had, since the contents are swapped
// in as the last step.
bool ReadFileBytes(const std::string& path, size_t limit, std::string* bytes, std::string* fault) {
  InputFile file;
  const InputFile::Fault opened = file.Open(path);
  switch (opened.kind) {
    case InputFile::Fault::Kind::kNone: break;
    case InputFile::Fault::Kind::kNotAFile: *fault = opened.text; return false;
    case InputFile::Fault::Kind::kMissing: *fault = "cannot be read (no such file)"; return false;
    case InputFile::Fault::Kind::kSystem: *fault = "cannot be read (" + opened.text + ")"; return false;
  }
  const std::string too_big = "it is over " + std::to_string(limit) + " bytes, too big to be what it should be";
  if (file.Size() > limit) {
    *fault = too_big;
    return false;
  }
  // The size read may change while it is read: the limit holds all the same.
  std::string read(static_cast<size_t>(file.Size()) + 1, '\0');
  size_t got = 0;
  std::string why;
  if (!file.ReadAt(0, &read[0], read.size(), &got, &why)) {
    *fault = "cannot be read to its end (" + why + ")";
    return false;
  }
  // The buffer is one byte longer than the size told: a file of 100 bytes gets 101, reads 100 and
  // skips this loop. Filling all 101 means the file has grown, so reading goes on until a read
  // falls short or the limit is passed.
  while (got == read.size() && got <= limit) {
    read.resize(got + 65536);
    size_t more = 0;
    if (!file.ReadAt(got, &read[got], read.size() - got, &more, &why)) {
      *fault = "cannot be read to its end (" + why + ")";
      return false;
    }
    got += more;
  }
  if (got > limit) {
    *fault = too_big;
    return false;
  }
  read.resize(got);
  bytes->swap(read);
  return true;
}

std::string OutputFault(const std::string& output, const std::vector<std::string>& inputs) {
  const std::string not_a_file = NotAFile(KindOfName(output));
  if (!not_a_file.empty()) return not_a_file;
  // An input may be an empty string, as the picture's path is for a generated sheet; it is passed
  // over.
  for (const std::string& input : inputs)
    if (!input.empty() && SameFile(output, input))
      return "it is the same file as " + input + ", which packmaker reads: writing it would replace that";
  return std::string();
}

void OutputSet::Add(const std::string& path, const std::string& bytes, bool program) {
  outputs_.push_back({path, &bytes, program});
}

bool OutputSet::Put(std::string* fault) {
  // The vector owns the new files, so the early return below destroys those made so far, before
  // any target has been touched.
  std::vector<std::unique_ptr<NewFile>> written;
  for (const Output& o : outputs_) {
    written.push_back(std::make_unique<NewFile>());
    std::string why = written.back()->Create(o.path, o.program);
    if (why.empty()) why = written.back()->Write(*o.bytes);
    if (!why.empty()) {
      *fault = o.path + ": cannot be written (" + why + ")";
      return false;
    }
  }
  // With more than one to move, each old file keeps a second name until
  // all are in place, to be put back should a later move fail.
  const size_t count = outputs_.size();
  // existed with an empty old name marks a target that was there but got no second name, so it
  // cannot be put back.
  std::vector<bool> existed(count, false);
  std::vector<std::string> old(count);
  if (count > 1)
    for (size_t i = 0; i < count; ++i)
      if ((existed[i] = KindOfName(outputs_[i].path) == FileKind::kFile)) old[i] = LinkBeside(outputs_[i].path);
  bool put = true;
  for (size_t i = 0; i < count && put; ++i) {
    const std::string why = MoveOver(written[i]->Path(), outputs_[i].path);
    if (why.empty()) {
      written[i]->Forget();
      continue;
    }
    put = false;
    *fault = outputs_[i].path + ": cannot be put in place (" + why + ")";
    // Undoes the earlier moves, newest first: if output 2 fails, 1 and then 0 are undone. A target
    // with a second name gets its old file back, and one that did not exist before is removed.
    for (size_t j = i; j-- > 0;) {
      const bool back = !old[j].empty() ? MoveOver(old[j], outputs_[j].path).empty()
                                        : !existed[j] && RemoveName(outputs_[j].path);
      if (back)
        old[j].clear();
      else
        *fault += "; " + outputs_[j].path + " is written already, and could not be put back as it was";
    }
  }
  for (const std::string& name : old)
    if (!name.empty()) RemoveName(name);
  return put;
}
