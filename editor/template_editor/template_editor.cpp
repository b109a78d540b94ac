#include "editor/template_editor/template_editor.h"

#include <string_view>

#include "common/metastring_catalogue.h"
#include "editor/template_editor/function_keys_window.h"
#include "editor/template_editor/metastring_picker.h"
#include "editor/template_editor/save_dialogs.h"
#include "editor/template_editor/template_buffer.h"
#include "editor/template_editor/template_file.h"
#include "editor/template_editor/template_view.h"
#include "editor/ui/editor_keys.h"
#include "platform/shared_file.h"

namespace kivo::editor {

namespace {

constexpr std::string_view kFileTooBig = "File too big";
constexpr std::string_view kReadError = "Read Error";
constexpr std::string_view kWriteError = "Write Error";

MetastringSide CatalogueSide(TemplateSide side) {
  return side == TemplateSide::kSysop ? MetastringSide::kSysop : MetastringSide::kUser;
}

// One use of the editor on one file, from opening to closing.
class TemplateSession {
 public:
  TemplateSession(EditorContext& context, std::string_view dosPath, TemplateSide side)
      : context_(context), path_(SplitTemplatePath(dosPath)), side_(CatalogueSide(side)) {}

  // Runs the edit loop until the user leaves; answers the file's path at that moment.
  std::string Run() {
    context_.windows.Push(WindowRect{});
    context_.screen.Clear();
    DrawTitleLine(context_.screen, menuOn_);
    Load();
    for (;;) {
      Redraw();
      const KeyCode key = context_.keyboard.ReadKey();
      if (errorShown_) {
        // The key that follows an error only takes the error away.
        DrawRestoredTitleLine(context_.screen);
        errorShown_ = false;
        continue;
      }
      if (HandleKey(key) == Next::kLeave && Leave()) break;
    }
    context_.windows.Pop();
    return path_.full();
  }

 private:
  enum class Next { kContinue, kLeave };

  bool& insertMode() { return context_.templateInsertMode; }

  void Load() {
    LoadedTemplate loaded = LoadTemplate(path_.full());
    buffer_ = TemplateBuffer(std::move(loaded.text));
    if (loaded.tooBig) ShowError(kFileTooBig);
    if (loaded.readError) ShowError(kReadError);
  }

  void Redraw() {
    TextScreen& screen = context_.screen;
    DrawTextRows(screen, buffer_);
    DrawStatusLine(screen, path_.name, context_.keyboard.CapsLock(), insertMode());
    MarkCursorCell(screen);
    screen.SetCursorVisible(true);
  }

  Next HandleKey(KeyCode key) {
    if (IsExtendedKey(key)) {
      HandleExtendedKey(key);
      return Next::kContinue;
    }
    if (IsEscapeKey(key)) return Next::kLeave;
    if (IsEnterKey(key)) {
      Type(TemplateBuffer::kLineBreak, insertMode());
    } else if (IsBackspaceKey(key)) {
      buffer_.Backspace();
    } else if (IsCtrlYKey(key)) {
      buffer_.DeleteLine();
    } else if (KeyChar(key) >= ' ') {
      Type(KeyChar(key), insertMode());
    }
    return Next::kContinue;
  }

  void HandleExtendedKey(KeyCode key) {
    constexpr size_t kPageLines = kTemplatePageHeight + 1;
    switch (key) {
      case keys::kInsert:
        insertMode() = !insertMode();
        return;
      case keys::kDelete:
        return buffer_.Delete();
      case keys::kLeft:
        return buffer_.Left();
      case keys::kRight:
        return buffer_.Right();
      case keys::kUp:
        return buffer_.Up();
      case keys::kDown:
        return buffer_.Down();
      case keys::kPageUp:
        return buffer_.LinesUp(kPageLines);
      case keys::kPageDown:
        return buffer_.LinesDown(kPageLines);
      case keys::kCtrlLeft:
        return buffer_.WordLeft();
      case keys::kCtrlRight:
        return buffer_.WordRight();
      case keys::kHome:
        return buffer_.Home();
      case keys::kEnd:
        return buffer_.End();
      case keys::kAltF2:
        return SaveAs();
      default:
        break;
    }
    if (key == FunctionKey(1)) {
      ShowFunctionKeys(context_);
    } else if (key == FunctionKey(2)) {
      (void)SaveWithBackup();
    } else if (key == FunctionKey(5)) {
      InsertMetastring();
    } else if (key == FunctionKey(10)) {
      menuOn_ = !menuOn_;
      DrawTitleLine(context_.screen, menuOn_);
    }
  }

  // Types one character; a full text takes nothing and says so. Answers whether it was typed.
  bool Type(uint8_t c, bool insert) {
    if (buffer_.Type(c, insert)) return true;
    ShowError(kFileTooBig);
    return false;
  }

  void InsertMetastring() {
    for (char c : PickMetastring(context_, side_)) {
      if (!Type(static_cast<uint8_t>(c), true)) break;
    }
  }

  // Shows `message` on row 1 with a beep; the next key of the loop takes it away.
  void ShowError(std::string_view message) {
    DrawErrorLine(context_.screen, message);
    context_.beep();
    errorShown_ = true;
  }

  // Shows `message` and waits for the key that takes it away.
  void ShowErrorAndWait(std::string_view message) {
    DrawErrorLine(context_.screen, message);
    context_.beep();
    (void)context_.keyboard.ReadKey();
    DrawRestoredTitleLine(context_.screen);
  }

  // Writes the text in its disk form; each line feed that does not fit costs a "File too big"
  // and a key. Answers whether the file was written ("Write Error" shown when not).
  bool WriteText(const std::string& dosPath) {
    const DiskForm form = ToDiskForm(buffer_.text());
    for (size_t i = 0; i < form.lineFeedsLeftOut; ++i) ShowErrorAndWait(kFileTooBig);
    if (WriteTemplateFile(dosPath, form.bytes).ok()) return true;
    ShowError(kWriteError);
    return false;
  }

  // F2: the file's old contents go to NAME.BAK first. A backup that cannot be made leaves the
  // file as it is ("Write Error"), so that no save overwrites a file without its backup.
  bool SaveWithBackup() {
    const std::string file = path_.full();
    bool saved = false;
    if (FileExists(file) &&
        !CopyFileInBlocks(file, path_.directory + BackupNameOf(path_.name)).ok()) {
      ShowError(kWriteError);
    } else {
      saved = WriteText(file);
    }
    RemoveEmptyUnnamedFile();
    return saved;
  }

  // Alt-F2: the name typed becomes the file's name; the text is written under it, no backup.
  void SaveAs() {
    path_.name = AskSaveAsName(context_, path_.name);
    (void)WriteText(path_.full());
  }

  // Esc: asks whether to save. Answers whether the editor closes: not when the save failed.
  bool Leave() {
    if (!AskSaveTemplate(context_, path_.name)) return true;
    return SaveWithBackup();
  }

  EditorContext& context_;
  TemplatePath path_;
  MetastringSide side_;
  TemplateBuffer buffer_;
  bool menuOn_ = false;
  bool errorShown_ = false;
};

}  // namespace

std::string EditTemplate(EditorContext& context, const std::string& dosPath, TemplateSide side) {
  if (dosPath.empty()) return {};
  return TemplateSession(context, dosPath, side).Run();
}

}  // namespace kivo::editor
