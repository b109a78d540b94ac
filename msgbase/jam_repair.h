// Repairing a JAM base after a writer died in the middle of its save.
//
// A message is whole when its index record in ".JDX" names its header in ".JHR", which names
// its text in ".JDT"; readers find messages through the index only. Our writer saves in this
// order: the text, then the header (both committed), then the base header with the counters
// raised (committed), and the index record last (committed): the index record makes the
// message. A writer killed anywhere in that order (or in the order of another program, which
// also adds the index record after the header it names) leaves at most:
// - a piece of an index record at the end of ".JDX", or a last index record that names no
//   whole header (the header did not reach the disk before a power cut);
// - behind the last header the index names, a header that no index record names yet: whole
//   or in part, and numbered like the next message (base number + index records), so that the
//   next message would take its number again;
// - text at the end of ".JDT" that no header names (harmless: nothing reads it, and the next
//   text is put behind it);
// - counters of the base header that count a message that is not there.
//
// The repair runs under the base's lock, before anything is appended (every save does it):
// 1. A piece of an index record is cut, and so is the last index record when it names no
//    whole header.
// 2. Behind the end of the last header an index record names, the headers are walked: the one
//    header that is cut short or numbered at or above base number + index records (a number no
//    index record has given) is cut, provided nothing behind it is a header with a number of
//    its own; bytes that are no header stop the walk and stay, and so do two or more such
//    headers (no interrupted save leaves them; a tool that rebuilds a lost index may want
//    them). A header that an index slot names, or could name (a deleted message, one moved to
//    the end of the file by an editor), is never cut.
// 3. When anything was cut, the active count of the base header is counted afresh from the
//    headers the index names (deleted ones not counted), the modification counter is raised,
//    and the base header is written back, committed.
// The counters are written before anything is cut, so that a repair killed half way leaves
// what the next repair needs to see. Orphaned text stays where it is. Nothing but what an
// interrupted save appended is removed, and the files keep the layout every reader expects.
#pragma once

#include "msgbase/jam_records.h"
#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

// The open files of one base; the caller holds the base's lock.
struct JamBaseFiles {
  SharedFile& jhr;
  SharedFile& jdx;
};

// Repairs what an interrupted save left (see the header comment), with `baseHeader` the base
// header just read under the lock, which it updates when it writes one back. Answers 0, or the
// DOS error of a failed read, cut or write.
[[nodiscard]] ResultCode RepairInterruptedSave(const JamBaseFiles& files,
                                               jam::BaseHeader& baseHeader);

}  // namespace kivo
