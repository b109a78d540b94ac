/*
 * Classifies the last caller's session from the end of the RemoteAccess log and stores the outcome
 * as letters, counts and texts in the run's state record. ReadBackUntil does most of the
 * searching; the "on-line at" text among the stop texts keeps a search from running into an
 * earlier session. Small helpers cut names, passwords and upload names out of a line by the prefix
 * lengths of the log style. Each test starts a reader of its own at the end of the log, so none
 * depends on where another stopped.
 */
#include "engine/log_scanner.h"

#include <algorithm>

#include "common/reverse_line_reader.h"
#include "common/state_record.h"
#include "common/text_utils.h"
#include "engine/run_context.h"
#include "engine/state_file.h"
#include "engine/status_box.h"
#include "platform/runtime_error.h"

namespace kivo {

namespace {

constexpr std::string_view kOnLine = "on-line at";
// The leading blank belongs to the mark, so that the caller's name is cut without a blank at its
// end.
constexpr std::string_view kNameEnd = " on-line at";
constexpr std::string_view kNewUser = "Completed new-user";
constexpr std::string_view kMaxPasswords = "maximum password attempts";
constexpr std::string_view kLostCarrier = "Lost carrier";
constexpr std::string_view kNameNotFound = "Name not in user file";
constexpr std::string_view kBadPassword = "Incorrect password";
constexpr std::string_view kTerminate = "User requested to terminate";
constexpr std::string_view kTimeLimit = "Timelimit exceeded";
constexpr std::string_view kInactivity = "Inactivity timeout";
constexpr std::string_view kMessage = "Message #";
constexpr std::string_view kDosShell = "DOS shell :";
constexpr std::string_view kExitToDos = "Exit to DOS at";
constexpr std::string_view kJcQwk = "JC-QWK";
constexpr std::string_view kUpload = "Upload [";
constexpr std::string_view kEndOfAttaches = "End of file attaches";
constexpr std::string_view kBlankEntry = "<Blank Entry>";

// RemoteAccess's own lines carry its node tag; a line of a door program does not.
constexpr std::string_view kRaTag0 = " RA0";
constexpr std::string_view kRaTag1 = " RA1";
// RemoteAccess lines read from the end after which an external-program line no longer counts
// as the place where the carrier dropped.
constexpr int kMaxRaLinesBeforeDoor = 5;

constexpr size_t kSessionMarkLength = 29;
constexpr size_t kUploadNameWidth = 15;
constexpr int kDoorStringCount = 10;

// `text` without everything up to and including the first `ch`; unchanged without one.
void CutThrough(std::string& text, char ch) {
  const size_t at = text.find(ch);
  if (at != std::string::npos) text.erase(0, at + 1);
}

bool IsFailedLogon(std::string_view precedingLine) {
  return LineContainsAny(precedingLine, {kNameNotFound, kBadPassword});
}

}  // namespace

LogPrefixLengths PrefixLengthsOf(uint8_t logStyle) {
  switch (logStyle) {
    case 0:
      return {23, 23, 39, 45};
    case 1:
      return {12, 12, 28, 34};
    default:
      return {0, 0, 0, 0};
  }
}

bool LineContains(std::string_view line, std::string_view text) {
  // An empty text would be found at position 0 of every line. The guard matters for door strings,
  // which are empty once their trailing blanks are trimmed.
  return !text.empty() && line.find(text) != std::string_view::npos;
}

bool LineContainsAny(std::string_view line, std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    if (LineContains(line, text)) return true;
  }
  return false;
}

std::string RemovePrefix(std::string_view line, size_t count) {
  // The length test comes first because substr throws when the start lies beyond the end of the
  // line.
  return count >= line.size() ? std::string() : std::string(line.substr(count));
}

std::string CallerNameOf(std::string_view onLineLine, uint8_t logStyle) {
  std::string name = RemovePrefix(onLineLine, PrefixLengthsOf(logStyle).onLine);
  const size_t end = name.find(kNameEnd);
  if (end != std::string::npos) name.erase(end);
  return name;
}

std::string SessionMarkOf(std::string_view onLineLine) {
  return std::string(onLineLine.substr(0, kSessionMarkLength));
}

std::string UploadNameOf(std::string_view uploadLine, uint8_t logStyle) {
  std::string name = RemovePrefix(uploadLine, PrefixLengthsOf(logStyle).upload);
  // A RemoteAccess run under DOS emulation on Linux may log host paths: "/" separates as "\\" does.
  while (name.find_first_of("\\/] ") != std::string::npos) {
    // Each pass removes at least one separator, so the loop ends. "1] C:\UP\FILE.ZIP" becomes
    // "UP\FILE.ZIP" in the first pass and "FILE.ZIP" in the second.
    CutThrough(name, '\\');
    CutThrough(name, '/');
    CutThrough(name, ']');
    CutThrough(name, ' ');
  }
  return PadRight(name, ' ', std::max(kUploadNameWidth, name.size()));
}

std::string PasswordOf(std::string_view passwordLine, uint8_t logStyle) {
  std::string password = RemovePrefix(passwordLine, PrefixLengthsOf(logStyle).password);
  while (!password.empty() && password.back() == '"') password.pop_back();
  return password.empty() ? std::string(kBlankEntry) : password;
}

// The answer may be a line without a match when the start of the file ended the search, so callers
// test it again. After a match the reader stands just before that line, and the next ReadLine
// gives the line logged ahead of it.
std::string ReadBackUntil(ReverseLineReader& reader,
                          std::initializer_list<std::string_view> texts) {
  std::string line;
  while (!reader.AtStart()) {
    line = reader.ReadLine();
    if (LineContainsAny(line, texts)) break;
  }
  return line;
}

std::optional<std::string> FindSessionStart(std::string_view logPath) {
  ReverseLineReader reader;
  reader.Open(logPath);
  std::string line = ReadBackUntil(reader, {kOnLine});
  reader.Close();
  if (!LineContains(line, kOnLine)) return std::nullopt;
  return line;
}

void TestNewUser(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  ReverseLineReader reader;
  reader.Open(ctx.raLogPath);
  // Whichever text lies nearer the end wins; meeting "on-line at" first means that this session
  // has no new-user line.
  const std::string line = ReadBackUntil(reader, {kNewUser, kOnLine});
  reader.Close();
  if (LineContains(line, kNewUser)) {
    state.setNewUserState('N');
    state.setCarrierDropState('X');
    ctx.screen.ShowResult("Found New User");
  } else {
    state.setNewUserState('X');
  }
}

void TestWatchdog(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  ctx.screen.ShowAction(kScanningText);
  for (int k = 1; k <= StateRecord::kPasswordEntries; ++k) state.setPasswordTried(k, "");
  state.setWatchdogState('X');
  // A session without the watchdog line has tried no passwords; no count is left over from an
  // earlier session.
  state.setPasswordCount(0);

  ReverseLineReader reader;
  reader.Open(ctx.raLogPath);
  if (!LineContains(ReadBackUntil(reader, {kMaxPasswords, kOnLine}), kMaxPasswords)) return;

  state.setWatchdogState('W');
  reader.Open(ctx.raLogPath);
  (void)ReadBackUntil(reader, {kMaxPasswords});
  const uint16_t attempts = ctx.configRa->passwordAttempts();
  const uint8_t style = ctx.configRa->logStyle();
  // Reading goes on backwards from the mark, so entry 1 is the last password tried. With 12
  // attempts configured, 12 lines are read but only entries 1 to 9 are stored.
  for (int k = 1; k <= attempts; ++k) {
    const std::string password = PasswordOf(reader.ReadLine(), style);
    if (k <= StateRecord::kPasswordEntries) state.setPasswordTried(k, password);
  }
  reader.Close();
  ctx.screen.ShowResult("Found incorrect passwords!!!");
  // This is the configured number of attempts and can exceed the number of stored entries, so it
  // is no bound for reading the list.
  state.setPasswordCount(attempts);
}

LogoffLines TestCarrierAndLogoff(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  ctx.screen.ShowAction(kScanningText);
  state.setDoorLogLine("");
  state.setCarrierDropState('X');

  LogoffLines lines;
  ReverseLineReader reader;
  reader.Open(ctx.raLogPath);
  lines.endLine = ReadBackUntil(reader, {kLostCarrier, kOnLine});
  lines.precedingLine = reader.ReadLine();
  // An empty line before the end line sends the search further back, but never past the
  // session's own "on-line at" line: that would take the end of the previous session (its
  // "Lost carrier") for this one's.
  if (lines.precedingLine.empty() && !LineContains(lines.endLine, kOnLine)) {
    // The preceding line stays empty on this path, so the failed-logon tests below cannot match
    // it.
    while (!reader.AtStart()) {
      lines.endLine = reader.ReadLine();
      if (LineContainsAny(lines.endLine, {kLostCarrier, kOnLine, kTimeLimit, kInactivity})) break;
    }
  }

  // A carrier lost right after a failed logon is no drop within a session: the state stays 'X' and
  // the incomplete-logon test below deals with it.
  if (LineContains(lines.endLine, kLostCarrier) && !IsFailedLogon(lines.precedingLine)) {
    // The carrier dropped in the middle of the session: find out where, reading from the end.
    reader.Close();
    // 'C' is provisional. The scan can turn it into 'D', and the tests after the scan can take it
    // back to 'X'.
    state.setCarrierDropState('C');
    reader.Open(ctx.raLogPath);
    const uint8_t style = ctx.configRa->logStyle();
    const MainBlock& main = ctx.config.main();
    int raLines = 0;
    std::string line;
    while (!reader.AtStart()) {
      line = reader.ReadLine();
      // The line is counted before the door test, so a door line that is itself the sixth tagged
      // line no longer qualifies.
      if (LineContainsAny(line, {kRaTag0, kRaTag1})) ++raLines;
      if (raLines <= kMaxRaLinesBeforeDoor &&
          LineContainsAny(line, {kDosShell, kExitToDos, kJcQwk})) {
        const std::string doorLine = RemovePrefix(line, PrefixLengthsOf(style).external);
        state.setDoorLogLine(doorLine);
        state.setCarrierDropState('D');
        if (main.doorFeature()) {
          for (int n = 1; n <= kDoorStringCount; ++n) {
            // A match returns at once, with the end line still the "Lost carrier" line. The state
            // goes back to 'C', and only the external-drop flag tells this from a drop inside
            // RemoteAccess.
            if (LineContains(doorLine, TrimTrailing(main.doorStrings(n), ' '))) {
              ctx.externalDrop = true;
              state.setCarrierDropState('C');
              ctx.screen.ShowResult("DROPPED CARRIER in External Program");
              return lines;
            }
          }
        }
      }
      // "JC-QWK" is not among these texts, so the scan continues past such a line, and an older
      // door line within the limit can replace the stored one.
      if (LineContainsAny(line, {kDosShell, kExitToDos, kTerminate, kOnLine, kMessage, kTimeLimit,
                                 kInactivity})) {
        break;
      }
    }
    // From here on the end line is where the scan stopped, no longer "Lost carrier". With "User
    // requested to terminate" logged before the drop, the tests below see that text and set 'X'.
    lines.endLine = line;
  }

  // An unknown name always counts as an incomplete logon, a wrong password only when the caller
  // did not end the session on request.
  if (LineContains(lines.precedingLine, kNameNotFound) ||
      (LineContains(lines.precedingLine, kBadPassword) &&
       !LineContains(lines.endLine, kTerminate))) {
    ctx.incompleteLogon = true;
  }
  if (state.carrierDropState() == 'C' &&
      LineContainsAny(lines.endLine, {kTerminate, kTimeLimit, kInactivity, kMessage})) {
    state.setCarrierDropState('X');
    ctx.screen.ShowResult("Logged off correctly");
  }
  if (state.carrierDropState() == 'C') ctx.screen.ShowResult("DROPPED CARRIER in RA!!");
  // This test applies in every state, so a 'D' from a "JC-QWK" line also becomes 'X' here. Time
  // limit and inactivity clear only a 'C'.
  if (LineContainsAny(lines.endLine, {kTerminate, kMessage})) {
    state.setCarrierDropState('X');
    ctx.screen.ShowResult("Logged off correctly");
  }
  return lines;
}

void TestUploads(RunContext& ctx) {
  StateRecord& state = ctx.state.view();
  ctx.screen.ShowAction(kScanningText);
  for (int k = 1; k <= StateRecord::kUploadEntries; ++k) state.setUploadedFile(k, "");
  state.setUploadState('X');
  // As with the passwords: no count is left over from an earlier session.
  state.setUploadCount(0);

  ReverseLineReader reader;
  reader.Open(ctx.raLogPath);
  const std::string last = ReadBackUntil(reader, {kEndOfAttaches, kUpload, kOnLine});
  reader.Close();
  if (!LineContains(last, kUpload)) return;

  ctx.screen.ShowResult("Found Upload filenames....");
  state.setUploadState('U');
  reader.Open(ctx.raLogPath);
  const uint8_t style = ctx.configRa->logStyle();
  int k = 1;
  while (!reader.AtStart()) {
    const std::string line = reader.ReadLine();
    if (LineContains(line, kUpload)) {
      // k is the next free entry. Three uploads leave it at 4 and give a count of 3; a 51st upload
      // stops the loop at 51 and the count is 50.
      if (k > StateRecord::kUploadEntries) break;
      state.setUploadedFile(k, UploadNameOf(line, style));
      ++k;
    }
    if (LineContains(line, kOnLine)) break;
  }
  state.setUploadCount(static_cast<uint16_t>(k - 1));
  // The engine's copy is what the file holds.
  SaveRunState(ctx.state);
  // The save has to come first, since reloading alone would lose the names just stored.
  ReloadRunState(ctx.state);
  reader.Close();
}

bool LogonFailedWithLostCarrier(RunContext& ctx) {
  ReverseLineReader reader;
  reader.Open(ctx.raLogPath);
  const std::string line = ReadBackUntil(reader, {kLostCarrier, kTerminate, kOnLine});
  reader.Close();
  return LineContains(line, kLostCarrier);
}

}  // namespace kivo
