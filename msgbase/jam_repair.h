// Repairing a JAM base after a writer died in the middle of its save.
//
// A message is whole when its index record in ".JDX" names its header in ".JHR", which names
// its text in ".JDT"; readers find messages through the index only. Our writer writes, in this
// order, the text, the header, the base header with the counters raised and the index record,
// and then commits the three files in one commit (platform/commit_together.h).
//
// A writer that is killed loses nothing it wrote: it leaves a beginning of that order. A power
// cut before the commit has ended may leave any part of the writes on disk, in no order at all:
// each appended region as a beginning of itself (nothing, a part or the whole of it), and the
// base header as it was or as it was written. Other programs also add the index record after
// the header it names. Together, an interrupted save leaves at most:
// - a piece of an index record at the end of ".JDX", or a last index record that names no
//   whole header (the header did not reach the disk), or a whole header whose text does not lie
//   whole in ".JDT" (the text did not);
// - behind the last header the index names, a header that no index record names: whole or in
//   part, and numbered like the next message (base number + index records), so that the next
//   message would take its number again;
// - text at the end of ".JDT" that no header names (harmless: nothing reads it, and the next
//   text is put behind it);
// - an active count in the base header one too high (it reached the disk, the message did not)
//   or one too low (the message reached the disk, the base header did not).
//
// The repair runs under the base's lock, before anything is appended (every save does it):
// 1. A piece of an index record is cut, and so is the last index record when it names no
//    whole header or a header whose text reaches past the end of ".JDT" (a text of no bytes is
//    whole wherever it points).
// 2. Behind the end of the last header an index record names, the headers are walked: the one
//    header that is cut short or numbered at or above base number + index records (a number no
//    index record has given) is cut, provided nothing behind it is a header with a number of
//    its own; bytes that are no header stop the walk and stay, and so do two or more such
//    headers (no interrupted save leaves them; a tool that rebuilds a lost index may want
//    them). A header that an index slot names, or could name (a deleted message, one moved to
//    the end of the file by an editor), is never cut.
// 3. The active count is counted afresh from the headers the index names (deleted ones not counted)
//    when anything was cut, and otherwise the first time this process repairs the base (known by
//    the identity of its ".JHR": device, inode and birth time). A wrong count with nothing to cut
//    is left only by a power cut (our writer killed with the counters raised leaves the header its
//    index record would name, which step 2 cuts), and a power cut ends this process too: once this
//    process has counted a base, its own saves and the repairs keep the count right, so the full
//    count costs one pass per base and process, not one per save. Comparing the active count with
//    the number of index records cannot stand in for it: after another program deleted one message,
//    a count one too high equals that number. When anything was cut or the count differs, the
//    active count is set, the modification counter raised and the base header written back,
//    committed; a count that finds the counter right writes nothing.
// The counters are written before anything is cut, so that a repair killed half way leaves
// what the next repair needs to see. Orphaned text stays where it is. Nothing but what an
// interrupted save appended is removed, and the files keep the layout every reader expects.
// The count reads ".JDX" and the headers it names in large blocks.
#pragma once

#include "msgbase/jam_records.h"
#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

// The open files of one base; the caller holds the base's lock.
struct JamBaseFiles {
  SharedFile& jhr;
  SharedFile& jdt;
  SharedFile& jdx;
};

// The sizes of a base's files, in bytes.
struct JamFileSizes {
  int64_t jhr = 0, jdt = 0, jdx = 0;
};

// Repairs what an interrupted save left (see the header comment), with `baseHeader` the base
// header just read under the lock, which it updates when it writes one back, and `sizes`
// receiving the files' sizes after the repair (what the save appends to). Answers 0, or the
// DOS error of a failed read, cut or write; the base counts as counted by this process only
// once a repair of it has answered 0.
[[nodiscard]] ResultCode RepairInterruptedSave(const JamBaseFiles& files,
                                               jam::BaseHeader& baseHeader, JamFileSizes& sizes);

}  // namespace kivo
