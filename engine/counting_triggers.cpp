#include "engine/counting_triggers.h"

#include <cstdint>
#include <memory>
#include <string>

#include "common/kivo_config.h"
#include "common/main_block.h"
#include "common/reverse_line_reader.h"
#include "common/state_record.h"
#include "engine/engine_log.h"
#include "engine/log_scanner.h"
#include "engine/run_context.h"
#include "engine/slot_posting.h"
#include "engine/status_box.h"

namespace kivo {

namespace {

constexpr std::string_view kOnLine = "on-line at";

// The slot's count against the caller's calls, both taken whole (64 bits, so that no
// combination of a 32-bit number of calls and a 16-bit count can overflow).
bool CallsEqual(int32_t calls, int16_t count) {
  return static_cast<int64_t>(calls) == static_cast<int64_t>(count);
}
bool CallsAreMultiple(int32_t calls, int16_t count) {
  return count != 0 && static_cast<int64_t>(calls) % static_cast<int64_t>(count) == 0;
}

// True when the last session of the log holds a line with `keyword`: the log is read backwards
// until a line holds the keyword or "on-line at", and that line is tested.
bool SessionHoldsKeyword(const RunContext& ctx, const std::string& keyword) {
  ReverseLineReader reader;
  reader.Open(ctx.raLogPath);
  const std::string line = ReadBackUntil(reader, {keyword, kOnLine});
  reader.Close();
  return LineContains(line, keyword);
}

// The configuration a trigger's slots are read from, once the state record is read back and
// saved; none when the caller is excluded from messages.
std::unique_ptr<KivoConfig> ConfigUnlessExcluded(RunContext& ctx) {
  ReloadRunState(ctx.state);
  SaveRunState(ctx.state);
  if (ctx.state.view().userExcluded()) return nullptr;
  return CurrentConfigCopy();
}

// Posts the active parts of a slot's message, each announced on the status box first.
void PostAnnouncedParts(RunContext& ctx, MessageKind kind, const ConstMessageConfig& slot,
                        const std::string& sysopName) {
  if (slot.sysopActive()) {
    ctx.screen.ShowResult("Posting Sysop report");
    PostSysopPart(ctx, kind, slot, sysopName);
  }
  if (slot.userActive()) {
    ctx.screen.ShowResult("Posting User message");
    PostUserPart(ctx, kind);
  }
}

void PostTimesOn(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  ReloadRunState(ctx.state);
  state.setTimesOnMsgNo(0);
  SaveRunState(ctx.state);
  if (state.userExcluded() || ctx.incompleteLogon) return;

  const std::unique_ptr<KivoConfig> config = CurrentConfigCopy();
  const std::string sysopName = config->main().setup().sysopName();
  for (int n = 1; n <= MainBlock::kSlots; ++n) {
    const ConstMessageConfig slot = config->main().timesOn(n);
    if (!CallsEqual(state.userCalls(), slot.count())) continue;
    ctx.screen.ShowAction("Checking for Times On messages");
    state.setTimesOnMsgNo(static_cast<uint16_t>(n));
    SaveRunState(ctx.state);
    PostAnnouncedParts(ctx, MessageKind::kTimesOn, slot, sysopName);
    ctx.screen.ShowResult("Times On messages complete");
  }
  state.setTimesOnMsgNo(0);
  SaveRunState(ctx.state);
}

void PostKeywords(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  const std::unique_ptr<KivoConfig> config = ConfigUnlessExcluded(ctx);
  if (!config) return;
  const std::string sysopName = config->main().setup().sysopName();
  for (int n = 1; n <= MainBlock::kSlots; ++n) {
    const ConstMessageConfig slot = config->main().keyword(n);
    // The keyword as stored: not trimmed, case-sensitive; an empty one is never found. A slot
    // with no active part is not searched for, as it could post nothing.
    const std::string keyword = slot.keyword();
    if ((slot.sysopActive() || slot.userActive()) && SessionHoldsKeyword(ctx, keyword)) {
      ctx.screen.ShowAction(kScanningText);
      LogLine(LogType::kInfo, "Found \"" + keyword + "\" Keyword", ctx.nodeString);
      state.setKeywordMsgNo(static_cast<uint16_t>(n));
      SaveRunState(ctx.state);
      if (slot.sysopActive()) PostSysopPart(ctx, MessageKind::kKeyword, slot, sysopName);
      if (slot.userActive()) PostUserPart(ctx, MessageKind::kKeyword);
    }
    state.setKeywordMsgNo(0);
    SaveRunState(ctx.state);
  }
}

void PostNthCall(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  const std::unique_ptr<KivoConfig> config = ConfigUnlessExcluded(ctx);
  if (!config) return;
  const std::string sysopName = config->main().setup().sysopName();
  for (int n = 1; n <= MainBlock::kSlots; ++n) {
    const ConstMessageConfig slot = config->main().nthCall(n);
    ctx.screen.ShowAction("Checking for Nth Call messages");
    state.setNthCallMsgNo(static_cast<uint16_t>(n));
    SaveRunState(ctx.state);
    if (slot.count() != 0) {
      if (CallsAreMultiple(state.userCalls(), slot.count())) {
        PostAnnouncedParts(ctx, MessageKind::kNthCall, slot, sysopName);
      }
      ctx.screen.ShowResult("Nth Call messages complete");
    }
    state.setNthCallMsgNo(0);
    SaveRunState(ctx.state);
  }
}

}  // namespace

void RunCountingTriggers(RunContext& ctx) {
  PostTimesOn(ctx);
  PostKeywords(ctx);
  PostNthCall(ctx);
}

}  // namespace kivo
