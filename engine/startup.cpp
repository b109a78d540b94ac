#include "engine/startup.h"

#include <array>
#include <limits>

#include "common/reverse_line_reader.h"
#include "common/text_utils.h"
#include "engine/daily_progress.h"
#include "engine/engine_log.h"
#include "engine/fatal_error.h"
#include "engine/state_file.h"
#include "engine/sysop_notices.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/error_words.h"
#include "platform/runtime_error.h"
#include "platform/shared_file.h"
#include "platform/temporary_file.h"

namespace kivo {

namespace {

// Replaces every occurrence of `pattern` in `text` by `replacement`, scanning on behind each
// replacement. A node text is digits with at most blanks and a sign before them, so a
// replacement can never form the pattern anew: one scan leaves no occurrence, as repeating
// the replacement until none is left would.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  size_t at = 0;
  while ((at = text.find(pattern, at)) != std::string::npos) {
    text.replace(at, pattern.size(), replacement);
    at += replacement.size();
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string RawNodeText(const std::optional<std::string>& task, std::span<const std::string> args) {
  if (task && !task->empty()) return task->substr(0, kRunStringCapacity);
  return args.empty() ? std::string() : args.front().substr(0, kRunStringCapacity);
}

int16_t NodeNumberOf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<int16_t>::max() + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int16_t>::max()) return 0;
  return static_cast<int16_t>(value);
}

std::string SettleNodeText(std::string_view raw) {
  const int16_t number = NodeNumberOf(raw);
  return number >= 1 && number <= 255 ? std::string(raw) : std::string("1");
}

std::string SubstituteNode(std::string_view directory, std::string_view node) {
  std::string result(directory);
  for (std::string_view pattern : {"*N", "%TASK%", "%NODE%", "%TASK", "%NODE"}) {
    ReplaceAll(result, pattern, node);
  }
  return result;
}

std::string RaDirectoryFor(std::string_view configured, std::string_view node) {
  return SubstituteNode(UpperCase(configured), node);
}

std::string ConfigRaPathIn(std::string_view raDirectory) {
  std::string directory(raDirectory);
  if (size_t at = directory.find("CONFIG.RA"); at != std::string::npos) directory.erase(at, 9);
  while (!directory.empty() && IsSeparator(directory.back())) directory.pop_back();
  return directory + "\\Config.Ra";
}

std::string RaLogPathFor(std::string_view logFileName, std::string_view node) {
  std::string path = UpperCase(logFileName);
  ReplaceAll(path, "*N", node);
  return path;
}

void ResetSessionState(StateRecord& state) {
  state.setCarrierDropState('X');
  state.setUploadState('X');
  state.setNewUserState('X');
  state.setWatchdogState('X');
  state.setCarrierHandledState('X');
  for (int i = 0; i < 4; ++i) state.setSessionResetState(i, 'X');
  state.setActiveCheckState('X');

  for (auto set :
       {&StateRecord::setUserName, &StateRecord::setUserBirthDate, &StateRecord::setUserDataPhone,
        &StateRecord::setUserVoicePhone, &StateRecord::setUserHandle, &StateRecord::setUserAddress1,
        &StateRecord::setUserAddress2, &StateRecord::setUserAddress3,
        &StateRecord::setLastSessionMark, &StateRecord::setFileAttachPath}) {
    (state.*set)("");
  }
  for (int i = 1; i <= StateRecord::kPasswordEntries; ++i) state.setPasswordTried(i, "");
  for (int i = 1; i <= StateRecord::kUploadEntries; ++i) state.setUploadedFile(i, "");

  for (int set = 0; set < 4; ++set) state.setUserFlags(set, 0);
  state.setUserSex(0);
  state.setUserLanguage(0);
  state.setUserGroup(0);
  state.setUserRecordNo(0);
  state.setLastSetSecurity(0);
  state.setUserMsgsPosted(0);
  state.setUserCalls(0);
  state.setUserUploads(0);
  state.setUserDownloads(0);
  state.setUserUploadsK(0);
  state.setUserDownloadsK(0);
  state.setUserExcluded(false);
  state.setSubsMsgPending(false);
  state.setScanActionsWanted(false);
  state.setBirthdayMsgPending(false);
  state.setFlagsMatch(true);
}

void DeleteLeftoverLists() {
  // Temporary files of ours that a writer which died left behind (a KIVO.CFG or a KIVO.DAT
  // half written, the spilled text of a long message).
  (void)RemoveAbandonedTemporaryFiles("");
  // The lists of a daily pass left unfinished stay for the run that finishes it.
  if (DailyProgress::AnyUnfinishedPass()) return;
  for (const char* name : {"BDAY.TMP", "SCAN.TMP"}) {
    // A leftover that cannot be deleted is overwritten by the daily pass when it writes the
    // list anew.
    if (FileExists(name)) (void)DeleteFile(name);
  }
}

void ReadKivoConfig(RunContext& ctx) {
  if (ResultCode rc = ReadConfigAtStartUp(ctx.config); !rc.ok()) {
    FatalError(ctx.screen, 9, {.path = kConfigFileName, .reason = ErrorWords(rc.code())});
  }
}

void SettleNode(RunContext& ctx, std::span<const std::string> args) {
  ctx.nodeString = SettleNodeText(RawNodeText(GetEnv("TASK"), args));
  ctx.nodeNumber = NodeNumberOf(ctx.nodeString);
  ctx.logNamed = true;
}

void ReportDriveMapping(RunContext& ctx) {
  const std::string problem = DriveMappingProblem();
  if (problem.empty()) return;
  Notify(ctx, problem);
  try {
    StartLog(ctx.nodeString);
    LogLine(LogType::kWarning, problem, ctx.nodeString);
  } catch (const RuntimeError&) {
    // The log's own start-up step reports it.
  }
}

void SettleRaDirectory(RunContext& ctx) {
  std::string configured = ctx.config.main().setup().raPath();
  if (configured.empty()) configured = GetEnv("RA").value_or("").substr(0, kRunStringCapacity);
  if (configured.empty()) {
    FatalError(ctx.screen, 1,
               {.reason = "neither KIVO.CFG nor RA names the RemoteAccess directory",
                .logNode = ctx.nodeString});
  }
  ctx.raDirectory = RaDirectoryFor(configured, ctx.nodeString);
}

void ReadConfigRa(RunContext& ctx) {
  const std::string path = ConfigRaPathIn(ctx.raDirectory);
  SharedFile file;
  const ResultCode rc = SharedFile::Open(path, ShareMode::kReadOnly, file);
  if (IsNotFoundError(rc.code())) {
    FatalError(ctx.screen, 2,
               {.path = path, .reason = ErrorWords(rc.code()), .logNode = ctx.nodeString});
  }
  if (!rc.ok()) throw RuntimeError(rc.code(), path, "open");

  // Read into a scratch block, so that a failed read leaves the image as it was.
  std::array<uint8_t, ConfigRaView::kSize> image{};
  ReadExactly(file, image.data(), image.size(), path);
  (void)file.Close();
  ctx.configRa.bytes() = image;
}

void CheckRaLog(RunContext& ctx) {
  ctx.raLogPath = RaLogPathFor(ctx.configRa->logFileName(), ctx.nodeString);
  // A code left behind by an earlier reader must not be taken for this open's.
  (void)ReverseLineReader::TakeError();
  ReverseLineReader reader;
  reader.Open(ctx.raLogPath);
  reader.Close();
  if (const uint16_t code = ReverseLineReader::TakeError(); code != 0) {
    FatalError(ctx.screen, 6,
               {.path = ctx.raLogPath, .reason = ErrorWords(code), .logNode = ctx.nodeString});
  }
}

}  // namespace kivo
