/*
 * Checks on the disk a directory typed in a form, and shows timed warnings when it is missing. The
 * template check makes the name absolute, then separates an unmapped drive, a missing directory
 * and an existing one; only a missing directory leads to the question whether to create it. The
 * log check takes the directory out of a file name and falls back to a default name instead of
 * asking. Both answer the value the caller has to store and keep nothing between calls.
 */
#include "editor/system_forms/directory_checks.h"

#include <algorithm>
#include <chrono>

#include "editor/system_forms/setup_paths.h"
#include "editor/ui/editor_keys.h"
#include "editor/ui/form_colours.h"
#include "editor/ui/warning_window.h"
#include "platform/shared_file.h"

namespace kivo::editor {

namespace {

using std::chrono::seconds;

// Limit for a relative name after it is joined to the current directory; the template field of the
// setup form is 60 characters wide as well.
constexpr size_t kPathCapacity = 60;
constexpr int kCreateAttempts = 4;

constexpr WindowRect kQuestionCorners{21, 8, 56, 15};
// The question is a warning window without a title.
constexpr uint8_t kQuestionFill = kSystemFormColours.warning.fill;
constexpr uint8_t kQuestionText = kSystemFormColours.warning.text;
constexpr int kQuestionRow = 4;
constexpr int kAnswerRow = 6;
constexpr int kCursorColumn = 30;

constexpr const char* kDirectoryMissing = "Directory Does NOT Exist!!!";

// Stops at the first success. The attempts follow each other without a pause, and false means that
// all four failed.
bool MakeDirectoryWithRetries(std::string_view directory) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    if (MakeDirectoryPath(directory)) return true;
  }
  return false;
}

// The question "Create Directory Yes/No?" for `directory`, and what the answer does.
void AskToCreate(EditorContext& context, std::string_view directory) {
  // The window object lives until the function returns, so the answers and their pauses fall
  // within its lifetime.
  ScopedWindow window(context.windows, FrameLeftOfShadow(kQuestionCorners), kQuestionFill,
                      kQuestionFill);
  WindowStack& windows = context.windows;
  windows.WriteCentred(kQuestionRow, "Create Directory Yes/No?", kQuestionText);
  // Blanks the first answer row before writing, because "Cannot create directory!" may still stand
  // there from an earlier Y. The second row needs no blanking: the one answer that uses it also
  // ends the question.
  auto answer = [&](const std::string& first, const std::string& second) {
    windows.WriteAt(2, kAnswerRow,
                    std::string(static_cast<size_t>(windows.current().width() - 2), ' '),
                    kQuestionFill);
    windows.WriteCentred(kAnswerRow, first, kQuestionText);
    if (!second.empty()) windows.WriteCentred(kAnswerRow + 1, second, kQuestionText);
  };
  for (;;) {
    context.screen.SetCursor(windows.ScreenColumn(kCursorColumn), windows.ScreenRow(kQuestionRow));
    context.screen.SetCursorVisible(true);
    const KeyCode key = context.keyboard.ReadKey();
    const char c = static_cast<char>(KeyChar(key));
    if (IsEscapeKey(key)) break;
    if (c == 'Y' || c == 'y') {
      if (MakeDirectoryWithRetries(directory)) {
        answer("   Directory Created....", "");
        context.screen.SetCursorVisible(false);
        context.clock.Pause(seconds(4));
        break;
      }
      // No pause and no break here: the text stays while the loop waits for the next key, so Y
      // tries again and N or Esc gives up.
      answer("Cannot create directory!", "");
    } else if (c == 'N' || c == 'n') {
      answer("KIVO requires this directory  ", "in order to work correctly !! ");
      context.screen.SetCursorVisible(false);
      context.clock.Pause(seconds(4));
      break;
    }
  }
  // Needed for Esc, which leaves the loop with the cursor still visible.
  context.screen.SetCursorVisible(false);
}

}  // namespace

// With "C:\RA" as the current directory, "\TXT" and "TXT" both become "C:\RA\TXT", and an empty
// value becomes "C:\RA". The answer to the creation question does not change what is returned.
std::string CheckTemplateDirectory(EditorContext& context, std::string_view typed) {
  std::string directory(typed);
  if (!IsAbsolutePath(directory)) {
    // Without this the join would give "C:\RA\\TXT". A leading "/" never gets here, since it makes
    // the path absolute.
    if (!directory.empty() && directory[0] == '\\') directory.erase(0, 1);
    const std::string current = CurrentDirectoryName();
    directory = directory.empty() ? current : JoinDirectory(current, directory);
    // Cut before the checks, so that the name tested and created is the same one that is returned.
    directory.resize(std::min(directory.size(), kPathCapacity));
  }
  // The drive is tested first, so that creation is not offered on a drive that is not mapped.
  if (NamesUnmappedDrive(directory)) {
    ShowWarningFor(context,
                   {kWarningCorners, kSystemFormColours.warning, {"Drive does NOT exist!!!"}},
                   seconds(4));
  } else if (!DirectoryExists(directory)) {
    ShowWarningFor(context, {kWarningCorners, kSystemFormColours.warning, {kDirectoryMissing}},
                   seconds(3));
    AskToCreate(context, directory);
  }
  return directory;
}

// Only the copy in `file` has its "*N" replaced. For "C:\LOGS\KIVO*N.LOG" the directory tested is
// "C:\LOGS", while the caller gets its own text back with the "*N" still in it.
std::string CheckLogDirectory(EditorContext& context, std::string_view logFile) {
  std::string file(logFile);
  for (size_t at = 0; (at = file.find('*', at)) != std::string::npos;) {
    if (at + 1 < file.size() && (file[at + 1] == 'N' || file[at + 1] == 'n')) {
      file.replace(at, 2, "1");
    }
    // Steps over the "1" just written, or over a "*" that no N follows; without it the search
    // would find that same "*" for ever.
    ++at;
  }
  std::string directory;
  const size_t separator = file.find_last_of("\\/");
  if (separator != std::string::npos) {
    // The root ("\KIVO.LOG") keeps its separator.
    directory = file.substr(0, separator == 0 ? 1 : separator);
  } else if (StartsWithDrive(file)) {
    // A drive without a separator, as in "D:KIVO.LOG", gives "D:".
    directory = file.substr(0, 2);
  }
  if (directory.empty() || DirectoryExists(directory)) return std::string(logFile);
  ShowWarningFor(context, {kWarningCorners, kSystemFormColours.warning, {kDirectoryMissing}},
                 seconds(4));
  // The default has no directory part, so it passes this same check when the field is entered
  // again.
  return std::string(kDefaultLogFile);
}

}  // namespace kivo::editor
