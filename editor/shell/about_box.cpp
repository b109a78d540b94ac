/*
 * Shows a window with the product name and a painted OK button, then waits for a key that closes
 * it. The button is only text and half-block characters; the key loop at the end does the work.
 * The window belongs to a ScopedWindow, so it lasts until the function returns.
 */
#include "editor/shell/about_box.h"

#include <string>

#include "editor/shell/product.h"
#include "editor/ui/colours.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kAboutBox = {15, 6, 64, 18};
constexpr int kButtonColumn = 22;  // inside the window
constexpr int kButtonRow = 11;
constexpr std::string_view kButton = "   OK   ";
constexpr uint8_t kLowerHalfBlock = 0xDC;  // ▄
constexpr uint8_t kUpperHalfBlock = 0xDF;  // ▀

constexpr uint8_t kBoxText = Attr(colour::kBlack, colour::kLightGrey);
constexpr uint8_t kBoxFrame = Attr(colour::kRed, colour::kLightGrey);
constexpr uint8_t kButtonText = Attr(colour::kYellow, colour::kGreen);
constexpr uint8_t kButtonHotLetter = Attr(colour::kWhite, colour::kGreen);

}  // namespace

void ShowAboutBox(EditorContext& context) {
  const WindowRect frame = FrameLeftOfShadow(kAboutBox);
  ScopedWindow window(context.windows, frame, kBoxFrame, kBoxText);
  WindowStack& windows = context.windows;
  const int inside = frame.width() - 2;
  // Column 2 is the first one inside the frame. With 46 columns inside, a name of 20 characters
  // starts at 2 + 13 = 15.
  windows.WriteAt(2 + (inside - static_cast<int>(kProductName.size())) / 2, 3, kProductName,
                  kBoxText);

  // The button, its "O" in white, and its half-block shadow right of and below it.
  windows.WriteAt(kButtonColumn, kButtonRow, kButton, kButtonText);
  // Written over the button, so it must come after it; the "O" is at index 3, which gives column
  // 25.
  windows.WriteAt(kButtonColumn + static_cast<int>(kButton.find('O')), kButtonRow, "O",
                  kButtonHotLetter);
  const int buttonEnd = kButtonColumn + static_cast<int>(kButton.size());
  windows.WriteAt(buttonEnd, kButtonRow, std::string(1, static_cast<char>(kLowerHalfBlock)),
                  kBoxText);
  // The shadow starts one column further right and is as long as the button: columns 23 to 30,
  // ending below the block at `buttonEnd`.
  windows.WriteAt(kButtonColumn + 1, kButtonRow + 1,
                  std::string(kButton.size(), static_cast<char>(kUpperHalfBlock)), kBoxText);

  context.screen.SetCursorVisible(false);
  for (;;) {
    const KeyCode key = context.keyboard.ReadKey();
    if (key == keys::kEnter || key == keys::kEscape) return;
  }
}

}  // namespace kivo::editor
