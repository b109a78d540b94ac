/*
 * Lets the user choose a catalogue entry from a scrolling list and answers its token.
 * PickMetastring fetches the entries of one side once, then draws, reads a key and acts on it in a
 * loop; ListScroll holds the highlight and the first entry shown, and DrawEntries turns them into
 * screen rows. Both index the same vector, so the entry drawn highlighted is the one Enter
 * answers.
 */
#include "editor/template_editor/metastring_picker.h"

#include <vector>

#include "editor/ui/colours.h"
#include "editor/ui/editor_keys.h"

namespace kivo::editor {

namespace {

// Corners as the editor gives them: the right column is the shadow's (FrameLeftOfShadow), so
// the 76-character lines exactly fill the inside.
constexpr WindowRect kListWindow{1, 3, 79, 22};
constexpr uint8_t kFrameAttribute = Attr(colour::kRed, colour::kLightGrey);
constexpr uint8_t kEntryAttribute = Attr(colour::kBlack, colour::kLightGrey);
constexpr uint8_t kHighlightAttribute = Attr(colour::kWhite, colour::kCyan);
constexpr int kEntryColumn = 2;
constexpr int kFirstEntryRow = 2;

void DrawEntries(WindowStack& windows, const std::vector<const MetastringEntry*>& entries,
                 const ListScroll& scroll) {
  for (size_t i = 0; i < kMetastringRowsShown; ++i) {
    const size_t index = scroll.top() + i;
    // A list shorter than the window leaves the rows below it unwritten.
    if (index >= entries.size()) break;
    const uint8_t attribute = index == scroll.highlighted() ? kHighlightAttribute : kEntryAttribute;
    windows.WriteAt(kEntryColumn, kFirstEntryRow + static_cast<int>(i),
                    MetastringLine(*entries[index]), attribute);
  }
}

}  // namespace

void ListScroll::Up() {
  if (highlighted_ == 0) return;
  --highlighted_;
  if (highlighted_ < top_) top_ = highlighted_;
}

void ListScroll::Down() {
  // The addition also holds for an empty list, where count_ - 1 would wrap round.
  if (highlighted_ + 1 >= count_) return;
  ++highlighted_;
  // Puts the highlight on the bottom row: with 18 visible, moving from 17 to 18 gives top_ = 18 +
  // 1 - 18 = 1.
  if (highlighted_ >= top_ + visible_) top_ = highlighted_ + 1 - visible_;
}

std::string PickMetastring(EditorContext& context, MetastringSide side) {
  const std::vector<const MetastringEntry*> entries = MetastringsOffered(side);
  ScopedWindow window(context.windows, FrameLeftOfShadow(kListWindow), kFrameAttribute,
                      kEntryAttribute);
  context.screen.SetCursorVisible(false);
  ListScroll scroll(entries.size(), kMetastringRowsShown);
  for (;;) {
    DrawEntries(context.windows, entries, scroll);
    const KeyCode key = context.keyboard.ReadKey();
    if (key == keys::kUp) {
      scroll.Up();
    } else if (key == keys::kDown) {
      scroll.Down();
    } else if (IsEnterKey(key)) {
      return std::string(entries[scroll.highlighted()]->token);
    } else if (IsEscapeKey(key)) {
      return {};
    }
  }
}

}  // namespace kivo::editor
