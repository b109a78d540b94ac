// The RemoteAccess log scanner: finds the last caller's session at the end of RemoteAccess's log
// and classifies it (new user, too many password attempts, dropped carrier inside RemoteAccess
// or inside an external program, uploads, normal logoff).
//
// A session starts with the last line that contains "on-line at". Every test opens the log
// afresh and reads it backwards from its end with ReverseLineReader, stopping at that line (or
// at the start of the file), so the work depends on the length of the last session and not on
// the length of the log. All text tests are case-sensitive substring tests; an empty search
// text is never found. A log that cannot be read gives empty lines, which match no test.
//
// Lines may end in CR LF, as RemoteAccess writes them, or in a bare line feed, as a log kept
// or copied on Linux may: the reader drops the carriage return before a line feed only when
// there is one, so both read alike and no line loses its last character.
//
// The log's lines are caller input in part (names, upload names, passwords): they are only
// cut and stored as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

struct RunContext;
class ReverseLineReader;

// Characters of RemoteAccess's fixed line prefix (date, time, node) removed from the front of
// the lines the engine takes text from; they depend on CONFIG.RA's log style.
struct LogPrefixLengths {
  size_t onLine;    // the "on-line at" line, before the caller's name
  size_t external;  // an external-program line ("DOS shell :", "Exit to DOS at", "JC-QWK")
  size_t upload;    // an "Upload [" line
  size_t password;  // a line with a password tried, before "maximum password attempts"
};
// Style 0: 23, 23, 39, 45; style 1: 12, 12, 28, 34; any other style removes nothing.
LogPrefixLengths PrefixLengthsOf(uint8_t logStyle);

// True when `text` is not empty and occurs in `line`.
bool LineContains(std::string_view line, std::string_view text);
// True when the line contains one of `texts`.
bool LineContainsAny(std::string_view line, std::initializer_list<std::string_view> texts);

// `line` without its first `count` characters (empty when it is not longer).
std::string RemovePrefix(std::string_view line, size_t count);

// The caller's name on an "on-line at" line: the prefix removed, then everything from the first
// " on-line at" on. The name is as RemoteAccess logged it, not cut to any length.
std::string CallerNameOf(std::string_view onLineLine, uint8_t logStyle);
// The session mark: the first 29 characters of the "on-line at" line.
std::string SessionMarkOf(std::string_view onLineLine);
// The file name of an "Upload [" line: the prefix removed, then, as long as the text holds a
// backslash, a slash, a "]" or a blank, everything up to and including the first backslash,
// then the first slash, then the first "]", then the first blank (so a path is cut at its last
// separator of either kind); the rest is padded with blanks to 15 characters.
std::string UploadNameOf(std::string_view uploadLine, uint8_t logStyle);
// The password of a password line: the prefix removed, then every trailing double quote;
// "<Blank Entry>" when nothing is left.
std::string PasswordOf(std::string_view passwordLine, uint8_t logStyle);

// Reads backwards until a line contains one of `texts` or the start of the file is reached, and
// answers the last line read (empty at once at the start of the file or while the reader is in
// error).
std::string ReadBackUntil(ReverseLineReader& reader, std::initializer_list<std::string_view> texts);

// The session's first line: the last "on-line at" line of the log, or nothing when the log has
// none or cannot be read.
std::optional<std::string> FindSessionStart(std::string_view logPath);

// The classification tests, in the order the per-caller pass runs them after the exclusion
// test. Each works on the run's state record and flags and shows its Action and Result texts;
// none writes KIVO.DAT except where said.

// newUserState 'N' (and carrierDropState 'X') when the session holds "Completed new-user".
void TestNewUser(RunContext& ctx);

// Empties the password list. With "maximum password attempts" in the session: watchdogState
// 'W', the passwords of the CONFIG.RA number of lines logged before it in passwordsTried[1..9]
// (the most recent first), passwordCount that number. Otherwise watchdogState 'X' and
// passwordCount 0.
void TestWatchdog(RunContext& ctx);

// What the carrier test saw at the end of the session; the per-caller pass decides from the
// preceding line whether a session without events was an incomplete logon.
struct LogoffLines {
  std::string endLine;        // the "Lost carrier" line, or the line the search ended on
  std::string precedingLine;  // the line logged just before the "Lost carrier" search ended
};

// The carrier and logoff test: carrierDropState 'X', 'C' (carrier lost, in RemoteAccess or in
// an external program named by a door string; the latter sets the run's external-drop flag) or
// 'D' (the session ended in an external program and nothing tells how), doorLogLine, and the
// run's incomplete-logon flag.
LogoffLines TestCarrierAndLogoff(RunContext& ctx);

// Empties the upload list. When the last of the session's "Upload [" and "End of file
// attaches" lines is an upload: uploadState 'U', the names of the session's uploads in
// uploadedFiles[1..50] (the most recent first; later ones are dropped), uploadCount, and
// KIVO.DAT written and read back. Otherwise uploadState 'X' and uploadCount 0.
void TestUploads(RunContext& ctx);

// For a session without events whose preceding line shows a failed logon: reads backwards to
// the first "Lost carrier", "User requested to terminate" or "on-line at" line and answers
// whether it is "Lost carrier".
bool LogonFailedWithLostCarrier(RunContext& ctx);

}  // namespace kivo
