// The text of a template while it is edited, and the cursor in it: the editing state of the
// template editor, kept apart from drawing.
//
// The text is at most kCapacity bytes. A line ends with a single carriage return; the text
// holds no line feeds (they are added on disk and removed on loading). The cursor is a byte
// offset 0..size(); its line and column follow from the text. Lines are numbered from 0 here:
// a text "ab\r" has two lines, "ab" and the empty line after it.
//
// Word wrap: after every edit the cursor's line is wrapped. A line may hold kMaxLineLength
// characters; when it grows past that, the last blank among its characters 2..79 becomes a line
// break, and when the line ended in a line break followed by a non-empty line, that line break
// becomes a blank and the joined rest is wrapped again, so a paragraph flows on into its next
// line. A line that grew by a typed character and has no such blank loses that character again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kivo::editor {

class TemplateBuffer {
 public:
  static constexpr size_t kCapacity = 16383;
  static constexpr size_t kMaxLineLength = 79;
  static constexpr char kLineBreak = '\r';

  // `text` must hold no line feeds and at most kCapacity bytes (more is cut). Cursor at 0.
  explicit TemplateBuffer(std::string text = {});

  const std::string& text() const { return text_; }
  size_t size() const { return text_.size(); }
  size_t cursor() const { return cursor_; }
  bool full() const { return text_.size() >= kCapacity; }

  // Types `c` (a line break is typed as kLineBreak) at the cursor: inserted in insert mode;
  // in overwrite mode it replaces the character under the cursor, or is inserted at the end
  // of a line or of the text. The cursor moves on. Answers false, typing nothing, when the
  // text is full.
  [[nodiscard]] bool Type(uint8_t c, bool insert);
  // Moves left and deletes the character there; nothing at the start.
  void Backspace();
  // Deletes the character under the cursor; nothing at the end.
  void Delete();
  // Deletes the cursor's line with its line break; the cursor goes to where the line began.
  void DeleteLine();

  void Left();
  void Right();
  // To the previous or next line: the same column, or the end of that line if it is shorter.
  // Nothing on the first or last line.
  void Up() { MoveLines(-1); }
  void Down() { MoveLines(1); }
  // `count` lines up or down, as far as the text reaches, keeping the column as Up and Down.
  void LinesUp(size_t count) { MoveLines(-static_cast<long>(count)); }
  void LinesDown(size_t count) { MoveLines(static_cast<long>(count)); }
  // One character at a time back or forward until the start or end of the text, or until the
  // character under the cursor is a blank or a control character; at least one step.
  void WordLeft();
  void WordRight();
  void Home() { cursor_ = 0; }
  void End() { cursor_ = text_.size(); }

  // The line of the cursor, its column (0-based offset in the line), and the number of lines.
  size_t CursorLine() const;
  size_t CursorColumn() const { return cursor_ - LineStart(cursor_); }
  size_t LineCount() const;
  // The text of line `index` without its line break; empty past the last line.
  std::string_view Line(size_t index) const;

 private:
  // The offset where the line holding `offset` starts, and where it ends (its line break, or
  // the end of the text).
  size_t LineStart(size_t offset) const;
  size_t LineEnd(size_t offset) const;
  void MoveLines(long delta);
  void Wrap(bool grewByTyping);

  std::string text_;
  size_t cursor_ = 0;
};

}  // namespace kivo::editor
