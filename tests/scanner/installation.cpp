/*
 * Sets up a RemoteAccess directory tree in a temporary directory, fills it with generated files
 * and runs the session pass on it inside the test process. The configuration builders hold their
 * values in memory until WriteInstallation() runs, which Context() and RunPass() do on each call;
 * the log, user and exclusion files go to disk at once. Passes on one object share its engine
 * directory, so a later pass meets the KIVO.DAT and KIVO.LOG of an earlier one.
 */
#include "tests/scanner/installation.h"

#include "common/reverse_line_reader.h"
#include "engine/session_pass.h"
#include "engine/startup.h"
#include "engine/status_box.h"
#include "platform/text_screen.h"
#include "tests/support/test_bbs.h"

namespace kivo::test {

namespace {

// Returning the engine directory lets the cwd_ initialiser create the tree before it enters it;
// root_ is declared first, so its path already exists by then.
std::filesystem::path MakeDirectories(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "bbs");
  std::filesystem::create_directories(root / "ra" / "msgbase");
  std::filesystem::create_directories(root / "ra" / "files");
  return root / "bbs";
}

}  // namespace

Installation::Installation()
    : drives_("KIVO_DRIVES", "C=" + root_.path().string()), cwd_(MakeDirectories(root_.path())) {
  configRa_.fileAttachPath("C:\\RA\\FILES\\")
      .msgBasePath("C:\\RA\\MSGBASE\\")
      .logFileName(kLogPath);
  UsersBuilder users;
  users.Add("John Smith");
  WriteUsers(users);
  // A reader error left by an earlier test would blind every reader of this one.
  (void)ReverseLineReader::TakeError();
}

Installation::~Installation() { (void)ReverseLineReader::TakeError(); }

void Installation::WriteLog(const RaLogBuilder& log, const std::string& lineEnd) const {
  log.WriteTo(logFile(), lineEnd);
}

void Installation::WriteLogText(const std::string& text) const { WriteFileText(logFile(), text); }

void Installation::WriteUsers(const UsersBuilder& users) const { users.WriteTo(usersFile()); }

void Installation::WriteExclude(const std::vector<std::string>& lines,
                                const std::string& lineEnd) const {
  WriteExcludeList(work() / "EXCLUDE.CTL", lines, lineEnd);
}

void Installation::WriteInstallation() {
  config_.raPath("C:\\RA");
  config_.WriteTo(work());
  configRa_.WriteTo(root() / "ra");
}

std::unique_ptr<RunContext> Installation::Context() {
  WriteInstallation();
  auto ctx = std::make_unique<RunContext>();
  ctx->config = config_.config();
  const std::vector<uint8_t> image = configRa_.Image();
  // Copies as many bytes as the context's record holds, so the image must be at least that long.
  std::copy_n(image.begin(), ctx->configRa.bytes().size(), ctx->configRa.bytes().begin());
  ctx->raLogPath = kLogPath;
  ResetSessionState(ctx->state.view());
  return ctx;
}

std::unique_ptr<RunContext> Installation::RunPass() {
  std::unique_ptr<RunContext> ctx = Context();
  RunSessionPass(*ctx);
  return ctx;
}

OwnedRecord<StateRecord> Installation::State() const {
  OwnedRecord<StateRecord> state;
  const std::vector<uint8_t> bytes = ReadFileBytes(work() / "KIVO.DAT");
  // A missing file or one of another size leaves the record as it was constructed, so a test can't
  // mistake a partial file for a state.
  if (bytes.size() == StateRecord::kSize)
    std::copy(bytes.begin(), bytes.end(), state.bytes().begin());
  return state;
}

std::vector<std::string> Installation::LogTexts() const {
  return KivoLogTexts(work() / "KIVO.LOG");
}

std::string Installation::ResultText(const RunContext& ctx) {
  std::string text;
  for (int column = 13; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(ctx.screen.model().At(column, 6).ch));
  }
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which yields an
  // empty text.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace kivo::test
