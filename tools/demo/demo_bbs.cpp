/*
 * Creates a small sample bulletin board on disk and supplies the callers that exercise it.
 * WriteSampleBbs lays out the directories, templates, configuration, user file, empty message base
 * and empty log; DemoCallers gives the log sessions to play against them. ReadUserSummaries reads
 * the user file back for display. The parts depend on each other by value: user names, the
 * keyword, the call count and the number of password attempts in the sessions must agree with the
 * configuration and user records.
 */
#include "tools/demo/demo_bbs.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/le_bytes.h"
#include "tools/config_builder.h"
#include "tools/config_ra_builder.h"
#include "tools/jam_base_builder.h"
#include "tools/users_builder.h"

namespace kivo::demo {

namespace {

constexpr const char* kReports = "H001";
constexpr const char* kUserMail = "H002";
// "J" marks a JAM base and the rest is its path. WriteSampleBbs creates that base as
// RA/JAM/WELCOME under the root, so the two must change together.
constexpr const char* kWelcomeArea = "JC:\\RA\\JAM\\WELCOME";

// USERS.BBS fields the summary reads, at RemoteAccess's offsets.
constexpr size_t kNameOffset = 0;
// The security level is read as two bytes and the call count as four.
constexpr size_t kSecurityOffset = 450;
constexpr size_t kCallsOffset = 456;

std::string ReadFile(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are, which both the line end repair and the user records
  // need.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Templates are DOS text: lines end in CR LF. A copy edited on Linux (bare line feeds) is
// given its carriage returns back, since the engine ends template lines at carriage returns.
void CopyTemplate(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::string text = ReadFile(from);
  std::string dos;
  for (size_t i = 0; i < text.size(); ++i) {
    // A line feed that already follows a carriage return is left alone: "a\nb\r\n" becomes
    // "a\r\nb\r\n". The test for i == 0 comes first, so a file that starts with a line feed does
    // not read before the text.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) dos += '\r';
    dos += text[i];
  }
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << dos;
  if (!out) throw std::runtime_error("cannot write " + to.string());
}

// Sets up slot 1 of six message kinds, each with a sysop part and a user part. Every template
// named here must also be in the copy list of WriteSampleBbs, and ConfiguredMessages describes the
// same setup in words.
ConfigBuilder SampleConfig() {
  ConfigBuilder config;
  config.systemName(kBbsName)
      .sysopName(kSysop)
      .raPath("C:\\RA")
      .templateDir("C:\\KIVO\\TPL\\")
      .defaultAreas(kReports, kUserMail);

  config.sysopMessage(ConfigKind::kWelcome, 1, kReports, "SYSWELC.MSG")
      .userMessage(ConfigKind::kWelcome, 1, kWelcomeArea, "WELCOME.MSG")
      .slot(ConfigKind::kWelcome, 1, [](MessageConfig& m) {
        m.setSecLevelAction('C');
        m.setSecLevelValue(20);
      });
  config.sysopMessage(ConfigKind::kUpload, 1, kReports, "SYSUPLD.MSG")
      .userMessage(ConfigKind::kUpload, 1, kUserMail, "UPLOAD.MSG");
  config.sysopMessage(ConfigKind::kCarrierDrop, 1, kReports, "SYSDROP.MSG")
      .userMessage(ConfigKind::kCarrierDrop, 1, kUserMail, "DROP.MSG");
  config.sysopMessage(ConfigKind::kWatchdog, 1, kReports, "SYSWDOG.MSG")
      .userMessage(ConfigKind::kWatchdog, 1, kUserMail, "WATCHDOG.MSG")
      .slot(ConfigKind::kWatchdog, 1, [](MessageConfig& m) {
        m.setSubject("Somebody tried your password");
        m.setCoSysopFeature(true);
        m.setCoSysops(1, kCoSysop);
      });
  config.sysopMessage(ConfigKind::kTimesOn, 1, kReports, "SYSTIMES.MSG")
      .userMessage(ConfigKind::kTimesOn, 1, kUserMail, "TIMESON.MSG")
      .slot(ConfigKind::kTimesOn, 1, [](MessageConfig& m) {
        // One user record below is written with exactly 100 calls to meet this count.
        m.setCount(100);
        m.setSubject("Call number %CALLS%!");
      });
  config.sysopMessage(ConfigKind::kKeyword, 1, kReports, "SYSKEYWD.MSG")
      .userMessage(ConfigKind::kKeyword, 1, kUserMail, "KEYWORD.MSG")
      .slot(ConfigKind::kKeyword, 1, [](MessageConfig& m) {
        // This must occur in a session's log text; the third caller's "Sysop paged, no answer"
        // line contains it.
        m.setKeyword("Sysop paged");
        m.setSubject("Sorry I missed your page");
      });
  return config;
}

// The log's clock: `minutesAgo` before now, so that the log reads like the last hour's.
RaLogBuilder LogAt(int minutesAgo) {
  // Minutes become seconds: 50 gives a moment 3000 seconds back.
  const std::time_t then = std::time(nullptr) - 60 * static_cast<std::time_t>(minutesAgo);
  std::tm local{};
  localtime_r(&then, &local);
  RaLogBuilder log(0);
  // tm_mon counts from 0, so January needs the + 1.
  log.At(local.tm_mday, local.tm_mon + 1, local.tm_hour, local.tm_min, local.tm_sec);
  return log;
}

}  // namespace

// The lines are fixed text, not derived from SampleConfig, so a change to the configuration needs
// one here too. The list is built once and the reference stays valid for the rest of the run.
const std::vector<std::string>& ConfiguredMessages() {
  static const std::vector<std::string> lines = {
      "welcome       report to the sysop (board 1); welcome letter to the new user (JAM",
      "              WELCOME), which also raises his security level to 20",
      "upload        report to the sysop; thank-you to the caller (board 2)",
      "carrier drop  report to the sysop; a note to the caller (board 2)",
      "watchdog      report to the sysop and a copy to co-sysop Anna Deck; a warning to",
      "              the user whose password was tried (board 2)",
      "times on      at the 100th call: report to the sysop; congratulations to the caller",
      "keyword       \"Sysop paged\" in the session: report to the sysop; a reply to the",
      "              caller",
      "EXCLUDE.CTL   lists Dave Black, who gets no user messages",
  };
  return lines;
}

// The root directory plays the part of drive C:, so C:\RA in the configuration is RA below it.
// Running it again on the same root replaces the configuration, templates and user file and
// empties the log.
void WriteSampleBbs(const std::filesystem::path& root,
                    const std::filesystem::path& templateSource) {
  namespace fs = std::filesystem;
  // The directories come first, because the builders write only into existing ones.
  fs::create_directories(root / "KIVO" / "TPL");
  fs::create_directories(root / "RA" / "MSGBASE");
  fs::create_directories(root / "RA" / "FILES");
  fs::create_directories(root / "RA" / "JAM");

  for (const std::string name : {"WELCOME.MSG", "SYSWELC.MSG", "UPLOAD.MSG", "SYSUPLD.MSG",
                                 "DROP.MSG", "SYSDROP.MSG", "WATCHDOG.MSG", "SYSWDOG.MSG",
                                 "TIMESON.MSG", "SYSTIMES.MSG", "KEYWORD.MSG", "SYSKEYWD.MSG"}) {
    // A template missing from the source directory makes ReadFile throw, which ends the setup with
    // the later files unwritten.
    CopyTemplate(templateSource / name, root / "KIVO" / "TPL" / name);
  }
  SampleConfig().WriteTo(root / "KIVO");
  // The name must match both a user record and the last named caller, or the exclusion would not
  // show.
  WriteExcludeList(root / "KIVO" / "EXCLUDE.CTL", {"Dave Black"});

  // The paths match the directories made above, and the 3 attempts match the three wrong passwords
  // in the second caller's session.
  ConfigRaBuilder()
      .msgBasePath("C:\\RA\\MSGBASE\\")
      .fileAttachPath("C:\\RA\\FILES\\")
      .logFileName("C:\\RA\\RA.LOG")
      .passwordAttempts(3)
      .logStyle(0)
      .WriteTo(root / "RA");

  // Each named caller in DemoCallers has a record here under the same name, including the one
  // whose session is logged as a new user.
  UsersBuilder users;
  users.Add(UserSpec{.name = kSysop, .security = 255, .calls = 812});
  users.Add(UserSpec{.name = "Jane Doe",
                     .address1 = "12 Quay Street",
                     .address2 = "Portsmouth",
                     .handle = "JD",
                     .dataPhone = "023-555-0101",
                     .voicePhone = "023-555-0100",
                     .security = 10,
                     .calls = 1,
                     .birthDate = "04-17-88"});
  users.Add(UserSpec{.name = "Bob Miller", .security = 20, .calls = 42});
  users.Add(UserSpec{.name = "Carol White", .security = 20, .calls = 100});
  users.Add(UserSpec{.name = "Dave Black", .security = 20, .calls = 12});
  users.WriteTo(root / "RA" / "MSGBASE" / "USERS.BBS");

  WriteEmptyJamBase(root / "RA" / "JAM" / "WELCOME");
  // The temporary stream creates the log or cuts it to zero length, and closes it at the end of
  // the statement.
  std::ofstream(root / "RA" / "RA.LOG", std::ios::binary | std::ios::trunc);
}

// The sessions start 50, 35, 20 and 8 minutes ago, so the list runs from the oldest call to the
// newest. The times are taken from the clock when this function runs.
std::vector<DemoCaller> DemoCallers() {
  std::vector<DemoCaller> callers;
  {
    RaLogBuilder log = LogAt(50);
    log.Session("Jane Doe", 33600)
        .NewUser()
        .Info("Read 3 messages in area 1")
        .Upload("C:\\RA\\FILES\\UPLOAD\\HARBOUR.ZIP")
        .Upload("C:\\RA\\FILES\\UPLOAD\\TIDES.TXT")
        .LostCarrier();
    callers.push_back({"Jane Doe", "a new user who uploads two files and loses the carrier", log});
  }
  {
    RaLogBuilder log = LogAt(35);
    log.Session("Bob Miller", 14400)
        .IncorrectPassword("bob123")
        .IncorrectPassword("Bob123")
        .IncorrectPassword("bobby")
        .MaximumPasswordAttempts();
    callers.push_back(
        {"Bob Miller", "somebody calls as Bob Miller and gives three wrong passwords", log});
  }
  {
    RaLogBuilder log = LogAt(20);
    log.Session("Carol White", 28800)
        .Info("Read 12 messages in area 2")
        .Info("Sysop paged, no answer")
        .MessagePosted(17, 2)
        .Logoff();
    callers.push_back(
        {"Carol White", "her 100th call: she pages the sysop and logs off normally", log});
  }
  {
    RaLogBuilder log = LogAt(8);
    log.Session("Dave Black", 19200).Upload("C:\\RA\\FILES\\UPLOAD\\GAME.ZIP").Logoff();
    callers.push_back({"Dave Black", "an excluded user (EXCLUDE.CTL) who uploads a file", log});
  }
  // An empty name and a log without a session stand for a run in which nobody called.
  callers.push_back(
      {"", "the batch file runs KIVO again, but nobody new has called", RaLogBuilder()});
  return callers;
}

std::vector<UserSummary> ReadUserSummaries(const std::filesystem::path& file) {
  std::vector<UserSummary> users;
  std::string bytes;
  try {
    bytes = ReadFile(file);
  } catch (const std::runtime_error&) {
    // A file that cannot be opened gives an empty list, not an error.
    return users;
  }
  // Only whole records are read; a shorter piece at the end of the file is ignored.
  for (size_t at = 0; at + kUserRecordSize <= bytes.size(); at += kUserRecordSize) {
    const auto* record = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    // The first byte is the name's length. Limiting it to 35 keeps a larger value, say 200, from
    // pulling later fields into the name.
    const size_t length = std::min<size_t>(record[kNameOffset], 35);
    users.push_back({std::string(bytes, at + kNameOffset + 1, length),
                     LoadU16(record + kSecurityOffset), LoadI32(record + kCallsOffset)});
  }
  return users;
}

}  // namespace kivo::demo
