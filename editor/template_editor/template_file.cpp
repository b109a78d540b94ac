/*
 * Moves template text between disk and the editor, and splits and builds the names of its files.
 * LoadTemplate drops line feeds and ToDiskForm puts them back behind carriage returns, so a line
 * break in memory is one character. Nothing is shown from here: a problem is answered as a flag, a
 * count or a ResultCode for the caller to report. For a save with backup, CopyFileInBlocks has to
 * run before WriteTemplateFile, or the backup would hold the new text.
 */
#include "editor/template_editor/template_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "editor/template_editor/template_buffer.h"
#include "platform/dos_path.h"
#include "platform/shared_file.h"
#include "platform/whole_file.h"

namespace kivo::editor {

namespace {

constexpr size_t kCopyBlockSize = 2048;
constexpr std::string_view kUnnamedFile = "UNAMED.TXT";

// Closes a file whose outcome no longer matters (it was only read, or an error is reported).
void CloseQuietly(SharedFile& file) {
  if (file.isOpen()) (void)file.Close();
}

}  // namespace

TemplatePath SplitTemplatePath(std::string_view dosPath) {
  size_t split = dosPath.find_last_of("\\/");
  // The separator stays with the directory, so directory + name gives the path again: "C:\T\A.TXT"
  // splits into "C:\T\" and "A.TXT", "C:A.TXT" into "C:" and "A.TXT".
  if (split != std::string_view::npos) {
    ++split;
  } else if (dosPath.size() >= 2 && dosPath[1] == ':') {
    split = 2;
  } else {
    split = 0;
  }
  return {std::string(dosPath.substr(0, split)), std::string(dosPath.substr(split))};
}

std::string BackupNameOf(std::string_view name) {
  // Without a dot rfind gives npos and substr keeps the whole name: "A.B.TXT" becomes "A.B.BAK",
  // "README" becomes "README.BAK".
  const size_t dot = name.rfind('.');
  return std::string(name.substr(0, dot)) + ".BAK";
}

LoadedTemplate LoadTemplate(std::string_view dosPath) {
  LoadedTemplate loaded;
  SharedFile file;
  if (!SharedFile::Open(dosPath, ShareMode::kReadOnly, file).ok()) return loaded;
  const int64_t size = file.Size();
  if (size < 0) {
    loaded.readError = true;
    CloseQuietly(file);
    return loaded;
  }
  loaded.tooBig = static_cast<uint64_t>(size) > TemplateBuffer::kCapacity;
  const size_t expected = std::min(static_cast<size_t>(size), TemplateBuffer::kCapacity);
  std::string bytes(expected, '\0');
  size_t done = 0;
  while (done < expected) {
    size_t got = 0;
    if (!file.Read(bytes.data() + done, expected - done, got).ok() || got == 0) break;
    done += got;
  }
  CloseQuietly(file);
  loaded.readError = done < expected;
  bytes.resize(done);
  std::erase(bytes, '\n');
  loaded.text = std::move(bytes);
  return loaded;
}

DiskForm ToDiskForm(std::string_view text) {
  const size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
  const size_t room =
      text.size() < TemplateBuffer::kCapacity ? TemplateBuffer::kCapacity - text.size() : 0;
  DiskForm form;
  // With 16380 bytes and 5 breaks there is room for 3 line feeds, so 2 are left out; the loop
  // skips them at the first 2 breaks and the result is exactly 16383 bytes.
  form.lineFeedsLeftOut = breaks > room ? breaks - room : 0;
  form.bytes.reserve(text.size() + breaks);
  size_t breaksSeen = 0;
  for (char c : text) {
    form.bytes.push_back(c);
    if (c == '\r' && ++breaksSeen > form.lineFeedsLeftOut) form.bytes.push_back('\n');
  }
  return form;
}

ResultCode CopyFileInBlocks(std::string_view fromDosPath, std::string_view toDosPath) {
  const HostPath from = ResolveDosPath(fromDosPath);
  const HostPath to = ResolveDosPath(toDosPath);
  // The backup name of "A.BAK" is "A.BAK" itself; a file is not copied onto itself, and the answer
  // is success.
  if (from.error == 0 && to.error == 0 && from.path == to.path) return ResultCode::Success();
  SharedFile source;
  if (ResultCode rc = SharedFile::Open(fromDosPath, ShareMode::kReadOnly, source); !rc.ok()) {
    return rc;
  }
  SharedFile target;
  if (ResultCode rc = SharedFile::Create(toDosPath, target); !rc.ok()) {
    CloseQuietly(source);
    return rc;
  }
  std::array<uint8_t, kCopyBlockSize> block;
  ResultCode result;
  for (;;) {
    size_t got = 0;
    result = source.Read(block.data(), block.size(), got);
    if (!result.ok() || got == 0) break;
    result = target.Write(block.data(), got);
    if (!result.ok()) break;
  }
  CloseQuietly(source);
  const ResultCode closed = target.Close();
  // An error of the copy comes before one of closing; a failed close of the target counts as a
  // failed copy too.
  return result.ok() ? closed : result;
}

ResultCode WriteTemplateFile(std::string_view dosPath, std::string_view bytes) {
  const std::span<const uint8_t> content(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size());
  return WriteWholeFile(dosPath, {content}).code;
}

void RemoveEmptyUnnamedFile() {
  if (FileSizeOf(kUnnamedFile) == 0) (void)DeleteFile(kUnnamedFile);
}

}  // namespace kivo::editor
