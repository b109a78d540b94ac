// Repairing a Hudson base after a writer died in the middle of its save.
//
// A save appends one record to each of MSGHDR.BBS, MSGTOIDX.BBS and MSGIDX.BBS (parallel
// files: record n of each belongs to the same message), its text blocks to MSGTXT.BBS and,
// for exported mail, one entry to ECHOMAIL.BBS or NETMAIL.BBS, and then rewrites the counters
// of MSGINFO.BBS. Our writer goes in this order: the text, committed; the header, the to-name
// record, the index record and the export entry; these committed; the counters, committed.
// A writer killed anywhere in that order (or in another program's order) leaves at most:
// - one record too many in some of the three parallel files, or a piece of a record at the
//   end of one of them: the message was not complete, since a complete message has its
//   record in all three;
// - export entries at the end of a list that name a header record no longer there;
// - counters that do not count the last message yet, although all its records are there
//   (killed after its records, before the counters), which would make the next message take
//   its number again; and its export entry may be missing;
// - text blocks at the end of MSGTXT.BBS that no header names (harmless: nothing reads them,
//   and the next text is put behind them).
//
// The repair runs under the base's update lock, before anything is appended (every save does
// it, and an open that finds the sizes disagreeing does it too):
// 1. The three parallel files are cut back to the records all three hold. This is done only
//    when no file holds more than one record beyond that (what an interrupted save leaves);
//    a greater disagreement is no interrupted save, and the base stays refused (5000) for the
//    sysop to repair. A complete message has its records in all three files, so nothing cut
//    is ever part of a complete message, ours or another program's.
// 2. Export entries at the end of ECHOMAIL.BBS and NETMAIL.BBS that name no header, and a
//    piece of an entry there, are cut.
// 3. When records were cut, or the last header carries a number above the highest number the
//    counters know, the counters are counted afresh from the headers (active messages in all
//    and per board; the highest number is raised to the headers' highest, never lowered) and
//    written back, committed. A last message whose counters were missing and which waits for
//    export (its unmoved-outgoing bit set) gets its export entry when its list lacks one.
// The steps are done in the order 2, 3, 1, so that a repair killed half way leaves what the next
// repair needs to see: the records it cuts are the evidence for the counters it writes.
// Orphaned text blocks stay where they are. The files keep the layout every reader expects;
// nothing but what an interrupted save appended is removed.
#pragma once

#include <string_view>

#include "msgbase/hudson_records.h"
#include "platform/result_code.h"
#include "platform/shared_file.h"

namespace kivo {

// The open files of one base; the caller holds the update lock.
struct HudsonBaseFiles {
  SharedFile& info;
  SharedFile& hdr;
  SharedFile& idx;
  SharedFile& toIdx;
  // The directory, ending with a separator (or empty), in which the export lists lie.
  std::string_view directory;
};

// Repairs what an interrupted save left (see the header comment), with `counters` the counters
// just read under the lock, which it updates when it counts them afresh. Answers 0 when the
// base is whole (repaired or not), 5000 when its files disagree beyond what an interrupted
// save leaves, or the DOS error of a failed read, cut or write.
[[nodiscard]] ResultCode RepairInterruptedSave(const HudsonBaseFiles& files,
                                               hudson::MsgInfoRecord& counters);

}  // namespace kivo
