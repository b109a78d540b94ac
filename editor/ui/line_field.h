// The line input field: every text and number the editor asks for is typed here.
//
// The field edits a string in place at a fixed screen position, accepts only the characters of
// its class, and tells how it was left, so a form can go on to its next field, end, or jump to
// the Conditions/Actions dialog (F3) or the template editor (F5).
//
// On entry the old value is shown in the initial colour and the field is "fresh": the first
// typed character replaces the whole value, while the first extended key (an arrow, Home, End,
// Ins, Del, an F-key) keeps it for correcting. Insert mode is on at entry. Esc puts the text
// back as it was and reports it; Enter and Tab keep the text; F3 and F5 keep it and set the
// form state to 'C' or 'E'. F1 shows the field's help topic and goes on editing.
//
// Texts are code page 437 bytes. Path fields (class kPath) also take '/' so host paths can be
// typed, and a path whose text begins with '/' keeps the case as typed even in an upper-case
// field: a host path is the user's own spelling (files are still found without regard to case).
//
// Keys typed ahead are kept: nothing waiting is discarded on entry or exit, so keys that arrive
// together (pasted text, a script) are never lost.
#pragma once

#include <cstdint>
#include <string>

#include "editor/ui/editor_context.h"
#include "platform/keyboard.h"

namespace kivo::editor {

enum class CharClass : uint8_t {
  kText = 0,      // printable ASCII, 127, and code page 437 letters and signs
  kFileName = 2,  // letters, digits and ~!@#$%^&()-_{}.
  kPattern = 3,   // kFileName with ? and *
  kPath = 4,      // kPattern with : \ and /
  kDigits = 5,    // 0..9
};

// Whether `c` may be typed into a field of `charClass`.
bool InCharClass(CharClass charClass, uint8_t c);

struct LineFieldSpec {
  CharClass charClass = CharClass::kText;
  int maxLength = 1;  // 1..255, also the width of the field
  int column = 1;     // screen position of the first character
  int row = 1;
  uint8_t fieldAttribute = 0x07;    // the empty cells, and the text while editing
  uint8_t initialAttribute = 0x07;  // the old value when the field is entered
  bool upperCase = false;
  int helpTopic = 0;
};

// The form state a field leaves behind: unchanged, or 'C' after F3, 'E' after F5.
inline constexpr char kFormNormal = 'X';
inline constexpr char kFormConditions = 'C';
inline constexpr char kFormTemplate = 'E';

// The editing state of one field, kept apart from drawing so it can be tested key by key.
class LineEditState {
 public:
  enum class Outcome { kContinue, kDone, kEscaped, kHelp };

  LineEditState(std::string text, const LineFieldSpec& spec);

  // Handles one key; kHelp asks the caller to show help and go on.
  Outcome HandleKey(KeyCode key);

  const std::string& text() const { return text_; }
  size_t cursor() const { return cursor_; }
  bool fresh() const { return fresh_; }
  bool insertMode() const { return insert_; }
  // Whether the text has been touched since entry (it is then shown in the field colour).
  bool edited() const { return edited_; }
  // 'C' or 'E' when the field was left with F3 or F5, else 0.
  char formState() const { return formState_; }

 private:
  void TypeCharacter(uint8_t c);
  bool HandleExtended(KeyCode key, Outcome& outcome);

  LineFieldSpec spec_;
  std::string original_;
  std::string text_;
  size_t cursor_ = 0;
  bool fresh_ = true;
  bool insert_ = true;
  bool edited_ = false;
  char formState_ = 0;
};

struct LineFieldResult {
  bool escaped = false;
};

// Edits `text` in the field `spec` until the user leaves it. `formState` is set to 'C' or 'E'
// on F3 or F5 and otherwise left as it was. The cursor is shown while editing and hidden after.
LineFieldResult EditLineField(EditorContext& context, std::string& text, const LineFieldSpec& spec,
                              char& formState);

// Draws a field's cells: `text` in `attribute`, blanks in the field colour up to its width.
void DrawLineField(TextScreen& screen, const LineFieldSpec& spec, const std::string& text,
                   uint8_t attribute);

}  // namespace kivo::editor
