#include "engine/posting/attachment.h"

#include <array>
#include <cstdint>

#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/posting/post_message.h"
#include "engine/status_box.h"
#include "platform/shared_file.h"

namespace kivo {

namespace {

constexpr size_t kCopyBlock = 2048;

void Report(std::string_view text, std::string_view nodeText, EngineScreen& screen) {
  LogLine(LogType::kWarning, text, nodeText);
  screen.ShowResult(text);
}

// The file name of a DOS path: everything behind its last separator.
std::string_view FileNameOf(std::string_view path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

// Copies `source` to the new file `target`; answers the result text and whether the copy is
// complete.
std::pair<std::string_view, bool> CopyFile(const std::string& source, const std::string& target) {
  if (UpperCase(source) == UpperCase(target)) return {"Source and Target file the same!", true};
  SharedFile in;
  if (!SharedFile::Open(source, ShareMode::kReadOnly, in).ok()) {
    return {"Cannot open Source file for File Attach Msg!", false};
  }
  SharedFile out;
  if (!SharedFile::Create(target, out).ok()) {
    (void)in.Close();
    return {"Cannot open Target file for File Attach Msg!", false};
  }
  std::array<uint8_t, kCopyBlock> block;
  bool complete = true;
  for (;;) {
    size_t got = 0;
    if (!in.Read(block.data(), block.size(), got).ok()) {
      complete = false;
      break;
    }
    if (got == 0) break;
    if (!out.Write(block.data(), got).ok()) {
      complete = false;
      break;
    }
  }
  (void)in.Close();
  if (!out.Close().ok()) complete = false;
  if (!complete) {
    // A half copy must not be sent as the attachment.
    (void)DeleteFile(target);
    return {"Error during copy of Source file for File Attach Msg!", false};
  }
  return {"File copied to Attach Directory", true};
}

}  // namespace

void CopyAttachment(std::string_view sourceName, std::string& subject, PendingMessage& message,
                    const StateRecord& state, std::string_view nodeText, EngineScreen& screen) {
  message.msgAttach = true;
  std::string attachPath = state.fileAttachPath();
  if (attachPath.empty()) {
    Report("File Attach path NOT defined in RAConfig!", nodeText, screen);
    message.msgAttach = false;
    subject = "File Attach path NOT defined!";
    LogLine(LogType::kWarning, "File NOT attached to message! Please correct this error!",
            nodeText);
    return;
  }
  if (attachPath.back() != '\\' && attachPath.back() != '/') attachPath += '\\';

  const std::string directory =
      attachPath + SerialText(MessageSerial(), true) + "." + std::string(nodeText);
  subject = PendingMessage::Cut(directory, PendingMessage::kSubjectCapacity);
  if (!MakeDirectoryPath(directory)) {
    message.msgAttach = false;
    Report("Cannot create File Attach directory!", nodeText, screen);
    return;
  }
  const std::string target = directory + "\\" + std::string(FileNameOf(sourceName));
  const auto [result, attached] = CopyFile(std::string(sourceName), target);
  if (!attached) message.msgAttach = false;
  Report(result, nodeText, screen);
}

}  // namespace kivo
