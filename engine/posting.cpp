/*
 * Posts the sysop report and the user message of a message kind. A table row gives the kind its
 * configuration group, titles, counters and whether conditions apply; the state record gives the
 * message number, which picks the slot. A Posting object holds configuration, state record and
 * pending message for one call; it reads the state file at its start and writes it back at several
 * steps. Conditions are checked first, then come counter, mail set-up, addressee and texts, and
 * PostAndReport hands the finished message to PostMessage.
 */
#include "engine/posting.h"

#include <array>
#include <optional>

#include "common/kivo_config.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/attachment.h"
#include "engine/conditions.h"
#include "engine/engine_log.h"
#include "engine/pending_message.h"
#include "engine/post_message.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "engine/template_expansion.h"
#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

// What each kind is: its configuration, its sysop report and its user message. A kind
// without a part has an empty title (sysop) or an empty log title (user).
struct KindRow {
  MessageKind kind;
  // Both posting functions dereference this without a test, so a row needs a group; the 15 rows
  // below have one.
  std::optional<ConfigKind> config;
  std::string_view sysopTitle;  // "#" n follows when numbered
  bool sysopNumbered;
  std::string_view sysopCounter;
  // May be true only for a kind that uses a message slot, since PostSysopReport then reads the
  // slot without a test; the daily and weekly reports have none.
  bool sysopConditions;          // the sysop report is checked against conditions 1 to 5
  std::string_view userSubject;  // default subject
  std::string_view userTitle;    // log title
  std::string_view userCounter;
  bool userConditions;  // the user message is checked against all six conditions
};

// Empty titles steer the posting functions: kBirthdayUser has no sysop title, so PostSysopReport
// returns at once for it, and kBirthdayReport has no log title, so PostUserMessage does the same.
// The array size has to grow with a new row.
constexpr std::array<KindRow, 15> kKinds = {{
    {MessageKind::kCarrierDrop, ConfigKind::kCarrierDrop, "Carrier Drop Report", true,
     "SYSDROPPOSTED", true, "Carrier Drop!", "Carrier Drop Message", "USERDROPPOSTED", true},
    {MessageKind::kUpload, ConfigKind::kUpload, "Upload Report", true, "SYSUPLDPOSTED", true,
     "Thanks for the Upload", "Upload Message", "USERUPLDPOSTED", true},
    {MessageKind::kNewUser, ConfigKind::kWelcome, "New User Report", true, "SYSWELCPOSTED", true,
     "Welcome to ", "Welcome Message", "USERWELCPOSTED", true},
    {MessageKind::kWatchdog, ConfigKind::kWatchdog, "WatchDog Report", true, "SYSWDOGPOSTED", true,
     "Password!", "WatchDog Message", "USERWDOGPOSTED", true},
    {MessageKind::kBirthdayUser, ConfigKind::kBirthday, "", false, "", false, "Happy Birthday!",
     "Birthday Message", "USERBDAYPOSTED", true},
    {MessageKind::kBirthdayReport, ConfigKind::kBirthday, "Birthday Report", false, "SYSBDAYPOSTED",
     false, "", "", "", false},
    {MessageKind::kDailyReport, ConfigKind::kDailyReport, "Daily Activity Report", false,
     "SYSDAILYPOSTED", false, "", "", "", false},
    {MessageKind::kTimesOn, ConfigKind::kTimesOn, "Times On Report", false, "SYSTIMESONPOSTED",
     true, "Times on", "Times On Message", "USERTIMESONPOSTED", true},
    {MessageKind::kKeyword, ConfigKind::kKeyword, "Keyword Report", true, "SYSKEYWORDPOSTED", true,
     "Last call", "Keyword message", "USERKEYWORDPOSTED", true},
    {MessageKind::kWeeklyReport, ConfigKind::kWeeklyReport, "Weekly Activity Report", false,
     "SYSDAILYWEEK", false, "", "", "", false},
    {MessageKind::kNthCall, ConfigKind::kNthCall, "Nth Call Report", true, "SYSNTHCALLPOSTED", true,
     "Last call", "Nth Call message", "USERNTHCALLPOSTED", true},
    {MessageKind::kMonthly, ConfigKind::kMonthly, "Monthly Msg Report", true, "SYSMONTHLYPOSTED",
     false, "Monthly Message", "Monthly message", "USERMONTHLYPOSTED", false},
    {MessageKind::kYearly, ConfigKind::kYearly, "Yearly Msg Report", true, "SYSYEARLYPOSTED", false,
     "Yearly Message", "Yearly message", "USERYEARLYPOSTED", false},
    {MessageKind::kRegular, ConfigKind::kRegular, "Regular Post Report", true, "SYSREGULARPOSTED",
     false, "Regular Post Message", "Regular Post message", "USERREGULARPOSTED", false},
    {MessageKind::kSubsExpiry, ConfigKind::kSubsExpiry, "Subscription Report", true,
     "SYSSUBSPOSTED", true, "Subscription Message", "Subscription message", "USERSUBSPOSTED", true},
}};

const KindRow* RowOf(MessageKind kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// These kinds take their addressee from the slot's postTo, may go out as netmail, and have their
// actions carried out only when scanActionsWanted is set.
bool IsScheduled(MessageKind kind) {
  return kind == MessageKind::kMonthly || kind == MessageKind::kYearly ||
         kind == MessageKind::kRegular;
}

// The message number of a kind, from the state record's field for it.
int MessageNumberOf(MessageKind kind, const StateRecord& s) {
  switch (kind) {
    // These five share one number, so the state file has to hold the number of the event being
    // posted when the call starts.
    case MessageKind::kCarrierDrop:
    case MessageKind::kUpload:
    case MessageKind::kNewUser:
    case MessageKind::kWatchdog:
    case MessageKind::kBirthdayUser:
      return s.eventMsgNo();
    case MessageKind::kBirthdayReport:
      return 1;
    case MessageKind::kTimesOn:
      return s.timesOnMsgNo();
    case MessageKind::kKeyword:
      return s.keywordMsgNo();
    case MessageKind::kNthCall:
      return s.nthCallMsgNo();
    case MessageKind::kMonthly:
      return s.monthlyMsgNo();
    case MessageKind::kYearly:
      return s.yearlyMsgNo();
    case MessageKind::kRegular:
      return s.regularMsgNo();
    case MessageKind::kSubsExpiry:
      return s.subsMsgNo();
    default:
      // The daily and weekly reports land here and use neither slot nor number. For a kind that
      // does need a slot, Slot refuses the 0.
      return 0;
  }
}

// The point is written even when it is 0: zone 1, net 2, node 3 and point 0 give "1:2/3.0".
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
  // The state record is read afresh for each Posting, so whatever the caller wants seen here must
  // be in the state file already. The result of OpenLog is dropped: a log it reports as not opened
  // does not stop the post.
  explicit Posting(std::string_view nodeText) : config_(CurrentConfig()), node_(nodeText) {
    (void)OpenLog(node_);
    ReadStateFile(state());
    SetMessageDefaults(message_);
  }

  StateRecord& state() { return state_.view(); }
  PendingMessage& message() { return message_; }
  const KivoConfig& config() const { return config_; }
  SystemSetup setup() const { return config_.main().setup(); }
  const std::string& node() const { return node_; }

  void Write() { WriteStateFile(state()); }
  void Read() { ReadStateFile(state()); }
  void Warn(std::string_view text) { LogLine(LogType::kWarning, text, node_); }
  void Info(std::string_view text) { LogLine(LogType::kInfo, text, node_); }

  // Slot n of the kind's group, or none (with a log line) when n is no slot number.
  std::optional<MessageConfig> Slot(ConfigKind kind, int n) {
    // Tested before the configuration is asked, so a number from the state file does not reach
    // message() out of range. Slots count from 1, so 0 is refused too.
    if (n < 1 || n > MainBlock::kSlots) {
      Warn("No message #" + std::to_string(n) + " to post (message numbers are 1 to 10)");
      return std::nullopt;
    }
    return config_.message(kind, n);
  }

  void Count(std::string_view counterName) {
    // A name CounterIndex does not know counts on index 0 without a warning, so the names in
    // kKinds must be ones it knows. The cast to 16 bits takes 65535 on to 0. The new count is
    // written to the state file at once.
    const int index = CounterIndex(counterName).value_or(0);
    state().setCounter(index, static_cast<uint16_t>(state().counter(index) + 1));
    Write();
  }

  // Echomail ("E") or, where allowed, netmail ("N") set-up; any other type stays local.
  void SetUpMail(char type, std::string_view originText, const FidoAddress& origin,
                 bool netmailAllowed, const FidoAddress& destination) {
    // For any other type the values of SetMessageDefaults stand, also for 'N' where netmail is not
    // allowed, as in sysop reports.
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
  // the addressee), or the save error of a `what` message.
  void PostAndReport(std::string (*savedText)(const PendingMessage&), std::string_view what) {
    ExpansionContext context = Context();
    switch (PostMessage(context)) {
      case PostOutcome::kTemplateMissing:
        Warn("Msg template file does NOT exist!");
        return;
      case PostOutcome::kSaved: {
        const std::string saved = savedText(message_);
        Info(saved);
        ShowResult(saved);
        return;
      }
      case PostOutcome::kNotSaved:
        ReportSaveError(what);
        // Nothing that follows could be saved either: the run ends here, and the daily pass
        // takes up this message again at the next run.
        if (message_.saveCode == dos::kDiskFull) {
          // A save error with any other code is only reported, and the call returns normally.
          throw RuntimeError(runtime::kDiskWrite, message_.areaId, "write");
        }
        return;
    }
  }

  void ReportSaveError(std::string_view what) {
    const std::string first = "Error saving " + std::string(what) + " message!";
    Warn(first);
    Warn("Either there is an error in your setup, the message");
    Warn("template doesn't exist, OR the msgbase is locked by");
    Warn("another process!");
    if (message_.saveCode == dos::kDiskFull) {
      Warn("The disk of the message base is full: " + message_.areaId);
    }
    ShowResult(first);
  }

 private:
  KivoConfig config_;
  OwnedRecord<StateRecord> state_;
  PendingMessage message_;
  std::string node_;
};

// What a sysop report is made of, from a message slot or from a report record.
struct SysopPart {
  std::string area;
  std::string templateName;
  char msgType = 'L';
  std::string origin;
  FidoAddress originAddress;
};

}  // namespace

// An empty string tells that the kind has no sysop report. kUpload with number 3 gives "Upload
// Report #3"; kBirthdayReport gives "Birthday Report" whatever the number.
std::string SysopReportTitle(MessageKind kind, int messageNumber) {
  const KindRow* row = RowOf(kind);
  if (row == nullptr || row->sysopTitle.empty()) return {};
  std::string title(row->sysopTitle);
  if (row->sysopNumbered) title += " #" + std::to_string(messageNumber);
  return title;
}

// The field wins unless it is empty or H000 in either case; then the default takes its place, and
// the id is empty when that is unset too. A J area stands as it is, while others get the message
// base path behind them: field "H000", default "H012" and path "C:\MSG\" give "H012C:\MSG\".
std::string ResolveAreaId(std::string_view field, std::string_view defaultArea,
                          std::string_view msgBasePath) {
  auto unset = [](std::string_view area) { return area.empty() || UpperCase(area) == "H000"; };
  const std::string_view area = unset(field) ? defaultArea : field;
  if (unset(area)) return {};
  std::string id(area);
  if (area[0] != 'J' && area[0] != 'j') id += msgBasePath;
  return PendingMessage::Cut(id, PendingMessage::kAreaIdCapacity);
}

// The counter goes up and the state file is written before the post is tried, so a missing
// template or a failed save does not take the count back. A report refused by its conditions is
// not counted.
void PostSysopReport(MessageKind kind, std::string_view nodeText) {
  const KindRow* row = RowOf(kind);
  if (row == nullptr || row->sysopTitle.empty()) return;
  Posting p(nodeText);
  StateRecord& state = p.state();
  PendingMessage& m = p.message();
  const int n = MessageNumberOf(kind, state);

  SysopPart part;
  std::optional<MessageConfig> slot;
  if (kind == MessageKind::kDailyReport || kind == MessageKind::kWeeklyReport) {
    const ReportConfig report = p.config().report(*row->config);
    part = {report.area(), report.templateName(), report.msgType(), report.origin(),
            FidoAddress{report.zone(), report.net(), report.node(), report.point()}};
  } else {
    slot = p.Slot(*row->config, n);
    if (!slot) return;
    part = {slot->sysopArea(), slot->sysopTemplate(), slot->sysopMsgType(), slot->sysopOrigin(),
            slot->originAddress(MessageSide::kSysop)};
  }
  m.msgTitle = PendingMessage::Cut(SysopReportTitle(kind, n), PendingMessage::kSysopTitleCapacity);

  bool passes = true;
  if (row->sysopConditions) {
    const int sexCode = SexCode(slot->sexCond());
    // CheckFlags leaves its answer in the state record and the condition test reads it there, so
    // it has to run first.
    CheckFlags(CondFlagsString(*slot), state);
    passes = SysopConditionsHold(*slot, sexCode, state);
  }

  if (passes) {
    p.Count(row->sysopCounter);
    p.SetUpMail(part.msgType, part.origin, part.originAddress, false, FidoAddress{});
    p.Write();
    std::string posting = "Posting Sysop " + m.msgTitle;
    // The title of this kind carries no number, so it is added here: "Posting Sysop Times On
    // Report #2 (#100 calls)".
    if (kind == MessageKind::kTimesOn) {
      posting += " #" + std::to_string(n) + " (#" + std::to_string(state.userCalls()) + " calls)";
    }
    p.Warn(posting);
    ShowResult(posting);
    m.templatePath = p.setup().templateDir() + part.templateName;
    m.areaId = ResolveAreaId(part.area, p.setup().defaultSysopArea(), state.msgBasePath());
  }

  p.Write();
  m.SetSubject(m.msgTitle);
  // Set also when the conditions fail, because the log line below names the addressee.
  m.SetTo(state.reportTo());

  if (!passes) {
    p.Warn("User outside specified 'Conditions' for " + m.msgTitle + " Msg");
    p.Warn("No Sysop report sent to " + m.msgTo);
    return;
  }

  p.PostAndReport(
      [](const PendingMessage& posted) {
        return "Saving Sysop report message for " + posted.msgTo;
      },
      "Sysop");
}

// The conditions decide between two ways. A refused message gets only addressee and title, for the
// log; an accepted one also gets counter, mail set-up, subject, actions, sender, template and
// area. Scheduled kinds have no conditions in the table, so they take the second way each time.
void PostUserMessage(MessageKind kind, std::string_view nodeText) {
  const KindRow* row = RowOf(kind);
  if (row == nullptr || row->userTitle.empty()) return;
  Posting p(nodeText);
  StateRecord& state = p.state();
  PendingMessage& m = p.message();
  m.msgFrom.clear();
  const int n = MessageNumberOf(kind, state);
  const std::optional<MessageConfig> slot = p.Slot(*row->config, n);
  if (!slot) return;

  // Leaves the addressee of a scheduled kind alone: it comes from the slot's postTo further down.
  auto setAddressee = [&] {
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
  };
  // Has to run after the addressee is known, since some titles end with msgTo. Times On slot 2 at
  // 100 calls gives "Posting Times On Message #2 (#100 calls)".
  auto buildTitle = [&] {
    std::string title = "Posting " + std::string(row->userTitle) + " #" + std::to_string(n);
    if (kind == MessageKind::kTimesOn) {
      title += " (#" + std::to_string(state.userCalls()) + " calls)";
    }
    if (kind == MessageKind::kBirthdayUser || kind == MessageKind::kSubsExpiry ||
        IsScheduled(kind)) {
      title += " to " + m.msgTo;
    }
    m.msgTitle = PendingMessage::Cut(title, PendingMessage::kTitleCapacity);
  };

  int failure = kConditionsHold;
  if (row->userConditions) {
    const int sexCode = SexCode(slot->sexCond());
    const int age = UserAge(state.userBirthDate(), CurrentClock().Now());
    CheckFlags(CondFlagsString(*slot), state);
    failure = CheckConditions(*slot, sexCode, age, state);
  }

  std::string subject;
  if (failure != kConditionsHold) {
    setAddressee();
    buildTitle();
  } else {
    p.Count(row->userCounter);
    p.SetUpMail(slot->userMsgType(), slot->userOrigin(), slot->originAddress(MessageSide::kUser),
                IsScheduled(kind), slot->destAddress());
    p.Write();
    setAddressee();

    if (IsScheduled(kind)) {
      // "@all" (any case) goes to the user the scan chose; any other text names the user.
      p.Write();
      const std::string postTo = slot->postTo();
      m.SetTo(postTo);
      if (LowerCase(postTo) != "@all") {
        // Either the state record's user name is set from the addressee here, or below the
        // addressee from the user name, so both come from the same text.
        state.setUserName(postTo);
      } else {
        m.SetTo(state.userName());
      }
      p.Write();
      p.Read();
    }

    ExpansionContext subjectContext = p.Context();
    // The length is cut after the expansion, as metastrings can make the text longer. An empty
    // outcome falls back to the default subject of the kind.
    subject = PendingMessage::Cut(ExpandMetastrings(slot->subject(), subjectContext),
                                  PendingMessage::kSubjectCapacity);
    if (subject.empty()) {
      subject = row->userSubject;
      // The default subject of this kind ends in "to " and the system name completes it; the sum
      // is cut again because the name adds to its length.
      if (kind == MessageKind::kNewUser) subject += p.setup().systemName();
      subject = PendingMessage::Cut(subject, PendingMessage::kSubjectCapacity);
    }

    buildTitle();
    p.Warn(m.msgTitle);
    ShowResult(m.msgTitle);

    // For a scheduled kind the attachment and the actions hang on this flag, so the message itself
    // can go out without them.
    if (!IsScheduled(kind) || state.scanActionsWanted()) {
      if (slot->fileAttach()) {
        if (slot->userMsgType() == 'L') {
          // For a local message the subject names the file to copy. The name is kept in a string
          // of its own, because the same call is given subject to change.
          const std::string file = subject;
          CopyAttachment(file, subject, m, state, p.node());
        } else if (slot->userMsgType() == 'N') {
          // Netmail keeps the file name as its subject and nothing is copied here; only the flag
          // is set.
          m.msgAttach = true;
        }
      }
      // The actions are carried out before the message is saved and do not depend on whether the
      // save succeeds.
      const ActionResults results =
          ApplyUserActions(slot->secLevelAction(), slot->secLevelValue(), slot->secLevelLimit(),
                           slot->groupAction(), ActionFlagsString(*slot), p.node(), state);
      LogActionResults(results, p.node());
    }

    const int from = slot->postFrom();
    m.SetFrom(from >= 1 && from <= 3 ? slot->coSysops(from) : p.setup().sysopName());
    m.templatePath = p.setup().templateDir() + slot->userTemplate();
    m.areaId = ResolveAreaId(slot->userArea(), p.setup().defaultUserArea(), state.msgBasePath());
  }

  p.Write();
  m.SetSubject(subject);
  if (failure != kConditionsHold) {
    LogConditionFailure(failure, p.node(), m.msgTitle);
    return;
  }

  p.PostAndReport(
      [](const PendingMessage& posted) {
        return "User message From: " + posted.msgFrom + " saved";
      },
      "User");
}

// The state file is read here only to decide whether to post; PostUserMessage reads it again for
// itself. For kSubsExpiry the call ends after the status line.
void PostBirthdayUserMessage(MessageKind kind, std::string_view nodeText) {
  ShowAction("Posting......");
  if (kind == MessageKind::kSubsExpiry) return;
  const KivoConfig& config = CurrentConfig();
  OwnedRecord<StateRecord> state;
  ReadStateFile(state.view());
  const int n = state->eventMsgNo();
  // The number picks the birthday slot below, so one out of range ends the call, without a log
  // line.
  if (n < 1 || n > MidnightBlock::kSlots) return;
  if (state->birthdayMsgPending() && config.midnight().birthday(n).userActive()) {
    PostUserMessage(kind, nodeText);
  }
}

}  // namespace kivo
