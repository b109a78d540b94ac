// The metastring pick list of the template editor (F5): the catalogue's entries of one side in
// a window, 18 at a time, one highlighted.
#pragma once

#include <cstddef>
#include <string>

#include "common/metastring_catalogue.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

// The highlight and the first entry shown of a list that shows `visible` entries at a time:
// Up and Down move the highlight and stop at the first and the last entry; the list scrolls
// when the highlight would leave the top or bottom row.
class ListScroll {
 public:
  ListScroll(size_t count, size_t visible) : count_(count), visible_(visible) {}

  void Up();
  void Down();
  size_t highlighted() const { return highlighted_; }
  size_t top() const { return top_; }

 private:
  size_t count_;
  size_t visible_;
  size_t highlighted_ = 0;
  size_t top_ = 0;
};

inline constexpr size_t kMetastringRowsShown = 18;

// Shows the list of `side` in the window (1,3)-(79,22) (its right column the shadow's) until
// Enter or Esc. Enter answers the
// highlighted entry's name (empty for a separator); Esc answers empty.
std::string PickMetastring(EditorContext& context, MetastringSide side);

}  // namespace kivo::editor
