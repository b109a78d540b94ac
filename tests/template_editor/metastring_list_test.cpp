// The F5 metastring list inside the editor: scrolling, the highlight stopping at the ends,
// inserting the name as typed in insert mode, separators and Esc inserting nothing.
#include <gtest/gtest.h>

#include <string>

#include "editor/template_editor/template_editor.h"
#include "editor/ui/colours.h"
#include "tests/template_editor/editor_harness.h"

namespace kivo::editor {
namespace {

using test::EditorHarness;
using test::RowText;

const KeyCode kF5 = FunctionKey(5);
constexpr uint8_t kHighlight = Attr(colour::kWhite, colour::kCyan);
constexpr uint8_t kEntry = Attr(colour::kBlack, colour::kLightGrey);

void LeaveSaved(EditorHarness& h) { h.keyboard.Keys({keys::kEscape, CharKey('Y')}); }

TEST(MetastringList, SysopListScrollsAtTheBottomAndTopRows) {
  EditorHarness h;
  h.keyboard.Keys({kF5}).Repeat(keys::kDown, 42);  // key 43 is read on %SYSMSGS%
  h.keyboard.Repeat(keys::kUp, 18);                // back to %SYSBDAYPOSTED%... then up once more
  h.keyboard.Keys({keys::kEnter});
  LeaveSaved(h);
  h.Edit("T.MSG", TemplateSide::kSysop);

  const TextScreen& opened = h.keyboard.ScreenAtKey(1);
  EXPECT_EQ(opened.At(1, 3).attribute, Attr(colour::kRed, colour::kLightGrey));
  const std::string description = "Address line one in the users record";
  EXPECT_EQ(RowText(opened, 4), "\xBA%ADDRESS1%         \xB3" + description +
                                    std::string(56 - description.size(), ' ') + "\xBA");
  EXPECT_EQ(opened.At(2, 4).attribute, kHighlight);
  EXPECT_EQ(opened.At(77, 4).attribute, kHighlight);  // the whole 76-character line
  EXPECT_EQ(opened.At(79, 4).attribute, Attr(colour::kBlack, colour::kBlack));  // the shadow
  EXPECT_EQ(opened.At(2, 5).attribute, kEntry);
  EXPECT_EQ(RowText(opened, 21).substr(1, 7), "%FROM% ");  // the 18th entry

  const TextScreen& bottom = h.keyboard.ScreenAtKey(43);
  EXPECT_EQ(RowText(bottom, 21).substr(1, 9), "%SYSMSGS%");
  EXPECT_EQ(bottom.At(2, 21).attribute, kHighlight);
  EXPECT_EQ(RowText(bottom, 4).substr(1, 11), "%SYSOPNAME%");

  // 17 Ups bring the highlight to the top row without scrolling; the 18th scrolls.
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(60), 4).substr(1, 11), "%SYSOPNAME%");
  EXPECT_EQ(h.keyboard.ScreenAtKey(60).At(2, 4).attribute, kHighlight);
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(61), 4).substr(1, 12), "%SYSOPFIRST%");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "%SYSOPFIRST%");
}

TEST(MetastringList, SysopListShowsTheSeparatorsAndTheyInsertNothing) {
  EditorHarness h;
  h.keyboard.Keys({kF5}).Repeat(keys::kDown, 36).Keys({keys::kEnter});
  h.keyboard.Type("x");
  LeaveSaved(h);
  h.Edit("T.MSG", TemplateSide::kSysop);
  const std::string separator = " ********* DAILY REPORTS ONLY ************";
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(37), 21),
            "\xBA" + std::string(19, ' ') + "\xB3" + separator +
                std::string(56 - separator.size(), ' ') + "\xBA");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "x");
}

TEST(MetastringList, UserListStopsAtItsLastEntry) {
  EditorHarness h;
  h.keyboard.Keys({kF5}).Repeat(keys::kDown, 50).Keys({keys::kEnter});
  LeaveSaved(h);
  h.Edit("T.MSG", TemplateSide::kUser);
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(51), 21).substr(1, 13), "%VOICEPHONE% ");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "%VOICEPHONE%");
}

TEST(MetastringList, NameIsInsertedEvenInOverwriteModeAndEscInsertsNothing) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", "abc");
  h.keyboard.Keys({keys::kInsert, kF5, keys::kDown, keys::kEnter});
  h.keyboard.Keys({kF5, keys::kDown, keys::kEscape});
  LeaveSaved(h);
  h.Edit("T.MSG", TemplateSide::kUser);
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "%ADDRESS2%abc");
  // The editor is still in overwrite mode afterwards.
  EXPECT_EQ(RowText(h.keyboard.LastScreen(), 24), "    T.MSG");
}

TEST(MetastringList, NameInsertedNearTheLineEndWraps) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", std::string(60, 'a') + " " + std::string(10, 'b'));
  h.keyboard.Keys({keys::kEnd, kF5, keys::kEnter});  // %ADDRESS1% makes the line 81 long
  LeaveSaved(h);
  h.Edit("T.MSG", TemplateSide::kUser);
  EXPECT_EQ(h.ReadTemplate("T.MSG"),
            std::string(60, 'a') + "\r\n" + std::string(10, 'b') + "%ADDRESS1%");
}

}  // namespace
}  // namespace kivo::editor
