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
                   std::string_view sysopName) {
  StateRecord& state = ctx.state.view();
  state.setReportTo(sysopName);
  PostThroughStateFile(ctx.state,
                       [&] { ctx.tally += PostSysopReport(kind, ctx.nodeString, ctx.screen); });
  if (!slot.coSysopFeature()) return;
  for (int n = 1; n <= kCoSysops; ++n) {
    const std::string name = slot.coSysops(n);
    // A name of blanks addresses nobody.
    if (TrimTrailing(name, ' ').empty()) continue;
    state.setReportTo(name);
    PostThroughStateFile(ctx.state,
                         [&] { ctx.tally += PostSysopReport(kind, ctx.nodeString, ctx.screen); });
  }
}

void PostUserPart(RunContext& ctx, MessageKind kind) {
  PostThroughStateFile(ctx.state,
                       [&] { ctx.tally += PostUserMessage(kind, ctx.nodeString, ctx.screen); });
}

}  // namespace kivo
