// Repairing a Hudson base after a writer died in the middle of its save.
//
// A save appends one record to each of MSGHDR.BBS, MSGTOIDX.BBS and MSGIDX.BBS (parallel
// files: record n of each belongs to the same message), its text blocks to MSGTXT.BBS and,
// for exported mail, one entry to ECHOMAIL.BBS or NETMAIL.BBS, and rewrites the counters of
// MSGINFO.BBS. Our writer writes in this order: the text, the header, the to-name record, the
// index record, the export entry, the counters; then it commits all of them together, once.
//
// A writer killed anywhere in that order (the written bytes survive) leaves a prefix of it; a
// power cut before the commit has finished leaves any part of it: each appended region as a
// prefix of itself, and the 406 bytes of the counters all old or all new. Either way, and in
// another program's order too, the base holds at most:
// - one record too many in some of the three parallel files, or a piece of a record at the
//   end of one of them: the message was not complete, since a complete message has its record
//   in all three;
// - a last header, in all three files, whose text blocks do not all lie in MSGTXT.BBS (the
//   records reached the disk, the end of the text did not);
// - export entries at the end of a list that name a header record no longer there, or a piece
//   of an entry;
// - counters that do not count the last message although it is whole (the records reached
//   the disk, the counters did not), which would make the next message take its number again;
// - counters that count a message whose records did not reach the disk: the highest number
//   above the last header's, the active counts one too high;
// - a whole last message that waits for export without its entry in its list;
// - text blocks at the end of MSGTXT.BBS that no header names (harmless: nothing reads them,
//   and the next text is put behind them).
//
// The repair runs under the base's update lock, before anything is appended (every save does
// it, and an open that finds the sizes disagreeing does it too). The checks cost a few sizes
// and reads on every save; the work is done only where they find something:
// 1. The three parallel files are cut back to the records all three hold. This is done only
//    when no file holds more than one record beyond that (what an interrupted save leaves);
//    a greater disagreement is no interrupted save, and the base stays refused (5000) for the
//    sysop to repair. A complete message has its records in all three files, so nothing cut
//    is ever part of a complete message, ours or another program's.
// 2. The last of those records goes too when its header's text does not lie whole in
//    MSGTXT.BBS ((StartBlock + NumBlocks) * 256 bytes at most): that message was not complete
//    either. Only the last: one save was interrupted, and the messages before it are whole.
// 3. Export entries at the end of ECHOMAIL.BBS and NETMAIL.BBS that name no header left, and a
//    piece of an entry there, are cut.
// 4. The counters are counted afresh from the headers (active messages in all and per board;
//    the highest number raised to the headers' highest, never lowered: a number the lost
//    message may have had is not given again, and a gap is harmless) and written back,
//    committed, when records were cut, or when the last header's number and the highest
//    number of the counters differ in either direction.
// 5. A whole last message that waits for export (its unmoved-outgoing bit set) gets its entry
//    in its list when the list lacks one, whatever the counters say.
// The steps write in the order 3 and 5 (each list committed), 4 (committed), 1 and 2, so that
// a repair killed or cut off half way leaves what the next repair needs to see: the records it
// cuts and the header it reads are the evidence for the lists and the counters it writes, and
// they are changed last. The cuts are committed too, before the save appends in their place:
// a power cut in that save's commit then finds its new records, or a prefix of them, where the
// cut ones were, never the two mixed. Orphaned text blocks stay where they are. The files keep
// the layout every reader expects; nothing but what an interrupted save appended is removed.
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
  SharedFile& txt;
  // The directory, ending with a separator (or empty), in which the export lists lie.
  std::string_view directory;
  // The export list the save that follows appends to ("ECHOMAIL.BBS" or "NETMAIL.BBS"; empty
  // for none): the repair leaves it open in `saveList` when it is there (by any case of its
  // name), and not open when it is not, so that the save need not look for it again.
  std::string_view saveListName = {};
  SharedFile* saveList = nullptr;
};

// Repairs what an interrupted save left (see the header comment), with `counters` the counters
// just read under the lock, which it updates when it counts them afresh. Answers 0 when the
// base is whole (repaired or not), 5000 when its files disagree beyond what an interrupted
// save leaves, or the DOS error of a failed read, cut or write.
[[nodiscard]] ResultCode RepairInterruptedSave(const HudsonBaseFiles& files,
                                               hudson::MsgInfoRecord& counters);

}  // namespace kivo
