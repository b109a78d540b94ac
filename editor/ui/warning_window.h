// The editor's warning windows: a window given by its corners (the right column the shadow's,
// see FrameLeftOfShadow), filled and framed in one colour, with its title centred on row 3 and
// its lines below; the cursor is hidden while it is open.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/colours.h"
#include "editor/ui/editor_context.h"
#include "editor/ui/window_stack.h"

namespace kivo::editor {

inline constexpr std::string_view kWarningTitle = " !!! Warning !!! ";
inline constexpr int kWarningTitleRow = 3;
inline constexpr int kWarningFirstLineRow = 5;

// The windows most warnings open in, by their corners: (21,8)-(56,17) and the smaller one of
// "File not found!!!" and the range refusals, (21,8)-(56,16).
inline constexpr WindowRect kWarningCorners{21, 8, 56, 17};
inline constexpr WindowRect kSmallWarningCorners{21, 8, 56, 16};

// A warning window, open for the lifetime of the object.
class WarningWindow {
 public:
  WarningWindow(EditorContext& context, WindowRect corners, const WarningColours& colours,
                std::string_view title = kWarningTitle);
  WarningWindow(const WarningWindow&) = delete;
  WarningWindow& operator=(const WarningWindow&) = delete;

  // Writes `text` centred on `row`, in the colour of the lines or in `attribute`.
  void Line(int row, std::string_view text) const;
  void Line(int row, std::string_view text, uint8_t attribute) const;

 private:
  EditorContext& context_;
  WarningColours colours_;
  ScopedWindow window_;
};

// A warning whose lines stand centred from row 5 on.
struct Warning {
  WindowRect corners = kWarningCorners;
  WarningColours colours;
  std::vector<std::string> lines;
};

// Shows `warning` for `duration` (waited through the context's clock), then closes it.
void ShowWarningFor(EditorContext& context, const Warning& warning,
                    std::chrono::milliseconds duration);
// Shows `warning` until a key is pressed (the key is used up), then closes it.
void ShowWarningUntilKey(EditorContext& context, const Warning& warning);

}  // namespace kivo::editor
