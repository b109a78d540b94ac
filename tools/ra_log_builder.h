// RaLogBuilder: makes RemoteAccess logs for tests, benchmarks and the demo, made of whole
// sessions with the line shapes RemoteAccess writes.
//
// Every line RemoteAccess writes starts with a fixed-width prefix whose layout depends on the
// log style of CONFIG.RA:
//
//   style 0 (23 characters): "+ 20-Dec 10:00:00 RA01 John Smith on-line at 2400 bps"
//            marker, blank, day-month, blank, time, blank, the program tag in 4 columns
//            ("RA" and the two-digit node number on RemoteAccess's own lines), blank
//   style 1 (12 characters): "+ 10:00:00  John Smith on-line at 2400 bps"
//            marker, blank, time, two blanks
//   any other style: no prefix, the text alone
//
// The texts behind the prefix are laid out so that the parts KIVO takes out of them start
// where RemoteAccess puts them: the caller's name right after the prefix, an upload's path 16
// characters after it ("Upload [ZModem] "), a password 22 characters after it
// ("Incorrect password = \"", closed by a double quote).
//
// Each line advances the log's clock by five seconds. Lines can end in CR LF (RemoteAccess's
// way) or in anything else a test wants.
//
//   RaLogBuilder log(0);
//   log.Session("John Smith").Upload("C:\\FILES\\UPLOAD\\NEWFILE.ZIP").Logoff();
//   log.WriteTo(raDir / "RA.LOG");
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kivo {

class RaLogBuilder {
 public:
  // The texts of the line pieces, fixed by the prefix lengths KIVO removes.
  static constexpr std::string_view kUploadLead = "Upload [ZModem] ";
  static constexpr std::string_view kPasswordLead = "Incorrect password = \"";

  explicit RaLogBuilder(uint8_t logStyle = 0, int node = 1);

  // The moment of the next line.
  RaLogBuilder& At(int day, int month, int hour, int minute, int second);

  // A new session: an empty line, RemoteAccess's start line ("----------  20 Dec,
  // RemoteAccess 2.62") and "<name> on-line at <bps> bps".
  RaLogBuilder& Session(std::string_view name, int bps = 2400);
  RaLogBuilder& NewUser();            // "Completed new-user questionnaire"
  RaLogBuilder& NameNotInUserFile();  // "Name not in user file"
  RaLogBuilder& IncorrectPassword(std::string_view password);
  RaLogBuilder& MaximumPasswordAttempts();  // "Exceeded maximum password attempts"
  // "Upload [<protocol>] <path>"; with the default protocol the path starts where KIVO cuts.
  RaLogBuilder& Upload(std::string_view path, std::string_view protocol = "ZModem");
  RaLogBuilder& EndOfFileAttaches();                  // "End of file attaches"
  RaLogBuilder& MessagePosted(int number, int area);  // "Message #<n> posted in area <a>"
  RaLogBuilder& DosShell(std::string_view detail);    // "DOS shell : <detail>"
  RaLogBuilder& ExitToDos(std::string_view detail);   // "Exit to DOS at <time>, <detail>"
  RaLogBuilder& ReturnFromDos();                      // "Returned from DOS"
  // A line a door program writes into the log with its own program tag.
  RaLogBuilder& DoorLine(std::string_view tag, std::string_view text);
  RaLogBuilder& JcQwk(std::string_view text);  // DoorLine("JCQW", "JC-QWK " + text)
  RaLogBuilder& Info(std::string_view text);   // an ordinary RemoteAccess line
  RaLogBuilder& LostCarrier();                 // "Lost carrier"
  RaLogBuilder& Logoff();                      // "User requested to terminate"
  RaLogBuilder& TimeLimitExceeded();           // "Timelimit exceeded"
  RaLogBuilder& InactivityTimeout();           // "Inactivity timeout"
  // A RemoteAccess line with the given marker and text.
  RaLogBuilder& Line(char marker, std::string_view text);
  // A line as given, without prefix; an empty line.
  RaLogBuilder& Raw(std::string_view text);
  RaLogBuilder& Blank();

  // The prefix the next line of RemoteAccess would get.
  std::string Prefix(char marker) const;
  uint8_t logStyle() const { return style_; }
  const std::vector<std::string>& lines() const { return lines_; }

  // The log: every line followed by `lineEnd`, except the last when `finalLineEnd` is false.
  std::string Text(std::string_view lineEnd = "\r\n", bool finalLineEnd = true) const;
  // Writes (or appends to) the file; throws std::runtime_error when it cannot be written.
  void WriteTo(const std::filesystem::path& file, std::string_view lineEnd = "\r\n",
               bool finalLineEnd = true) const;
  void AppendTo(const std::filesystem::path& file, std::string_view lineEnd = "\r\n") const;

 private:
  RaLogBuilder& Tagged(char marker, std::string_view tag, std::string_view text);
  std::string Time() const;
  void Advance();

  uint8_t style_;
  int node_;
  int day_ = 20, month_ = 12, hour_ = 10, minute_ = 0, second_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace kivo
