#include "engine/session_events.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/kivo_config.h"
#include "common/main_block.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/run_context.h"
#include "engine/slot_posting.h"
#include "engine/status_box.h"

namespace kivo {

namespace {

// One of the four event kinds: its group of slots in block 1 and its texts.
struct EventKind {
  MessageKind kind;
  size_t firstSlot;  // offset of slot 1 in MainBlock
  std::string_view inactiveText;
};

constexpr EventKind kWelcome{MessageKind::kNewUser, MainBlock::kWelcome, "Welcome msgs INACTIVE"};
constexpr EventKind kCarrierDrop{MessageKind::kCarrierDrop, MainBlock::kCarrierDrop,
                                 "Carrier Drop msgs INACTIVE"};
constexpr EventKind kUpload{MessageKind::kUpload, MainBlock::kUpload, "Upload msgs INACTIVE"};
constexpr EventKind kWatchdog{MessageKind::kWatchdog, MainBlock::kWatchdog,
                              "Watchdog msgs INACTIVE"};

// The activity answer of a kind: nothing when no slot has an active part. Otherwise the letter
// set last in the walk over slots 1 to 10: an active sysop part sets 'S'; an active user part
// then sets 'B' when a part before it (of its slot or of an earlier one) was active, else 'U'.
std::optional<char> ActivityLetter(const MainBlock& main, size_t firstSlot) {
  std::optional<char> letter;
  for (int n = 1; n <= MainBlock::kSlots; ++n) {
    const ConstMessageConfig slot = main.Slot(firstSlot, n);
    if (slot.sysopActive()) letter = 'S';
    if (slot.userActive()) letter = letter ? 'B' : 'U';
  }
  return letter;
}

void ReportInactive(RunContext& ctx, const EventKind& event) {
  ctx.screen.ShowResult(event.inactiveText);
  LogLine(LogType::kInfo, std::string(event.inactiveText) + ", No further action taken",
          ctx.nodeString);
}

// Stores the letter of an active kind; an excluded caller gets 'S' (sysop reports only) and
// the "User is Excluded!" texts.
void StoreActivity(RunContext& ctx, char letter) {
  StateRecord& state = ctx.state.view();
  state.setActiveCheckState(letter);
  if (state.userExcluded()) {
    state.setActiveCheckState('S');
    ctx.screen.ShowResult("User is Excluded!");
    LogLine(LogType::kInfo, "User is Excluded!", ctx.nodeString);
  }
}

// Slots 1 to 10 of a kind: the sysop part with its co-sysop copies, then the user part unless
// the caller is excluded, each with eventMsgNo the slot's number.
void PostEventSlots(RunContext& ctx, const KivoConfig& config, const EventKind& event) {
  StateRecord& state = ctx.state.view();
  const std::string sysopName = config.main().setup().sysopName();
  SaveRunState(ctx.state);
  for (int n = 1; n <= MainBlock::kSlots; ++n) {
    const ConstMessageConfig slot = config.main().Slot(event.firstSlot, n);
    SaveRunState(ctx.state);
    if (slot.sysopActive()) {
      state.setEventMsgNo(static_cast<uint16_t>(n));
      PostSysopPart(ctx, event.kind, slot, sysopName);
    }
    if (!state.userExcluded() && slot.userActive()) {
      state.setEventMsgNo(static_cast<uint16_t>(n));
      PostUserPart(ctx, event.kind);
    }
    ReloadRunState(ctx.state);
  }
}

// The common course of the four posting kinds: the activity answer, then either the inactive
// texts or the slots. `beforeSlots` runs for an active kind after the letter is stored.
template <class BeforeSlots>
void HandleEventKind(RunContext& ctx, const EventKind& event, BeforeSlots beforeSlots) {
  const std::unique_ptr<KivoConfig> config = CurrentConfigCopy();
  const std::optional<char> letter = ActivityLetter(config->main(), event.firstSlot);
  if (!letter) {
    ReportInactive(ctx, event);
    return;
  }
  StoreActivity(ctx, *letter);
  beforeSlots();
  PostEventSlots(ctx, *config, event);
}

void FinishKind(RunContext& ctx) {
  ctx.state->setActiveCheckState('X');
  SaveRunState(ctx.state);
}

void PostNewUser(RunContext& ctx) {
  LogLine(LogType::kInfo, "*NEW USER* You may wish to check their details?", ctx.nodeString);
  HandleEventKind(ctx, kWelcome, [] {});
  FinishKind(ctx);
}

void PostCarrierDrop(RunContext& ctx) {
  LogLine(LogType::kWarning,
          ctx.externalDrop ? "User DROPPED CARRIER in External Program"
                           : "User DROPPED CARRIER in RemoteAccess",
          ctx.nodeString);
  // A drop inside a door named by a door string is reported like any other drop.
  HandleEventKind(ctx, kCarrierDrop, [&] { ctx.state->setDoorName("RemoteAccess"); });
  ctx.state->setCarrierHandledState('X');
  ctx.state->setEventMsgNo(0);
  FinishKind(ctx);
}

// The session ended inside an external program and nothing tells whether the carrier was
// lost there: when carrier-drop messages are in use the sysop is told so; nothing is posted.
void ReportUndeterminedDrop(RunContext& ctx) {
  ctx.screen.ShowAction(kScanningText);
  ReloadRunState(ctx.state);
  const std::unique_ptr<KivoConfig> config = CurrentConfigCopy();
  if (const std::optional<char> letter = ActivityLetter(config->main(), kCarrierDrop.firstSlot)) {
    ctx.state->setActiveCheckState(ctx.state->userExcluded() ? 'S' : *letter);
    SaveRunState(ctx.state);
    ctx.screen.ShowAction(kWorkingText);
    ctx.screen.ShowResult("User was in an external program");
    LogLine(LogType::kInfo, "Unable to determine if the user dropped carrier!", ctx.nodeString);
    LogLine(LogType::kInfo, "Because they were in an external program.", ctx.nodeString);
    LogLine(LogType::kInfo, "No further action taken", ctx.nodeString);
    ReloadRunState(ctx.state);
  }
  ctx.state->setCarrierHandledState('X');
  FinishKind(ctx);
}

void PostUpload(RunContext& ctx) {
  LogLine(LogType::kInfo, "User Uploaded files:", ctx.nodeString);
  HandleEventKind(ctx, kUpload, [&] {
    // The list holds the last upload first; the log shows them in the order of the uploads.
    StateRecord& state = ctx.state.view();
    const int count = std::min<int>(state.uploadCount(), StateRecord::kUploadEntries);
    for (int i = count; i >= 1; --i) {
      LogLine(LogType::kInfo, TrimTrailing(state.uploadedFile(i), ' '), ctx.nodeString);
    }
  });
  FinishKind(ctx);
}

void PostWatchdog(RunContext& ctx) {
  LogLine(LogType::kWarning, "User Exceeded maximum Password attempts!!!", ctx.nodeString);
  HandleEventKind(ctx, kWatchdog, [] {});
  FinishKind(ctx);
}

}  // namespace

void PostSessionEvents(RunContext& ctx) {
  // Each event reads its state bytes from the run's copy, which every posting call keeps in
  // step with KIVO.DAT; the bytes themselves stay as the scanner set them.
  StateRecord& state = ctx.state.view();
  if (state.newUserState() == 'N') PostNewUser(ctx);
  if (state.carrierDropState() == 'C' && state.watchdogState() != 'W') PostCarrierDrop(ctx);
  if (state.carrierDropState() == 'D') ReportUndeterminedDrop(ctx);
  if (state.uploadState() == 'U') PostUpload(ctx);
  if (state.watchdogState() == 'W') PostWatchdog(ctx);
}

}  // namespace kivo
