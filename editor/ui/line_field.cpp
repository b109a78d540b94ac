/*
 * Edits one line of text on the screen. EditLineField loops: it places the cursor, passes each key
 * to a LineEditState, redraws the field and stops on an outcome other than continue or help. The
 * state object works without the screen; it holds the text, the cursor, the insert mode and the
 * original text for Esc. While fresh_ is set the text counts as untouched, so the first accepted
 * character replaces it whole; extended keys such as the arrows clear the flag and keep the text
 * for editing.
 */
#include "editor/ui/line_field.h"

#include <algorithm>
#include <string_view>

#include "editor/ui/editor_keys.h"

namespace kivo::editor {

namespace {

constexpr std::string_view kFileNameChars =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890~!@#$%^&()-_{}.";

bool IsCp437Letter(uint8_t c) {
  return (c >= 128 && c <= 168) || c == 174 || c == 175 || (c >= 224 && c <= 239);
}

// Only a to z change; accented code page 437 letters stay as typed.
uint8_t ToUpperAscii(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

}  // namespace

bool InCharClass(CharClass charClass, uint8_t c) {
  auto inFileName = [c] {
    return kFileNameChars.find(static_cast<char>(c)) != std::string_view::npos;
  };
  switch (charClass) {
    case CharClass::kText:
      return (c >= 0x20 && c <= 0x7F) || IsCp437Letter(c);
    case CharClass::kFileName:
      return c != 0 && inFileName();
    case CharClass::kPattern:
      return c == '?' || c == '*' || (c != 0 && inFileName());
    case CharClass::kPath:
      return c == '?' || c == '*' || c == ':' || c == '\\' || c == '/' || (c != 0 && inFileName());
    case CharClass::kDigits:
      return c >= '0' && c <= '9';
  }
  return false;
}

// Members are initialised in declaration order, so original_ must be declared before text_;
// otherwise it would copy a string already moved from.
LineEditState::LineEditState(std::string text, const LineFieldSpec& spec)
    : spec_(spec), original_(text), text_(std::move(text)) {}

LineEditState::Outcome LineEditState::HandleKey(KeyCode key) {
  const uint8_t c = KeyChar(key);
  // Tested first because such a key carries 0 or 0xE0 as its character, and 0xE0 would pass as a
  // letter in a text field.
  if (IsExtendedKey(key)) {
    Outcome outcome = Outcome::kContinue;
    fresh_ = false;
    HandleExtended(key, outcome);
    return outcome;
  }
  if (IsLeaveKey(key)) return Outcome::kDone;
  if (IsEscapeKey(key)) {
    text_ = original_;
    cursor_ = 0;
    return Outcome::kEscaped;
  }
  if (IsBackspaceKey(key)) {
    if (cursor_ > 0) {
      text_.erase(cursor_ - 1, 1);
      --cursor_;
      fresh_ = false;
      edited_ = true;
    }
    return Outcome::kContinue;
  }
  if (IsCtrlYKey(key)) {
    text_.clear();
    cursor_ = 0;
    fresh_ = false;
    edited_ = true;
    return Outcome::kContinue;
  }
  if (InCharClass(spec_.charClass, c)) TypeCharacter(c);
  return Outcome::kContinue;
}

void LineEditState::TypeCharacter(uint8_t c) {
  if (fresh_) {
    text_.clear();
    cursor_ = 0;
    fresh_ = false;
  }
  edited_ = true;
  const size_t max = static_cast<size_t>(std::max(spec_.maxLength, 1));
  std::string next = text_;
  // Each call starts from text_ again, so a trial can be thrown away. A full field refuses
  // inserting and appending, but overwriting inside the text still works.
  auto apply = [&](uint8_t ch) {
    next = text_;
    if (insert_) {
      if (next.size() >= max) return false;
      next.insert(cursor_, 1, static_cast<char>(ch));
    } else if (cursor_ < next.size()) {
      next[cursor_] = static_cast<char>(ch);
    } else {
      if (next.size() >= max) return false;
      next.push_back(static_cast<char>(ch));
    }
    return true;
  };
  uint8_t typed = c;
  if (spec_.upperCase) {
    // A host path keeps the user's case; everything else is upper-cased as typed.
    const bool hostPath = spec_.charClass == CharClass::kPath && apply(c) && next[0] == '/';
    // The trial shows whether the text would begin with a slash: typing b after "/a" gives "/ab",
    // but after "C:" it gives "C:B".
    if (!hostPath) typed = ToUpperAscii(c);
  }
  if (!apply(typed)) return;
  text_ = std::move(next);
  ++cursor_;
}

bool LineEditState::HandleExtended(KeyCode key, Outcome& outcome) {
  switch (key) {
    case keys::kHome:
      cursor_ = 0;
      return true;
    case keys::kEnd:
      cursor_ = text_.size();
      return true;
    case keys::kLeft:
      if (cursor_ > 0) --cursor_;
      return true;
    case keys::kRight:
      if (cursor_ < text_.size()) ++cursor_;
      return true;
    case keys::kInsert:
      insert_ = !insert_;
      return true;
    case keys::kDelete:
      if (cursor_ < text_.size()) {
        text_.erase(cursor_, 1);
        edited_ = true;
      }
      return true;
    default:
      break;
  }
  if (key == FunctionKey(1)) {
    outcome = Outcome::kHelp;
  } else if (key == FunctionKey(3)) {
    formState_ = kFormConditions;
    outcome = Outcome::kDone;
  } else if (key == FunctionKey(5)) {
    formState_ = kFormTemplate;
    outcome = Outcome::kDone;
  }
  return true;
}

void DrawLineField(TextScreen& screen, const LineFieldSpec& spec, const std::string& text,
                   uint8_t attribute) {
  // Clearing all cells first removes the tail of a longer text drawn before.
  screen.Fill(spec.column, spec.row, spec.maxLength, 1, ' ', spec.fieldAttribute);
  screen.WriteText(spec.column, spec.row,
                   std::string_view(text).substr(0, static_cast<size_t>(spec.maxLength)),
                   attribute);
}

LineFieldResult EditLineField(EditorContext& context, std::string& text, const LineFieldSpec& spec,
                              char& formState) {
  TextScreen& screen = context.screen;
  LineEditState state(text, spec);
  screen.SetCursorVisible(true);
  DrawLineField(screen, spec, text, spec.initialAttribute);
  LineFieldResult result;
  for (;;) {
    // Behind the last character the cursor index equals the text's length; in a full field of 3
    // cells, index 3 is held on the third cell.
    const int column = spec.column + static_cast<int>(std::min<size_t>(
                                         state.cursor(), static_cast<size_t>(spec.maxLength - 1)));
    screen.SetCursor(column, spec.row);
    const LineEditState::Outcome outcome = state.HandleKey(context.keyboard.ReadKey());
    if (outcome == LineEditState::Outcome::kHelp) {
      context.help.Show(spec.helpTopic);
      screen.SetCursorVisible(true);
      continue;
    }
    if (outcome == LineEditState::Outcome::kEscaped) result.escaped = true;
    // Drawn before the loop is left as well, so the text restored by Esc shows on the form.
    DrawLineField(screen, spec, state.text(),
                  state.edited() || !state.fresh() ? spec.fieldAttribute : spec.initialAttribute);
    if (outcome != LineEditState::Outcome::kContinue) break;
  }
  text = state.text();
  // Only a nonzero state is handed over, so the caller's value survives a field left without F3 or
  // F5.
  if (state.formState() != 0) formState = state.formState();
  screen.SetCursorVisible(false);
  return result;
}

}  // namespace kivo::editor
