/*
 * Edits one string of text with a byte offset as cursor, and keeps lines within their length by
 * moving line breaks. Typing and deleting end in Wrap, with the cursor already in place, since
 * Wrap starts at the cursor's line; cursor moves leave the text alone. Lines are not stored:
 * LineStart and LineEnd search for the breaks around an offset, and the line moves, the column and
 * Wrap build on them.
 */
#include "editor/template_editor/template_buffer.h"

#include <algorithm>

namespace kivo::editor {

namespace {

// The cast keeps characters from 128 up from counting as blanks where char is signed. A line break
// is below ' ' and stops the move too.
bool StopsWordMove(char c) { return static_cast<uint8_t>(c) <= ' '; }

}  // namespace

TemplateBuffer::TemplateBuffer(std::string text) : text_(std::move(text)) {
  if (text_.size() > kCapacity) text_.resize(kCapacity);
}

bool TemplateBuffer::Type(uint8_t c, bool insert) {
  if (full()) return false;
  const char ch = static_cast<char>(c);
  const bool atLineEnd = cursor_ == text_.size() || text_[cursor_] == kLineBreak;
  const bool grows = insert || atLineEnd;
  if (grows) {
    text_.insert(cursor_, 1, ch);
  } else {
    text_[cursor_] = ch;
  }
  ++cursor_;
  // Tells Wrap whether the line grew by a character it may take back; Type answers true even when
  // that happens.
  Wrap(grows && ch != kLineBreak);
  return true;
}

void TemplateBuffer::Backspace() {
  if (cursor_ == 0) return;
  --cursor_;
  text_.erase(cursor_, 1);
  Wrap(false);
}

void TemplateBuffer::Delete() {
  if (cursor_ >= text_.size()) return;
  text_.erase(cursor_, 1);
  Wrap(false);
}

void TemplateBuffer::DeleteLine() {
  const size_t start = LineStart(cursor_);
  const size_t end = LineEnd(cursor_);
  text_.erase(start, end - start + (end < text_.size() ? 1 : 0));
  cursor_ = start;
  Wrap(false);
}

void TemplateBuffer::Left() {
  if (cursor_ > 0) --cursor_;
}

void TemplateBuffer::Right() {
  if (cursor_ < text_.size()) ++cursor_;
}

void TemplateBuffer::MoveLines(long delta) {
  const size_t column = CursorColumn();
  size_t start = LineStart(cursor_);
  for (; delta < 0 && start > 0; ++delta) start = LineStart(start - 1);
  for (; delta > 0; --delta) {
    const size_t end = LineEnd(start);
    if (end >= text_.size()) break;
    start = end + 1;
  }
  cursor_ = start + std::min(column, LineEnd(start) - start);
}

void TemplateBuffer::WordLeft() {
  do {
    if (cursor_ == 0) return;
    --cursor_;
  } while (cursor_ > 0 && !StopsWordMove(text_[cursor_]));
}

void TemplateBuffer::WordRight() {
  do {
    if (cursor_ >= text_.size()) return;
    ++cursor_;
  } while (cursor_ < text_.size() && !StopsWordMove(text_[cursor_]));
}

size_t TemplateBuffer::CursorLine() const {
  return static_cast<size_t>(
      std::count(text_.begin(), text_.begin() + static_cast<long>(cursor_), kLineBreak));
}

size_t TemplateBuffer::LineCount() const {
  return static_cast<size_t>(std::count(text_.begin(), text_.end(), kLineBreak)) + 1;
}

std::string_view TemplateBuffer::Line(size_t index) const {
  size_t start = 0;
  for (; index > 0; --index) {
    const size_t end = LineEnd(start);
    if (end >= text_.size()) return {};
    start = end + 1;
  }
  return std::string_view(text_).substr(start, LineEnd(start) - start);
}

size_t TemplateBuffer::LineStart(size_t offset) const {
  if (offset == 0) return 0;
  // Searches from before offset: a break at offset itself ends this line and does not start it.
  const size_t previousBreak = text_.rfind(kLineBreak, offset - 1);
  return previousBreak == std::string::npos ? 0 : previousBreak + 1;
}

size_t TemplateBuffer::LineEnd(size_t offset) const {
  const size_t nextBreak = text_.find(kLineBreak, offset);
  return nextBreak == std::string::npos ? text_.size() : nextBreak;
}

void TemplateBuffer::Wrap(bool grewByTyping) {
  size_t start = LineStart(cursor_);
  for (bool first = true;; first = false) {
    const size_t end = LineEnd(start);
    if (end - start <= kMaxLineLength) return;
    // The last blank among the line's characters 2..79: breaking at the first character
    // would leave an empty line, and the 80th is what does not fit.
    size_t blank = std::string::npos;
    for (size_t i = start + kMaxLineLength - 1; i > start; --i) {
      if (text_[i] == ' ') {
        blank = i;
        break;
      }
    }
    if (blank == std::string::npos) {
      // On the first pass the typed character, just before the cursor, is what made the line grow;
      // on later passes it is the joined text, which must not be deleted.
      if (first && grewByTyping) {
        --cursor_;
        text_.erase(cursor_, 1);
      }
      return;
    }
    // One character replaces another, so cursor_ stays valid. A line of 80 whose last blank is at
    // offset 74 keeps 74 characters; the 5 after it, a blank and a next line of 30 make a line of
    // 36.
    text_[blank] = kLineBreak;
    const bool nextLineHasText = end + 1 < text_.size() && text_[end + 1] != kLineBreak;
    if (end < text_.size() && nextLineHasText) text_[end] = ' ';
    start = blank + 1;
  }
}

}  // namespace kivo::editor
