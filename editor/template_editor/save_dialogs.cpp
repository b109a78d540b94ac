/*
 * Asks the editor's questions in small windows that close when the function returns. AskSaveAsName
 * hands a copy of the name to the shared line field and decides afterwards whether to use the
 * result; AskSaveTemplate reads keys itself until one counts as an answer. Neither touches a file:
 * the caller acts on the answer.
 */
#include "editor/template_editor/save_dialogs.h"

#include "editor/ui/colours.h"
#include "editor/ui/editor_keys.h"
#include "editor/ui/line_field.h"

namespace kivo::editor {

namespace {

// Corners as the editor gives them: the right column is the shadow's.
constexpr WindowRect kSaveAsWindow = FrameLeftOfShadow({27, 10, 52, 12});
constexpr uint8_t kSaveAsAttribute = Attr(colour::kWhite, colour::kCyan);
constexpr uint8_t kNameFieldAttribute = Attr(colour::kBlack, colour::kLightGrey);
constexpr int kSaveAsLabelColumn = 3;
constexpr int kNameFieldColumn = 12;
constexpr int kNameLength = 12;

constexpr WindowRect kQuestionWindow = FrameLeftOfShadow({22, 8, 54, 11});
constexpr uint8_t kQuestionAttribute = Attr(colour::kYellow, colour::kBlue);
constexpr uint8_t kQuestionNameAttribute = Attr(colour::kLightGrey, colour::kBlue);

}  // namespace

std::string AskSaveAsName(EditorContext& context, const std::string& currentName) {
  ScopedWindow window(context.windows, kSaveAsWindow, kSaveAsAttribute, kSaveAsAttribute);
  context.windows.WriteAt(kSaveAsLabelColumn, 2, "Save As", kSaveAsAttribute);
  LineFieldSpec spec;
  spec.charClass = CharClass::kPattern;
  spec.maxLength = kNameLength;
  // The field takes screen positions while WriteAt takes positions in the window, so these are
  // converted once the window is open.
  spec.column = context.windows.ScreenColumn(kNameFieldColumn);
  spec.row = context.windows.ScreenRow(2);
  spec.fieldAttribute = kNameFieldAttribute;
  spec.initialAttribute = kNameFieldAttribute;
  spec.upperCase = true;
  std::string name = currentName;
  char formState = kFormNormal;
  const LineFieldResult result = EditLineField(context, name, spec, formState);
  // Esc is checked apart from the text, so whatever the field left in name does not count then.
  if (result.escaped || name.empty()) return currentName;
  return name;
}

bool AskSaveTemplate(EditorContext& context, std::string_view name) {
  ScopedWindow window(context.windows, kQuestionWindow, kQuestionAttribute, kQuestionAttribute);
  constexpr std::string_view kQuestion = "Save Template YES/no?";
  const std::string shownName = "( " + std::string(name) + " )";
  context.windows.WriteCentred(2, kQuestion, kQuestionAttribute);
  context.windows.WriteCentred(3, shownName, kQuestionNameAttribute);
  context.screen.SetCursorVisible(false);
  for (;;) {
    const KeyCode key = context.keyboard.ReadKey();
    const uint8_t c = KeyChar(key);
    // Enter counts as the capitalised YES of the question. Esc is no answer here, so the loop goes
    // on until yes or no.
    if (IsEnterKey(key) || c == 'Y' || c == 'y') return true;
    if (c == 'N' || c == 'n') return false;
  }
}

}  // namespace kivo::editor
