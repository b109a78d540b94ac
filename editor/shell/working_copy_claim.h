// The editor's hold on KIVO.$$$, its working copy in the current directory, for its lifetime.
//
// KIVO.$$$ is the only store of the unsaved edits, so a second editor started in the same
// directory must not touch it: the first editor holds an OFD write lock on it from start-up to
// exit, and a second one finds the lock taken before it changes a byte (the file is opened, or
// created when missing, without truncation, and only rewritten once locked). The lock is an
// fcntl lock, so it also reaches editors on other machines sharing the directory over NFS or
// SMB with locking, and it goes away with the process, so a crashed editor blocks nobody.
#pragma once

#include "platform/shared_file.h"

namespace kivo::editor {

class WorkingCopyClaim {
 public:
  enum class Outcome { kClaimed, kInUse };

  WorkingCopyClaim() = default;
  WorkingCopyClaim(const WorkingCopyClaim&) = delete;
  WorkingCopyClaim& operator=(const WorkingCopyClaim&) = delete;

  // Opens KIVO.$$$ (created when missing, never truncated) and locks it. kInUse when another
  // editor holds it; the file is then left as it was. Throws RuntimeError with the DOS error
  // when it can be neither opened nor created (a directory of that name, a directory the user
  // may not write).
  Outcome Claim();

  // Start-up: KIVO.$$$ is rewritten with the three blocks of KIVO.CFG, which is created with
  // the creation values first when there is none. Throws RuntimeError; KIVO.CFG is then as it
  // was.
  void Fill();

  // Exit: deletes KIVO.$$$ and lets it go. Throws RuntimeError when it cannot be deleted.
  void Remove();

 private:
  SharedFile file_;
};

}  // namespace kivo::editor
