/*
 * Turns one part of a message slot into posting calls. Each copy passes through its progress unit
 * first, which decides whether it is still to be made, then through the state file hand-over, and
 * the result is added to the run's tally.
 */
#include "engine/slot_posting.h"

#include <string>

#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/posting/posting.h"
#include "engine/run_context.h"

namespace kivo {

namespace {

constexpr int kCoSysops = 3;

}  // namespace

void PostSysopPart(RunContext& ctx, MessageKind kind, const ConstMessageConfig& slot,
                   std::string_view sysopName, const DailyUnit& unit) {
  StateRecord& state = ctx.state.view();
  auto post = [&](uint8_t copy, std::string_view addressee) {
    unit.Post(copy, [&] {
      state.setReportTo(addressee);
      PostThroughStateFile(ctx.state,
                           [&] { ctx.tally += PostSysopReport(kind, ctx.nodeString, ctx.screen); });
    });
  };
  post(0, sysopName);
  if (!slot.coSysopFeature()) return;
  // The copy number is the name's position, not a running count: with the second name blank,
  // copies 0, 1 and 3 are posted.
  for (int n = 1; n <= kCoSysops; ++n) {
    const std::string name = slot.coSysops(n);
    // A name of blanks addresses nobody.
    if (TrimTrailing(name, ' ').empty()) continue;
    post(static_cast<uint8_t>(n), name);
  }
}

void PostUserPart(RunContext& ctx, MessageKind kind, const DailyUnit& unit) {
  unit.Post(DailyMark::kUserCopy, [&] {
    PostThroughStateFile(ctx.state,
                         [&] { ctx.tally += PostUserMessage(kind, ctx.nodeString, ctx.screen); });
  });
}

}  // namespace kivo
