#include "engine/slot_posting.h"

#include <string>

#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/posting.h"
#include "engine/run_context.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

constexpr int kCoSysops = 3;

// One posting call with the state record handed over through KIVO.DAT.
template <class Post>
void HandOver(RunContext& ctx, Post post) {
  SaveRunState(ctx);
  post();
  ReloadRunState(ctx);
  SaveRunState(ctx);
}

}  // namespace

void SaveRunState(RunContext& ctx) { WriteStateRecord(ctx.state.view()); }

void ReloadRunState(RunContext& ctx) {
  if (ResultCode rc = ReadStateRecord(ctx.state.view()); !rc.ok()) {
    throw RuntimeError(rc.code(), std::string(kStateFileName), "open");
  }
}

std::unique_ptr<KivoConfig> CurrentConfig(const RunContext& ctx) {
  auto config = std::make_unique<KivoConfig>(ctx.config);
  try {
    // A failed load leaves the blocks as they were: the start-up copy.
    (void)config->LoadMainAndMidnight(kConfigFileName);
  } catch (const RuntimeError&) {
    *config = ctx.config;
  }
  return config;
}

void PostSysopPart(RunContext& ctx, MessageKind kind, const MessageConfig& slot,
                   std::string_view sysopName) {
  const StateRecord& state = ctx.state.view();
  state.setReportTo(sysopName);
  HandOver(ctx, [&] { PostSysopReport(kind, ctx.nodeString); });
  if (!slot.coSysopFeature()) return;
  for (int n = 1; n <= kCoSysops; ++n) {
    const std::string name = slot.coSysops(n);
    // A name of blanks addresses nobody.
    if (TrimTrailing(name, ' ').empty()) continue;
    state.setReportTo(name);
    HandOver(ctx, [&] { PostSysopReport(kind, ctx.nodeString); });
  }
}

void PostUserPart(RunContext& ctx, MessageKind kind) {
  HandOver(ctx, [&] { PostUserMessage(kind, ctx.nodeString); });
}

}  // namespace kivo
