/*
 * Copies the file named for a local message into a directory made for that message, and turns the
 * subject into the directory's path. The attach flag is set at the start and cleared again on each
 * way that fails. CopyFile does the copying and answers with a text and a verdict; the text goes
 * to the log and to the status box.
 */
#include "engine/posting/attachment.h"

#include <array>
#include <cstdint>

#include "common/text_utils.h"
#include "engine/engine_log.h"
#include "engine/posting/post_message.h"
#include "engine/status_box.h"
#include "platform/error_words.h"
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

// "<text> (<path>: <reason>)": a failure names the file and the reason behind the text the
// log watchers know.
std::string Failed(std::string_view text, std::string_view path, ResultCode rc) {
  return std::string(text) + " (" + std::string(path) + ": " + ErrorWords(rc.code()) + ")";
}

// Copies `source` to the new file `target`; answers the result text and whether the copy is
// complete.
std::pair<std::string, bool> CopyFile(const std::string& source, const std::string& target) {
  // A file already at its target counts as attached. Without this test Create would be called on
  // the very file still to be read. The comparison ignores case, as DOS names do.
  if (UpperCase(source) == UpperCase(target)) return {"Source and Target file the same!", true};
  SharedFile in;
  if (ResultCode rc = SharedFile::Open(source, ShareMode::kReadOnly, in); !rc.ok()) {
    return {Failed("Cannot open Source file for File Attach Msg!", source, rc), false};
  }
  SharedFile out;
  if (ResultCode rc = SharedFile::Create(target, out); !rc.ok()) {
    (void)in.Close();
    return {Failed("Cannot open Target file for File Attach Msg!", target, rc), false};
  }
  std::array<uint8_t, kCopyBlock> block;
  // Counts as success until an error is stored; the tests on failed.ok() below rely on that.
  ResultCode failed;
  std::string failedFile;
  for (;;) {
    size_t got = 0;
    if (ResultCode rc = in.Read(block.data(), block.size(), got); !rc.ok()) {
      failed = rc;
      failedFile = source;
      break;
    }
    // No bytes means the end of the file. A file of 5000 bytes can come as 2048, 2048 and 904,
    // then 0.
    if (got == 0) break;
    if (ResultCode rc = out.Write(block.data(), got); !rc.ok()) {
      failed = rc;
      failedFile = target;
      break;
    }
  }
  (void)in.Close();
  // A close that fails spoils the copy too, but an earlier error is kept as the reason.
  if (ResultCode rc = out.Close(); !rc.ok() && failed.ok()) {
    failed = rc;
    failedFile = target;
  }
  if (!failed.ok()) {
    // A half copy must not be sent as the attachment.
    (void)DeleteFile(target);
    return {Failed("Error during copy of Source file for File Attach Msg!", failedFile, failed),
            false};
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

  // With the path C:\ATT, the serial 08891234 and the node text 3 this is C:\ATT\08891234.3.
  const std::string directory =
      attachPath + SerialText(MessageSerial(), true) + "." + std::string(nodeText);
  // Only the subject is cut; the directory is made and filled under its full name. sourceName must
  // not be a view into subject, since the file name is still taken from it after this assignment.
  subject = PendingMessage::Cut(directory, PendingMessage::kSubjectCapacity);
  if (!MakeDirectoryPath(directory)) {
    message.msgAttach = false;
    Report("Cannot create File Attach directory! (" + directory + ")", nodeText, screen);
    return;
  }
  const std::string target = directory + "\\" + std::string(FileNameOf(sourceName));
  const auto [result, attached] = CopyFile(std::string(sourceName), target);
  if (!attached) message.msgAttach = false;
  Report(result, nodeText, screen);
}

}  // namespace kivo
