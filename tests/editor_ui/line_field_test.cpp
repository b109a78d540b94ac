/*
 * Runs the line field editor on scripted keys and checks the text, the way the field was left and
 * the screen. Keys turns a readable script into key codes, a ScriptedKeyboard replays them, and
 * EditLineField changes the text and the form state it is given and reports whether the field was
 * escaped. A script has to end with a key that leaves the field: Enter, Tab, Esc, F3 or F5. The
 * screen, keyboard, clock, windows and help reach the editor through one EditorContext, built anew
 * for each case so that nothing carries over.
 */
#include "editor/ui/line_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/ui/editor_keys.h"
#include "platform/clock.h"
#include "tests/editor_ui/screen_bench.h"

namespace kivo::editor {
namespace {

LineFieldSpec Field(CharClass charClass, int maxLength, bool upperCase = false) {
  LineFieldSpec spec;
  spec.charClass = charClass;
  spec.maxLength = maxLength;
  spec.column = 10;
  spec.row = 5;
  // The field and initial colours differ, so a test can tell the untouched old value from edited
  // text.
  spec.fieldAttribute = 0x1F;
  spec.initialAttribute = 0x1E;
  spec.upperCase = upperCase;
  // The key table expects exactly this topic when a script holds F1.
  spec.helpTopic = 77;
  return spec;
}

// Keys: a typed string with a few extended keys spelled in braces.
std::vector<KeyCode> Keys(const std::string& script) {
  struct Named {
    const char* name;
    KeyCode key;
  };
  static const Named kNamed[] = {
      {"{Left}", keys::kLeft},    {"{Right}", keys::kRight}, {"{Home}", keys::kHome},
      {"{End}", keys::kEnd},      {"{Ins}", keys::kInsert},  {"{Del}", keys::kDelete},
      {"{BS}", keys::kBackspace}, {"{Esc}", keys::kEscape},  {"{Enter}", keys::kEnter},
      {"{Tab}", keys::kTab},      {"{CtrlY}", kKeyCtrlY},    {"{F1}", FunctionKey(1)},
      {"{F3}", FunctionKey(3)},   {"{F5}", FunctionKey(5)},  {"{Up}", keys::kUp},
      {"{AltX}", AltKey('X')},
  };
  std::vector<KeyCode> keys;
  // The loop header has no step: a named key moves i past its whole name, any other character
  // moves it by one. "{End}d" gives End and then d, and a brace name missing from the table would
  // be typed letter by letter.
  for (size_t i = 0; i < script.size();) {
    bool named = false;
    for (const Named& n : kNamed) {
      if (script.compare(i, std::char_traits<char>::length(n.name), n.name) == 0) {
        keys.push_back(n.key);
        i += std::char_traits<char>::length(n.name);
        named = true;
        break;
      }
    }
    // Going through uint8_t keeps codes such as 0x82 from turning negative where char is signed.
    if (!named) keys.push_back(CharKey(static_cast<uint8_t>(script[i++])));
  }
  return keys;
}

// The defaults describe a field left normally, so only cases with Esc, F3 or F5 give the last
// members.
struct FieldCase {
  const char* name;
  LineFieldSpec spec;
  std::string initial;
  std::string keys;
  std::string expected;
  bool escaped = false;
  char formState = kFormNormal;
};

TEST(LineField, KeyTable) {
  // A field starts fresh, and the first accepted character then replaces the old value: "345" with
  // 1 and 2 typed gives "12". Right ends the fresh state, so the same digits are inserted after
  // the 3 and give "31245". A refused character leaves the field fresh. In overwrite mode "123"
  // with Right, Ins, 4, 5, 6 gives "145": the 6 finds the cursor behind the third character and
  // the field full. Both path cases ask for capitals, but the path that begins with a slash keeps
  // its case.
  const FieldCase cases[] = {
      {"typing into a fresh field replaces it", Field(CharClass::kDigits, 5), "345", "12{Enter}",
       "12"},
      {"Right first keeps the value and inserts", Field(CharClass::kDigits, 5), "345",
       "{Right}12{Enter}", "31245"},
      {"letters are ignored in a number field", Field(CharClass::kDigits, 5), "7", "a1b2{Enter}",
       "12"},
      {"a key outside the class keeps the field fresh", Field(CharClass::kDigits, 5), "345",
       "x9{Enter}", "9"},
      {"ALL can be typed into a group field, N/C cannot", Field(CharClass::kPattern, 3, true),
       "256", "all{Enter}", "ALL"},
      {"the slash is not in the group class", Field(CharClass::kPattern, 3, true), "", "n/c{Enter}",
       "NC"},
      {"file names take no slash, colon or blank", Field(CharClass::kFileName, 12), "",
       "a/b:c d*e.TPL{Enter}", "abcde.TPL"},
      {"a drive path is upper-cased", Field(CharClass::kPath, 60, true), "", "c:\\ra\\msgs{Enter}",
       "C:\\RA\\MSGS"},
      {"a host path keeps its case", Field(CharClass::kPath, 60, true), "", "/srv/Bbs/jam{Enter}",
       "/srv/Bbs/jam"},
      {"text takes code page 437 letters and alpha, not control codes", Field(CharClass::kText, 20),
       "", "a\x82\xE0\x01\xAE{Enter}", "a\x82\xE0\xAE"},
      {"insert mode at the maximum takes nothing", Field(CharClass::kDigits, 3), "123",
       "{End}4{Enter}", "123"},
      {"overwrite replaces under the cursor and never grows", Field(CharClass::kDigits, 3), "123",
       "{Right}{Ins}456{Enter}", "145"},
      {"overwrite appends while shorter than the maximum", Field(CharClass::kDigits, 3), "1",
       "{End}{Ins}23{Enter}", "123"},
      {"Ctrl-Y clears", Field(CharClass::kText, 20), "hello", "{End}{CtrlY}x{Enter}", "x"},
      {"Backspace in a fresh field does nothing", Field(CharClass::kText, 20), "abc", "{BS}{Enter}",
       "abc"},
      {"Backspace deletes before the cursor", Field(CharClass::kText, 20), "abc",
       "{End}{BS}{Enter}", "ab"},
      {"Del deletes under the cursor, nothing at the end", Field(CharClass::kText, 20), "abc",
       "{Home}{Del}{End}{Del}{Enter}", "bc"},
      {"Left stops at the start, Right after the last character", Field(CharClass::kText, 20), "ab",
       "{Left}{Left}x{End}{Right}{Right}y{Enter}", "xaby"},
      {"Esc restores the old value", Field(CharClass::kText, 20), "abc", "xy{Esc}", "abc", true},
      {"Tab leaves like Enter", Field(CharClass::kText, 20), "abc", "{End}d{Tab}", "abcd"},
      {"F3 keeps the text and asks for the conditions", Field(CharClass::kText, 20), "abc",
       "{End}d{F3}", "abcd", false, kFormConditions},
      {"F5 keeps the text and asks for the template editor", Field(CharClass::kText, 20), "abc",
       "{F5}", "abc", false, kFormTemplate},
      {"other extended keys only end the fresh state", Field(CharClass::kText, 20), "abc",
       "{Up}{AltX}d{Enter}", "dabc"},
      {"F1 shows the field's help and editing goes on", Field(CharClass::kText, 20), "abc",
       "{End}{F1}d{Enter}", "abcd"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen screen;
    WindowStack windows(screen);
    ScriptedKeyboard keyboard({});
    for (KeyCode key : Keys(c.keys)) keyboard.Add(key);
    FakeClock clock(LocalDateTime{});
    test::RecordingHelp help(screen);
    EditorContext context{screen, keyboard, clock, windows, help};
    std::string text = c.initial;
    char formState = kFormNormal;
    const LineFieldResult result = EditLineField(context, text, c.spec, formState);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(result.escaped, c.escaped);
    EXPECT_EQ(formState, c.formState);
    // A field left too early would leave keys in the script.
    EXPECT_EQ(keyboard.remaining(), 0u);
    const bool f1 = c.keys.find("{F1}") != std::string::npos;
    // Also fails when help opens in a case that never pressed F1.
    EXPECT_EQ(help.topics, f1 ? std::vector<int>{77} : std::vector<int>{});
    // The cursor must be hidden again whichever key ended the edit.
    EXPECT_FALSE(screen.cursorVisible());
  }
}

TEST(LineField, ShowsTheOldValueThenTheEditedTextInTheFieldColour) {
  TextScreen screen;
  WindowStack windows(screen);
  ScriptedKeyboard keyboard({keys::kEnd, CharKey('!'), keys::kLeft, keys::kEnter});
  FakeClock clock(LocalDateTime{});
  test::RecordingHelp help(screen);
  EditorContext context{screen, keyboard, clock, windows, help};
  const LineFieldSpec spec = Field(CharClass::kText, 6);

  // On entry: the old value in the initial colour, blanks in the field colour, the cursor at
  // the start of the field.
  LineEditState state("abc", spec);
  // Drawn directly, because EditLineField returns only after the edit, when the initial colour is
  // already gone.
  DrawLineField(screen, spec, state.text(), spec.initialAttribute);
  EXPECT_EQ(screen.At(10, 5), (Cell{'a', 0x1E}));
  EXPECT_EQ(screen.At(13, 5), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen.At(15, 5), (Cell{' ', 0x1F}));
  // Six characters from column 10 end at column 15; column 16 must stay untouched.
  EXPECT_EQ(screen.At(16, 5), Cell{});

  std::string text = "abc";
  char formState = kFormNormal;
  EditLineField(context, text, spec, formState);
  EXPECT_EQ(text, "abc!");
  EXPECT_EQ(screen.At(10, 5), (Cell{'a', 0x1F}));
  EXPECT_EQ(screen.At(13, 5), (Cell{'!', 0x1F}));
  // The "!" went to column 10 + 3 = 13 and moved the cursor to 14, from where Left took it back.
  EXPECT_EQ(screen.cursorColumn(), 13);  // after Left, on the "!"
}

}  // namespace
}  // namespace kivo::editor
