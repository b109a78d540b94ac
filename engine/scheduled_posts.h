// The scheduled posts of the daily pass: the ten monthly slots (a day of the month), the ten
// yearly slots (a day of a year) and the ten regular slots (every `count` days), each walked
// from slot 1 to 10.
//
// A due slot whose postTo is "@all" (in any case) goes through the whole user base (the "@all"
// scan of user_scans.h), when its user part is active. Any other postTo names the one
// addressee: the sysop part, when active, reports to the sysop and the co-sysops with SCAN.TMP
// listing that addressee, and the user part posts one message to it, without actions.
//
// A regular slot keeps the day number of its last posting in regularLastPost of the state
// record: it is due at the first daily pass (0, never posted), then on the first daily pass
// `count` or more days after its last posting, so a day without a daily pass delays the post
// to the next pass rather than dropping the schedule. A count of 0 or less posts once only.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/message_config.h"
#include "common/message_kinds.h"
#include "platform/clock.h"

namespace kivo {

struct RunContext;
class DailyProgress;

enum class ScheduleKind { kMonthly, kYearly, kRegular };

// The message kind of a schedule: 13 monthly, 14 yearly, 15 regular.
MessageKind ScheduleMessageKind(ScheduleKind schedule);

// Whether "@all" is what `postTo` says (the letters in any case).
bool PostsToAllUsers(std::string_view postTo);

// Whether a regular slot last posted on day `lastPost` (0 never) with the interval `count` is
// due on day `today`: never posted, or exactly `count` days after the last post (a count of 0
// posts once).
bool RegularPostDue(int32_t lastPost, int count, int32_t today);

// Whether slot `slotNo` of `schedule` is due `today`; `lastPost` is its regularLastPost (only
// the regular schedule reads it).
bool ScheduledPostDue(ScheduleKind schedule, const ConstMessageConfig& slot, int32_t lastPost,
                      const LocalDateTime& today);

// Walks the ten slots of `schedule` and posts the due ones. The kind's message number field
// holds the slot being worked on; the caller resets it afterwards. Each post is a place of the
// daily pass's progress (daily_progress.h): a slot an earlier run of the pass got past is not
// looked at again, and a post it recorded as made is not made again.
void RunScheduledPosts(RunContext& ctx, ScheduleKind schedule, std::string_view usersPath,
                       const LocalDateTime& today, DailyProgress& progress);

}  // namespace kivo
