// A template file on disk: loading it into the editor's form, the disk form of the text, the
// backup copy, and writing it.
//
// On disk lines end with carriage return and line feed; in the editor with the carriage return
// alone. Every path is DOS-style and goes through the path resolver.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result_code.h"

namespace kivo::editor {

// A template path split into its directory (with its last separator, or a drive "C:", or
// nothing) and the file name.
struct TemplatePath {
  std::string directory;
  std::string name;

  std::string full() const { return directory + name; }
};
TemplatePath SplitTemplatePath(std::string_view dosPath);

// The name of the backup: `name` without its extension, and ".BAK".
std::string BackupNameOf(std::string_view name);

struct LoadedTemplate {
  std::string text;        // line feeds removed
  bool tooBig = false;     // the file was longer than the buffer; only its start was read
  bool readError = false;  // fewer bytes could be read than the file announced
};

// Reads at most TemplateBuffer::kCapacity bytes of the file. A file that cannot be opened is an
// empty text (a new template, created by the first save).
LoadedTemplate LoadTemplate(std::string_view dosPath);

// The disk form of a text: a line feed after every carriage return, as long as the whole stays
// within TemplateBuffer::kCapacity bytes (the most the editor can load again). When it would
// not, the line feeds that do not fit are left out, taken from the start of the text, and those
// lines end with the carriage return alone.
struct DiskForm {
  std::string bytes;
  size_t lineFeedsLeftOut = 0;
};
DiskForm ToDiskForm(std::string_view text);

// Copies the file `fromDosPath` to `toDosPath` in blocks of 2048 bytes: 0, or the DOS error.
// Copying a file onto itself does nothing.
[[nodiscard]] ResultCode CopyFileInBlocks(std::string_view fromDosPath, std::string_view toDosPath);

// Writes `bytes` as the whole new content of the template: the engine may read it at any
// moment, so it sees the old file or the new one, never a part. 0, or the DOS error.
[[nodiscard]] ResultCode WriteTemplateFile(std::string_view dosPath, std::string_view bytes);

// Deletes UNAMED.TXT in the current directory when it exists and is empty.
void RemoveEmptyUnnamedFile();

}  // namespace kivo::editor
