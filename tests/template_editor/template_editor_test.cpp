// The template editor on a memory screen with scripted keys, checked on the screen and on the
// bytes of the files it leaves on disk.
#include "editor/template_editor/template_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/template_editor/template_buffer.h"
#include "editor/ui/colours.h"
#include "editor/ui/editor_keys.h"
#include "tests/template_editor/editor_harness.h"

namespace kivo::editor {
namespace {

using test::EditorHarness;
using test::RowText;

const KeyCode kF1 = FunctionKey(1);
const KeyCode kF2 = FunctionKey(2);
const KeyCode kF5 = FunctionKey(5);
const KeyCode kF10 = FunctionKey(10);

// Esc and N: leave without saving.
void LeaveUnsaved(EditorHarness& h) { h.keyboard.Keys({keys::kEscape, CharKey('N')}); }
// Esc and Y: leave, saving with a backup.
void LeaveSaved(EditorHarness& h) { h.keyboard.Keys({keys::kEscape, CharKey('Y')}); }

// The last line ends in a break as well, so the editor sees one more, empty line: Lines(60) makes
// 61.
std::string Lines(size_t count) {
  std::string text;
  for (size_t i = 1; i <= count; ++i) text += "L" + std::to_string(i) + "\r\n";
  return text;
}

// The words up to "wrap" take 78 characters, so the blank behind them is the 79th, the last place
// where a line can break. The 'a' of "at" is the 80th character and sets off the wrap.
constexpr std::string_view kSentence =
    "This sentence is typed right past the end of the screen line so it has to wrap at its last "
    "blank";

struct KeysCase {
  const char* name;
  // Empty stands for no file at all, so these cases also cover starting on a name that does not
  // exist yet.
  std::string before;  // the file on disk; absent when empty
  std::function<void(EditorHarness&)> keys;
  std::string after;
};

TEST(TemplateEditor, KeysLeaveTheExpectedFile) {
  const std::vector<KeysCase> cases = {
      {"typed lines get CR LF on disk", "",
       [](EditorHarness& h) { h.keyboard.Type("Hello\rWorld"); }, "Hello\r\nWorld"},
      {"a long line without blanks stops at 79 characters", "",
       [](EditorHarness& h) { h.keyboard.Type(std::string(90, 'x')); }, std::string(79, 'x')},
      {"a sentence past column 79 breaks at its last blank and the paragraph flows on",
       "\r\nnext line\r\n\r\nother\r\n", [](EditorHarness& h) { h.keyboard.Type(kSentence); },
       "This sentence is typed right past the end of the screen line so it has to wrap\r\n"
       "at its last blank next line\r\n\r\nother\r\n"},
      {"overwrite at the end of the text appends", "abc",
       [](EditorHarness& h) {
         // A new harness starts in insert mode, so one press of Insert switches to overwrite.
         h.keyboard.Keys({keys::kInsert, keys::kEnd});
         h.keyboard.Type("def");
       },
       "abcdef"},
      {"overwrite replaces inside the text", "abcdef\r\n",
       [](EditorHarness& h) {
         h.keyboard.Keys({keys::kInsert, keys::kRight});
         h.keyboard.Type("XY");
       },
       "aXYdef\r\n"},
      {"ctrl-y removes the cursor's line", "one\r\ntwo\r\nthree\r\n",
       [](EditorHarness& h) {
         // The Right puts the cursor inside "two", which shows that the whole line goes, not just
         // the part behind the cursor.
         h.keyboard.Keys({keys::kDown, keys::kRight, kKeyCtrlY});
       },
       "one\r\nthree\r\n"},
      {"backspace joins a line to the one above", "one\r\ntwo\r\n",
       [](EditorHarness& h) {
         // Down lands on column 0 of "two". A single Backspace takes away both CR and LF, as the
         // break is one character while the text is being edited.
         h.keyboard.Keys({keys::kDown, keys::kBackspace});
       },
       "onetwo\r\n"},
      {"del at the end of a line joins the next", "one\r\ntwo\r\n",
       [](EditorHarness& h) {
         // Three Rights put the cursor behind the last letter of "one", on the break itself, which
         // is what Del then removes.
         h.keyboard.Keys({keys::kRight, keys::kRight, keys::kRight, keys::kDelete});
       },
       "onetwo\r\n"},
      {"enter splits a line", "onetwo",
       [](EditorHarness& h) {
         // This relies on insert mode: in overwrite mode Enter would replace the 't' instead of
         // pushing it down.
         h.keyboard.Keys({keys::kRight, keys::kRight, keys::kRight, keys::kEnter});
       },
       "one\r\ntwo"},
      {"ctrl-c and other control characters type nothing", "",
       [](EditorHarness& h) {
         // Just the last of the four keys leaves a byte. Tab counts as a control character here
         // and is not turned into blanks.
         h.keyboard.Keys({0x2E03, CharKey(0x01), keys::kTab, CharKey('a')});
       },
       "a"},
  };
  for (const KeysCase& c : cases) {
    EditorHarness h;
    if (!c.before.empty()) h.WriteTemplate("T.MSG", c.before);
    // The keys are queued first and read once Edit runs, so the script must end with the keys that
    // leave the editor.
    c.keys(h);
    LeaveSaved(h);
    h.Edit("T.MSG");
    EXPECT_EQ(h.ReadTemplate("T.MSG"), c.after) << c.name;
  }
}

TEST(TemplateEditor, NewFileSavedTwiceGetsItsBackupTheSecondTime) {
  EditorHarness h;
  h.keyboard.Type("first").Keys({kF2});
  // Leaving with N matters here: answering Y would save a second time, and that save would find
  // the file F2 had just written and make a backup of it.
  LeaveUnsaved(h);
  EXPECT_EQ(h.Edit("NEW.MSG"), "C:\\TPL\\NEW.MSG");
  EXPECT_EQ(h.ReadTemplate("NEW.MSG"), "first");
  EXPECT_FALSE(std::filesystem::exists(h.Template("NEW.BAK")));

  // The cursor starts at the top of the loaded text, so End is needed to add the second line
  // behind "first". The backup then holds what was on disk before this save.
  h.keyboard.Keys({keys::kEnd, keys::kEnter}).Type("second").Keys({kF2});
  LeaveUnsaved(h);
  h.Edit("NEW.MSG");
  EXPECT_EQ(h.ReadTemplate("NEW.MSG"), "first\r\nsecond");
  EXPECT_EQ(h.ReadTemplate("NEW.BAK"), "first");
}

TEST(TemplateEditor, EscAndNoLeavesTheFileAsItWas) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", "old text\r\n");
  h.keyboard.Type("new ");
  // Neither 'x' nor F2 answers the question, and F2 does not save while it is open. The small 'n'
  // counts as N.
  h.keyboard.Keys({keys::kEscape, CharKey('x'), kF2, CharKey('n')});
  EXPECT_EQ(h.Edit("T.MSG"), "C:\\TPL\\T.MSG");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "old text\r\n");
  EXPECT_FALSE(std::filesystem::exists(h.Template("T.BAK")));
  // The question, with the name below it, while the keys that are not answers come.
  const TextScreen& asked = h.keyboard.ScreenAtKey(5);
  // Keys count from 0: the four characters of "new " are 0 to 3 and Esc is 4, so the screen at key
  // 5 is the one on which 'x' was read.
  EXPECT_NE(RowText(asked, 9).find("Save Template YES/no?"), std::string::npos);
  EXPECT_NE(RowText(asked, 10).find("( T.MSG )"), std::string::npos);
  EXPECT_EQ(asked.At(23, 9).attribute, Attr(colour::kYellow, colour::kBlue));
}

TEST(TemplateEditor, SaveAsWritesTheNewNameWithoutBackupAndAnswersIt) {
  EditorHarness h;
  h.WriteTemplate("OLD.MSG", "old\r\n");
  // End goes behind the final break, so "more" starts a second line. The first character typed
  // into the field replaces the name already there, and the result is put in capitals.
  h.keyboard.Keys({keys::kEnd}).Type("more").Keys({keys::kAltF2}).Type("new.msg");
  h.keyboard.Keys({keys::kEnter});
  LeaveUnsaved(h);
  // Save As also changes the name being edited: the caller gets the new path back, and OLD.MSG
  // keeps its old bytes.
  EXPECT_EQ(h.Edit("OLD.MSG"), "C:\\TPL\\NEW.MSG");
  EXPECT_EQ(h.ReadTemplate("NEW.MSG"), "old\r\nmore");
  EXPECT_EQ(h.ReadTemplate("OLD.MSG"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists(h.Template("NEW.BAK")));
  EXPECT_FALSE(std::filesystem::exists(h.Template("OLD.BAK")));
  // The field held the current name; the status line shows the new one.
  const TextScreen& field = h.keyboard.ScreenAtKey(6);
  EXPECT_NE(RowText(field, 11).find("Save As  OLD.MSG"), std::string::npos);
  EXPECT_EQ(RowText(h.keyboard.LastScreen(), 24).substr(4, 8), "NEW.MSG ");
}

TEST(TemplateEditor, SaveAsEscapedWritesUnderTheCurrentName) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", "old\r\n");
  // Esc in the name field drops the typed name but not the save. The editor is then left with N,
  // so the 'x' on disk can only come from that save.
  h.keyboard.Type("x").Keys({keys::kAltF2}).Type("OTHER").Keys({keys::kEscape});
  LeaveUnsaved(h);
  EXPECT_EQ(h.Edit("T.MSG"), "C:\\TPL\\T.MSG");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "xold\r\n");
  EXPECT_FALSE(std::filesystem::exists(h.Template("OTHER")));
  EXPECT_FALSE(std::filesystem::exists(h.Template("T.BAK")));
}

TEST(TemplateEditor, FullBufferLoadsQuietlyAndOneByteMoreIsTooBig) {
  const size_t capacity = TemplateBuffer::kCapacity;
  {
    // Exactly the capacity loads without a beep, and the normal title is already up when the first
    // key is read. The block gives this half a harness of its own, so its beeps and screens stay
    // apart from those below.
    EditorHarness h;
    h.WriteTemplate("T.MSG", std::string(capacity, 'x'));
    LeaveUnsaved(h);
    h.Edit("T.MSG");
    EXPECT_EQ(h.beeps, 0);
    EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(0), 1).substr(0, 31),
              " KIVO - Message Template editor");
  }
  EditorHarness h;
  h.WriteTemplate("T.MSG", std::string(capacity, 'x') + "y");
  h.keyboard.Keys({CharKey('z')});  // takes the error away, types nothing
  h.keyboard.Keys({kF2});
  LeaveUnsaved(h);
  // The text is cut at the capacity on loading, so F2 writes the file back without its final 'y'.
  h.Edit("T.MSG");
  EXPECT_EQ(h.beeps, 1);
  const TextScreen& error = h.keyboard.ScreenAtKey(0);
  EXPECT_EQ(RowText(error, 1), " File too big");
  EXPECT_EQ(error.At(2, 1).attribute, Attr(colour::kYellow, colour::kRed));
  // Once the error is gone, row 1 shows a different title from the one seen after a normal start.
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(1), 1), " KIVO Template Editor v1.0");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), std::string(capacity, 'x'));
}

TEST(TemplateEditor, TypingIntoAFullTextSaysFileTooBig) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", std::string(TemplateBuffer::kCapacity, 'x'));
  // A refused character gives one beep and an error that waits for a key. That key is used up, so
  // 'b' is not tried as text and there is no second beep.
  h.keyboard.Type("ab");  // 'a' is refused, 'b' takes the error away
  LeaveSaved(h);
  h.Edit("T.MSG");
  EXPECT_EQ(h.beeps, 1);
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(1), 1), " File too big");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), std::string(TemplateBuffer::kCapacity, 'x'));
}

TEST(TemplateEditor, LineFeedsThatDoNotFitCostOneKeyEach) {
  EditorHarness h;
  // 16382 bytes with three line breaks: room for one line feed only.
  const std::string tail(TemplateBuffer::kCapacity - 7, 'x');
  h.WriteTemplate("T.MSG", "a\rb\rc\r" + tail);
  // Two of the three line feeds find no room, and each shows an error that takes one 'q'. Without
  // these two keys the errors would use up the Esc and N meant for leaving.
  h.keyboard.Keys({kF2, CharKey('q'), CharKey('q')});
  LeaveUnsaved(h);
  h.Edit("T.MSG");
  EXPECT_EQ(h.beeps, 2);
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(1), 1), " File too big");
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(2), 1), " File too big");
  // The one line feed that fits stands behind the third break; the first two stay bare CRs. The
  // save still goes through, with the old bytes in the backup.
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "a\rb\rc\r\n" + tail);
  EXPECT_EQ(h.ReadTemplate("T.BAK"), "a\rb\rc\r" + tail);
}

TEST(TemplateEditor, FailedSaveShowsWriteErrorAndKeepsTheEditorOpen) {
  EditorHarness h;
  // No directory C:\NODIR: every write fails.
  h.keyboard.Type("text");
  h.keyboard.Keys({keys::kEscape, CharKey('Y')});  // the save fails: the editor stays
  h.keyboard.Keys({CharKey('z')});                 // takes the error away
  LeaveUnsaved(h);
  // Called directly because Edit works in C:\TPL. No key may remain: had the editor closed after
  // the failed save, 'z' and the second Esc and N would still be waiting.
  EXPECT_EQ(EditTemplate(h.context, "C:\\NODIR\\T.MSG", TemplateSide::kUser), "C:\\NODIR\\T.MSG");
  EXPECT_EQ(h.keyboard.remaining(), 0u);
  EXPECT_EQ(h.beeps, 1);
  // Keys 0 to 3 are the text, 4 and 5 are Esc and Y, so key 6 is the 'z' read while the error is
  // up. The text is still on the screen below it.
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(6), 1), " Write Error");
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(6), 2), "text");
}

TEST(TemplateEditor, SaveRemovesAnEmptyUnnamedFile) {
  EditorHarness h;
  test::EditorHarness* harness = &h;
  // An empty file of this name in the root goes away when another file, T.MSG, is saved. What
  // happens to one with content is not covered here.
  kivo::test::WriteFileText(harness->root() / "UNAMED.TXT", "");
  h.keyboard.Type("a").Keys({kF2});
  LeaveUnsaved(h);
  h.Edit("T.MSG");
  EXPECT_FALSE(std::filesystem::exists(h.root() / "UNAMED.TXT"));
}

TEST(TemplateEditor, EmptyPathReturnsAtOnce) {
  EditorHarness h;
  EXPECT_EQ(EditTemplate(h.context, "", TemplateSide::kSysop), "");
  EXPECT_EQ(h.keyboard.keysRead(), 0u);
}

TEST(TemplateEditor, ViewKeepsTheCursorLineOnRowMinOfLineAndPage) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", Lines(60));
  h.keyboard.Repeat(keys::kDown, 4);                    // line 5
  h.keyboard.Keys({keys::kPageDown});                   // line 28
  h.keyboard.Keys({keys::kPageDown});                   // line 51
  h.keyboard.Keys({keys::kPageUp});                     // line 28
  h.keyboard.Keys({keys::kPageDown, keys::kPageDown});  // the last line, 61 (empty)
  h.keyboard.Keys({keys::kHome});
  LeaveUnsaved(h);
  h.Edit("T.MSG");
  struct Shown {
    size_t key;  // the screen when this key was read
    int cursorRow;
    const char* topRow;  // row 2
  };
  for (const Shown& s : std::vector<Shown>{{0, 2, "L1"},
                                           {4, 6, "L1"},
                                           {5, 23, "L7"},
                                           {6, 23, "L30"},
                                           {7, 23, "L7"},
                                           {9, 23, "L40"},
                                           {10, 2, "L1"}}) {
    const TextScreen& screen = h.keyboard.ScreenAtKey(s.key);
    EXPECT_EQ(screen.cursorRow(), s.cursorRow) << "key " << s.key;
    EXPECT_EQ(RowText(screen, 2), s.topRow) << "key " << s.key;
  }
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(9), 22), "L60");
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(9), 23), "");
}

TEST(TemplateEditor, ScreenShowsTitleStatusAndCursorCell) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", "abc\r\n");
  // Each screen is taken before its key acts: 1 shows the effect of Right, 2 the menu from the
  // first F10, 3 the switch to overwrite, and 4 the title back after the second F10.
  h.keyboard.Keys({keys::kRight, kF10, keys::kInsert, kF10});
  LeaveUnsaved(h);
  h.Edit("T.MSG");
  const TextScreen& first = h.keyboard.ScreenAtKey(1);
  EXPECT_EQ(RowText(first, 1),
            " KIVO - Message Template editor                     F10 Toggle Menu \xB3  ESC=Exit");
  EXPECT_EQ(first.At(1, 1).attribute, Attr(colour::kBlack, colour::kLightGrey));
  EXPECT_EQ(RowText(first, 24), "    T.MSG" + std::string(57, ' ') + "      INS");
  EXPECT_EQ(first.At(73, 24).attribute, Attr(colour::kRed, colour::kLightGrey));
  EXPECT_EQ(first.At(5, 24).attribute, Attr(colour::kDarkGrey, colour::kLightGrey));
  EXPECT_EQ(RowText(first, 2), "abc");
  // Screen columns count from 1, so one Right from the start gives 2. The character under the
  // cursor has its own colour, while its neighbour keeps the normal one.
  EXPECT_EQ(first.cursorColumn(), 2);
  EXPECT_EQ(first.At(2, 2).attribute, Attr(colour::kLightCyan, colour::kBlack));
  EXPECT_EQ(first.At(1, 2).attribute, Attr(colour::kLightGrey, colour::kBlack));
  const TextScreen& menu = h.keyboard.ScreenAtKey(2);
  EXPECT_EQ(RowText(menu, 1),
            " F1 Help \xB3"
            "F2 Save \xB3"
            "Alt-F2 Save-as \xB3"
            "F5 MetaStrings \xB3");
  EXPECT_EQ(menu.At(1, 1).attribute, Attr(colour::kWhite, colour::kCyan));
  const TextScreen& overwrite = h.keyboard.ScreenAtKey(3);
  // Comparing the whole row proves that INS is gone, as nothing may follow the name.
  EXPECT_EQ(RowText(overwrite, 24), "    T.MSG");
  EXPECT_EQ(RowText(h.keyboard.ScreenAtKey(4), 1).substr(0, 5), " KIVO");
}

TEST(TemplateEditor, InsertModeCarriesOverToTheNextUse) {
  EditorHarness h;
  h.WriteTemplate("T.MSG", "abc");
  // The mode lives in the context, which both Edit calls share, and it is kept even when the
  // editor is left without saving. The 'X' therefore replaces the 'a' in the second session.
  h.keyboard.Keys({keys::kInsert});
  LeaveUnsaved(h);
  h.Edit("T.MSG");
  h.keyboard.Type("X");
  LeaveSaved(h);
  h.Edit("T.MSG");
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "Xbc");
  EXPECT_FALSE(h.context.templateInsertMode);
}

TEST(TemplateEditor, FunctionKeysWindowClosesOnlyWithEsc) {
  EditorHarness h;
  // The first Esc closes just the window; the one from LeaveSaved then brings up the question. The
  // screen at key 2 comes after the 'a', so it shows that a letter does not close the window.
  h.keyboard.Keys({kF1, CharKey('a'), keys::kEnter, keys::kEscape});
  LeaveSaved(h);
  h.Edit("T.MSG");
  const TextScreen& shown = h.keyboard.ScreenAtKey(2);
  EXPECT_NE(RowText(shown, 4).find("FUNCTION KEYS"), std::string::npos);
  // find counts from 0 and screen columns from 1, hence the 1 added.
  const int heading = static_cast<int>(RowText(shown, 4).find("FUNCTION")) + 1;
  EXPECT_EQ(shown.At(heading, 4).attribute, Attr(colour::kBlue, colour::kLightGrey));
  EXPECT_NE(RowText(shown, 7).find("F5     - MetaString Selection - (Enter to Select)"),
            std::string::npos);
  EXPECT_NE(RowText(shown, 11).find("EDIT KEYS"), std::string::npos);
  EXPECT_NE(RowText(shown, 19).find("PGUP,PGDN    - Page Up, Page Down"), std::string::npos);
  // The keys inside the window typed nothing; the file is empty.
  EXPECT_EQ(h.ReadTemplate("T.MSG"), "");
}

}  // namespace
}  // namespace kivo::editor
