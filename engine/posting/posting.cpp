#include "engine/posting/posting.h"

#include <memory>
#include <optional>

#include "common/kivo_config.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/posting/attachment.h"
#include "engine/posting/conditions.h"
#include "engine/posting/kind_table.h"
#include "engine/posting/pending_message.h"
#include "engine/posting/post_message.h"
#include "engine/posting/template_expansion.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

std::string AddressText(const FidoAddress& a) {
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) + "." +
         std::to_string(a.point);
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The per-call working set: the configuration and the state record as read at the start of
// the call, and the pending message.
class Posting {
 public:
  Posting(std::string_view nodeText, EngineScreen& screen)
      : config_(CurrentConfigShared()), node_(nodeText), screen_(screen) {
    // The log's name is bound afresh at every line (engine_log.h); nothing to do for it here.
    ReadStateFile(state());
    SetMessageDefaults(message_);
  }

  StateRecord& state() { return state_.view(); }
  PendingMessage& message() { return message_; }
  const KivoConfig& config() const { return *config_; }
  ConstSystemSetup setup() const { return config_->main().setup(); }
  const std::string& node() const { return node_; }
  EngineScreen& screen() { return screen_; }

  void Write() { WriteStateFile(state()); }
  void Read() { ReadStateFile(state()); }
  void Warn(std::string_view text) { LogLine(LogType::kWarning, text, node_); }
  void Info(std::string_view text) { LogLine(LogType::kInfo, text, node_); }

  // Slot n of the kind's group, or none (with a log line) when n is no slot number.
  std::optional<ConstMessageConfig> Slot(ConfigKind kind, int n) {
    if (n < 1 || n > MainBlock::kSlots) {
      Warn("No message #" + std::to_string(n) + " to post (message numbers are 1 to 10)");
      return std::nullopt;
    }
    return config_->message(kind, n);
  }

  void Count(std::string_view counterName) {
    const int index = CounterIndex(counterName).value_or(0);
    state().setCounter(index, static_cast<uint16_t>(state().counter(index) + 1));
    Write();
  }

  // Echomail ("E") or, where allowed, netmail ("N") set-up; any other type stays local.
  void SetUpMail(char type, std::string_view originText, const FidoAddress& origin,
                 bool netmailAllowed, const FidoAddress& destination) {
    if (type == 'E') {
      message_.msgOriginText = PendingMessage::Cut(originText, PendingMessage::kOriginCapacity);
      message_.msgAddressText = FormatFidoAddress(origin);
      SetEchoMode(message_);
    } else if (type == 'N' && netmailAllowed) {
      message_.msgOriginText = PendingMessage::Cut(originText, PendingMessage::kOriginCapacity);
      message_.msgAddressText = FormatFidoAddress(origin);
      SetNetmailMode(message_, AddressText(origin), AddressText(destination));
    }
  }

  ExpansionContext Context() {
    return ExpansionContext{state(), message_, setup().systemName(), node_, {}};
  }

  // Posts the pending message and reports how that went: a missing template, the line
  // `savedText` makes of the message as posted (its template may have changed the sender or
  // the addressee), or the save error of a `what` message; each failure with the file or area
  // and the reason.
  void PostAndReport(std::string (*savedText)(const PendingMessage&), std::string_view what) {
    ExpansionContext context = Context();
    const PostReport report = PostMessage(context, screen_);
    ++tally_.posts;
    switch (report.outcome) {
      case PostOutcome::kTemplateMissing:
        ++tally_.failedPosts;
        Warn("Msg template file does NOT exist! (" + report.reason + ")");
        return;
      case PostOutcome::kSaved: {
        const std::string saved = savedText(message_);
        Info(saved);
        screen_.ShowResult(saved);
        return;
      }
      case PostOutcome::kNotSaved:
        ++tally_.failedPosts;
        ReportSaveError(what, report.reason);
        // Nothing that follows could be saved either: the run ends here, and the daily pass
        // takes up this message again at the next run.
        if (message_.saveCode == dos::kDiskFull) {
          throw RuntimeError(runtime::kDiskWrite, message_.areaId, "write");
        }
        return;
    }
  }

  // The four lines of a message that was not saved stay as they are; one line below them
  // names the area and the reason.
  void ReportSaveError(std::string_view what, std::string_view reason) {
    const std::string first = "Error saving " + std::string(what) + " message!";
    Warn(first);
    Warn("Either there is an error in your setup, the message");
    Warn("template doesn't exist, OR the msgbase is locked by");
    Warn("another process!");
    Warn("Reason: " + std::string(reason));
    screen_.ShowResult(first);
  }

  // A change of the user's record that failed counts for the run's end.
  void CountActions(const ActionResults& results) {
    if (results.recordFailed) ++tally_.failedRecordChanges;
  }

  const PostingTally& tally() const { return tally_; }

 private:
  std::shared_ptr<const KivoConfig> config_;
  OwnedRecord<StateRecord> state_;
  PendingMessage message_;
  std::string node_;
  EngineScreen& screen_;
  PostingTally tally_;
};

// The steps of a user message.

// The code of the first of the slot's six conditions the user fails, or kConditionsHold. The
// flag check is kept as flagsMatch in KIVO.DAT.
int UserConditionFailure(Posting& p, const ConstMessageConfig& slot) {
  StateRecord& state = p.state();
  const int sexCode = SexCode(slot.sexCond());
  const int age = UserAge(state.userBirthDate(), CurrentClock().Now());
  CheckFlags(CondFlagsString(slot), state);
  return CheckConditions(slot, sexCode, age, state);
}

// The addressee the state record names for the kind: the birthday user, the subscriber, or the
// caller; a scheduled post is addressed by AddressScheduledPost.
void AddressUserMessage(Posting& p, MessageKind kind) {
  StateRecord& state = p.state();
  PendingMessage& m = p.message();
  switch (kind) {
    case MessageKind::kBirthdayUser:
      m.SetTo(state.birthdayUserName());
      break;
    case MessageKind::kSubsExpiry:
      m.SetTo(state.subsUserName());
      p.Write();
      break;
    default:
      if (!IsScheduled(kind)) m.SetTo(state.userName());
      break;
  }
}

// A scheduled post goes to the slot's postTo: "@all" (any case) is the user the scan chose,
// any other text names the user, who then is the user of the state record.
void AddressScheduledPost(Posting& p, const ConstMessageConfig& slot) {
  StateRecord& state = p.state();
  PendingMessage& m = p.message();
  p.Write();
  const std::string postTo = slot.postTo();
  m.SetTo(postTo);
  if (LowerCase(postTo) != "@all") {
    state.setUserName(postTo);
  } else {
    m.SetTo(state.userName());
  }
  p.Write();
  p.Read();
}

// "Posting <title> #n", with the caller's calls for times-on messages and the addressee for
// the kinds that are not addressed to the caller.
void TitleUserMessage(Posting& p, const KindRow& row, int n) {
  PendingMessage& m = p.message();
  std::string title = "Posting " + std::string(row.user.title) + " #" + std::to_string(n);
  if (row.kind == MessageKind::kTimesOn) {
    title += " (#" + std::to_string(p.state().userCalls()) + " calls)";
  }
  if (row.kind == MessageKind::kBirthdayUser || row.kind == MessageKind::kSubsExpiry ||
      IsScheduled(row.kind)) {
    title += " to " + m.msgTo;
  }
  m.msgTitle = PendingMessage::Cut(title, PendingMessage::kTitleCapacity);
}

// The slot's subject with its metastrings expanded; the kind's default (with the system's name
// behind a welcome's) when that comes out empty.
std::string UserMessageSubject(Posting& p, const KindRow& row, const ConstMessageConfig& slot) {
  ExpansionContext context = p.Context();
  std::string subject = PendingMessage::Cut(ExpandMetastrings(slot.subject(), context),
                                            PendingMessage::kSubjectCapacity);
  if (!subject.empty()) return subject;
  subject = row.user.subject;
  if (row.kind == MessageKind::kNewUser) subject += p.setup().systemName();
  return PendingMessage::Cut(subject, PendingMessage::kSubjectCapacity);
}

// The slot's file attach (a local message copies the file named by the subject, a netmail
// message marks it) and its actions on the user's record, logged.
void ActOnUser(Posting& p, const ConstMessageConfig& slot, std::string& subject) {
  StateRecord& state = p.state();
  PendingMessage& m = p.message();
  if (slot.fileAttach()) {
    if (slot.userMsgType() == 'L') {
      const std::string file = subject;
      CopyAttachment(file, subject, m, state, p.node(), p.screen());
    } else if (slot.userMsgType() == 'N') {
      m.msgAttach = true;
    }
  }
  const ActionResults results =
      ApplyUserActions(slot.secLevelAction(), slot.secLevelValue(), slot.secLevelLimit(),
                       slot.groupAction(), ActionFlagsString(slot), p.node(), p.screen(), state);
  LogActionResults(results, p.node());
  p.CountActions(results);
}

// From the sysop or the co-sysop the slot names, with the slot's template, into the slot's area
// (or the default user area).
void SetSenderTemplateAndArea(Posting& p, const ConstMessageConfig& slot) {
  PendingMessage& m = p.message();
  const int from = slot.postFrom();
  m.SetFrom(from >= 1 && from <= 3 ? slot.coSysops(from) : p.setup().sysopName());
  m.templatePath = p.setup().templateDir() + slot.userTemplate();
  m.areaId = ResolveAreaId(slot.userArea(), p.setup().defaultUserArea(), p.state().msgBasePath());
}

// What a sysop report is made of, from a message slot or from a report record.
struct SysopPart {
  std::string area;
  std::string templateName;
  char msgType = 'L';
  std::string origin;
  FidoAddress originAddress;
};

}  // namespace

std::string SysopReportTitle(MessageKind kind, int messageNumber) {
  const KindRow* row = RowOf(kind);
  if (row == nullptr || row->sysop.title.empty()) return {};
  std::string title(row->sysop.title);
  if (row->sysop.numbered) title += " #" + std::to_string(messageNumber);
  return title;
}

std::string ResolveAreaId(std::string_view field, std::string_view defaultArea,
                          std::string_view msgBasePath) {
  auto unset = [](std::string_view area) { return area.empty() || UpperCase(area) == "H000"; };
  const std::string_view area = unset(field) ? defaultArea : field;
  if (unset(area)) return {};
  std::string id(area);
  if (area[0] != 'J' && area[0] != 'j') id += msgBasePath;
  return PendingMessage::Cut(id, PendingMessage::kAreaIdCapacity);
}

PostingTally PostSysopReport(MessageKind kind, std::string_view nodeText, EngineScreen& screen) {
  const KindRow* row = RowOf(kind);
  if (row == nullptr || row->sysop.title.empty()) return {};
  Posting p(nodeText, screen);
  StateRecord& state = p.state();
  PendingMessage& m = p.message();
  const int n = MessageNumberOf(kind, state);

  SysopPart part;
  std::optional<ConstMessageConfig> slot;
  if (kind == MessageKind::kDailyReport || kind == MessageKind::kWeeklyReport) {
    const ConstReportConfig report = p.config().report(*row->config);
    part = {report.area(), report.templateName(), report.msgType(), report.origin(),
            FidoAddress{report.zone(), report.net(), report.node(), report.point()}};
  } else {
    slot = p.Slot(*row->config, n);
    if (!slot) return {};
    part = {slot->sysopArea(), slot->sysopTemplate(), slot->sysopMsgType(), slot->sysopOrigin(),
            slot->originAddress(MessageSide::kSysop)};
  }
  m.msgTitle = PendingMessage::Cut(SysopReportTitle(kind, n), PendingMessage::kSysopTitleCapacity);

  bool passes = true;
  if (row->sysop.conditions) {
    const int sexCode = SexCode(slot->sexCond());
    CheckFlags(CondFlagsString(*slot), state);
    passes = SysopConditionsHold(*slot, sexCode, state);
  }

  if (passes) {
    p.Count(row->sysop.counter);
    p.SetUpMail(part.msgType, part.origin, part.originAddress, false, FidoAddress{});
    p.Write();
    std::string posting = "Posting Sysop " + m.msgTitle;
    if (kind == MessageKind::kTimesOn) {
      posting += " #" + std::to_string(n) + " (#" + std::to_string(state.userCalls()) + " calls)";
    }
    p.Warn(posting);
    screen.ShowResult(posting);
    m.templatePath = p.setup().templateDir() + part.templateName;
    m.areaId = ResolveAreaId(part.area, p.setup().defaultSysopArea(), state.msgBasePath());
  }

  p.Write();
  m.SetSubject(m.msgTitle);
  m.SetTo(state.reportTo());

  if (!passes) {
    p.Warn("User outside specified 'Conditions' for " + m.msgTitle + " Msg");
    p.Warn("No Sysop report sent to " + m.msgTo);
    return {};
  }

  p.PostAndReport(
      [](const PendingMessage& posted) {
        return "Saving Sysop report message for " + posted.msgTo;
      },
      "Sysop");
  return p.tally();
}

PostingTally PostUserMessage(MessageKind kind, std::string_view nodeText, EngineScreen& screen) {
  const KindRow* row = RowOf(kind);
  if (row == nullptr || row->user.title.empty()) return {};
  Posting p(nodeText, screen);
  p.message().msgFrom.clear();
  const int n = MessageNumberOf(kind, p.state());
  const std::optional<ConstMessageConfig> slot = p.Slot(*row->config, n);
  if (!slot) return {};

  // 1. The user against the slot's conditions; a user who fails them gets nothing.
  const int failure = row->user.conditions ? UserConditionFailure(p, *slot) : kConditionsHold;
  if (failure != kConditionsHold) {
    AddressUserMessage(p, kind);
    TitleUserMessage(p, *row, n);
    p.Write();
    p.message().SetSubject("");
    LogConditionFailure(failure, p.node(), p.message().msgTitle, screen);
    return {};
  }

  // 2. Counted as soon as the user passes, then addressed.
  p.Count(row->user.counter);
  p.SetUpMail(slot->userMsgType(), slot->userOrigin(), slot->originAddress(MessageSide::kUser),
              IsScheduled(kind), slot->destAddress());
  p.Write();
  AddressUserMessage(p, kind);
  if (IsScheduled(kind)) AddressScheduledPost(p, *slot);

  // 3. Subject and title, announced.
  std::string subject = UserMessageSubject(p, *row, *slot);
  TitleUserMessage(p, *row, n);
  p.Warn(p.message().msgTitle);
  screen.ShowResult(p.message().msgTitle);

  // 4. The attachment and the actions on the user's record (a scheduled post only when its
  //    scan asks for them).
  if (!IsScheduled(kind) || p.state().scanActionsWanted()) ActOnUser(p, *slot, subject);

  // 5. Sender, template and area, then the message itself.
  SetSenderTemplateAndArea(p, *slot);
  p.Write();
  p.message().SetSubject(subject);
  p.PostAndReport(
      [](const PendingMessage& posted) {
        return "User message From: " + posted.msgFrom + " saved";
      },
      "User");
  return p.tally();
}

PostingTally PostBirthdayUserMessage(MessageKind kind, std::string_view nodeText,
                                     EngineScreen& screen) {
  screen.ShowAction("Posting......");
  if (kind == MessageKind::kSubsExpiry) return {};
  const KivoConfig& config = CurrentConfig();
  OwnedRecord<StateRecord> state;
  ReadStateFile(state.view());
  const int n = state->eventMsgNo();
  if (n < 1 || n > MidnightBlock::kSlots) return {};
  if (state->birthdayMsgPending() && config.midnight().birthday(n).userActive()) {
    return PostUserMessage(kind, nodeText, screen);
  }
  return {};
}

}  // namespace kivo
