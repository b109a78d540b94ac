// The user-base scans of the daily pass: the birthday and subscription-expiry scan, and the
// scan that posts an "@all" regular, monthly or yearly message to every user who meets its
// slot's conditions. Both read USERS.BBS from its first record to its end, in blocks of whole
// records (the answers are those of reading record by record); a trailing piece shorter than a
// record is no user, and records beyond the highest number the state record can carry are not
// scanned (a posting could not name them, and actions would land on another user's record).
//
// A record whose name is empty (or only blanks) is no user: the scans pass over it.
//
// The sysop's reports list the recipients through two name lists in the current directory
// (name_list_file.h), BDAY.TMP (the users who got a birthday message in this pass) and SCAN.TMP
// (the recipients of one slot), with the number of lines plus 1 kept in birthdayNameCount and
// whoToCount of the state record. Both files are deleted after their report.
//
// Both scans keep their places in the daily pass's progress (daily_progress.h): every user's
// post is recorded when made, and a scan that an earlier run of the pass left unfinished is
// taken up there, with its name list as that run left it at its last recorded post.
//
// Every posting call is one hand-over of the state record through KIVO.DAT (slot_posting.h).
// USERS.BBS that cannot be opened shows error screen 8 and ends the run with exit code 0
// (FatalExit(0)); a read error in it, or a name list that cannot be written, ends the run with
// a RuntimeError.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/message_config.h"
#include "common/message_kinds.h"
#include "engine/daily_progress.h"
#include "platform/clock.h"

namespace kivo {

struct RunContext;

// The value of a list counter for `names` lines: names + 1, held at the 16-bit limit.
uint16_t ListCounterFor(int names);

// Whether a user born on `birthDate` ("MM-DD-YY") has a birthday on `today`: the first five
// characters equal today's "MM-DD". A date of blanks never does, and 02-29 only in leap years.
bool BirthdayIsToday(std::string_view birthDate, const LocalDateTime& today);

// The day number on which a subscription date "MM-DD-YY" expires, the year read as one of the
// 1900s ("05" is 1905); nothing for an empty date or "  -  -  ". A piece that is no number
// counts as 0.
std::optional<int32_t> SubscriptionExpiryDay(std::string_view subscriptionDate);

// The birthday and subscription-expiry scan over USERS.BBS at `usersPath`, for `today`: the
// birthday messages of birthday slots 1 to 10 with BDAY.TMP and the birthday report (built from
// slot 1, posted when any slot's sysop part is active and somebody got a message), and the
// expiry reports, messages and counter resets of the subscription slots.
void RunBirthdayAndSubscriptionScan(RunContext& ctx, std::string_view usersPath,
                                    const LocalDateTime& today, DailyProgress& progress);

// The "@all" scan of one slot: every user within the slot's security range who meets its
// flags, age, language, sex and group gets a user message of `kind` (13, 14 or 15; the caller
// has set the kind's message number), with the actions of the slot applied, and is listed in
// SCAN.TMP; then, when anybody got one, the sysop and the slot's co-sysops get the report that
// lists them, whatever the slot's sysop part says. Nobody: the log line "No Users meet
// conditions for message..." and no report. Its places in the pass are those of slot
// `slotNo` of the daily step `step`.
void RunAllUsersScan(RunContext& ctx, MessageKind kind, const ConstMessageConfig& slot,
                     std::string_view usersPath, const LocalDateTime& today,
                     DailyProgress& progress, DailyStep step, int slotNo);

}  // namespace kivo
