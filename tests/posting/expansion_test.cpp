// Template expansion: one table of template lines and the body they give, the header
// metastrings, the list metastrings, the long date, the age and the disk report.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/buffered_text_reader.h"
#include "engine/posting/conditions.h"
#include "engine/posting/disk_report.h"
#include "engine/posting/metastrings.h"
#include "engine/posting/template_expansion.h"
#include "tests/posting/posting_fixture.h"

namespace kivo {
namespace {

using test::LineTexts;
using test::PostingBbs;

// The caller's record with every field the metastrings read.
void RichCaller(StateRecord& s) {
  s.setUserDataPhone("555-1234");
  s.setUserVoicePhone("555-9876");
  s.setUserHandle("Johnny");
  s.setUserAddress1("1 Main St");
  s.setUserAddress2("Springfield");
  s.setUserAddress3("USA");
  s.setDoorName("TradeWars");
  s.setUserUploads(4);
  s.setUserDownloads(9);
  s.setUserUploadsK(120);
  s.setUserDownloadsK(3000);
  s.setUserMsgsPosted(12);
  // CounterIndex gives an optional, and dereferencing it relies on the name being a known counter.
  s.setCounter(*CounterIndex("USERUPLDPOSTED"), 5);
  // Counters are 16-bit words that print as signed numbers, so 0xFFFF has to come out as -1.
  s.setCounter(*CounterIndex("SYSDAILYWEEK"), 0xFFFF);
  s.setCounter(*CounterIndex("TOTALMSGSWEEK"), 300);
}

// One message's expansions over the fixture's KIVO.DAT, node "3".
struct Expander {
  explicit Expander(PostingBbs& installation) : bbs(installation), state(installation.State()) {}

  // Sends the lines through a real template file and the reader, as one message. The message
  // fields live on in the Expander, so a second call on it goes on from the first: a second
  // %PRIVATE% toggles back what the first one set.
  std::vector<std::string> Body(const std::vector<std::string>& lines) {
    bbs.WriteTemplate("T.MSG", lines);
    BufferedTextReader reader;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(reader.OpenReader("C:\\TPL\\T.MSG"));
    WriteTemplateBody(reader, text, context);
    (void)reader.CloseReader();
    return LineTexts(text);
  }

  PostingBbs& bbs;
  // `context` is built from `state` and `message`, and members are initialised in the order they
  // are declared, so both must stay above it.
  OwnedRecord<StateRecord> state;
  PendingMessage message;
  ExpansionContext context{state.view(), message, "Test BBS", "3", {}};
  MessageText text;
};

// `setup` changes KIVO.DAT before the Expander is made; `lines` is the template and `body` the
// line texts expected from it.
struct BodyCase {
  const char* name;
  std::function<void(StateRecord&)> setup;
  std::vector<std::string> lines;
  std::vector<std::string> body;
};

void Nothing(const StateRecord&) {}

TEST(TemplateBody, LinesGiveTheExpectedBody) {
  // A line can be dropped or left empty, and the cases keep the two apart. A header metastring at
  // the start drops its line, but behind a blank it leaves an empty one. A leftover that still
  // starts with %F, %N, %S or %T in either case is dropped, while "%Xtra%" stays. A line of one
  // character comes out empty. Only the first of a repeated metastring is replaced.
  const std::vector<BodyCase> cases = {
      {"names", Nothing, {"%USERNAME% / %USERFIRST% / %USERLAST%"}, {"John Smith / John / Smith"}},
      {"sysop and board",
       Nothing,
       {"%SYSOPNAME% (%SYSOPFIRST%) of %BBSNAME%"},
       {"Sys Op (Sys) of Test BBS"}},
      {"clock", Nothing, {"%DATE%, %DAYOFWEEK% %TIME%"}, {"1st of March, Saturday 13:45"}},
      {"caller fields",
       RichCaller,
       {"%DATAPHONE%|%VOICEPHONE%|%HANDLE%|%ADDRESS1%|%ADDRESS2%|%ADDRESS3%|%DOORNAME%"},
       {"555-1234|555-9876|Johnny|1 Main St|Springfield|USA|TradeWars"}},
      {"figures and node",
       RichCaller,
       {"%CALLS% %USERNUMBER% %UPLOAD#% %DOWNLOAD#% %UPLOADK% %DOWNLOADK% %MSGSPOSTED% %LINE#%"},
       {"7 1 4 9 120 3000 12 3"}},
      {"counters print signed",
       RichCaller,
       {"%USERUPLDPOSTED% %SYSDAILYWEEK% %TOTALMSGSWEEK% %SYSSUBSWEEK%"},
       {"5 -1 300 0"}},
      {"birth date and age",
       Nothing,
       {"%DOBMONTH% %DOBDAY% %DOBYEAR% age %AGE%"},
       {"12 25 60 age 64"}},
      {"no birth date",
       [](StateRecord& s) { s.setUserBirthDate(""); },
       {"%DOBMONTH% %DOBDAY% %DOBYEAR% age %AGE%"},
       {"?? ?? ?? <Birthdate Unknown> age <Unknown>"}},
      {"blank birth date",
       [](StateRecord& s) { s.setUserBirthDate("  -  -  "); },
       {"%DOBMONTH% %DOBDAY% %DOBYEAR% age %AGE%"},
       {"         age <Unknown>"}},
      {"first name of the birthday user",
       [](StateRecord& s) {
         // While a birthday message is pending, %USERFIRST% takes the first word of the birthday
         // user's name and not of the caller's.
         s.setBirthdayMsgPending(true);
         s.setBirthdayUserName("Mary Jane Doe");
       },
       {"Dear %USERFIRST%"},
       {"Dear Mary"}},
      {"first name of the subscription user",
       [](StateRecord& s) {
         // The subscription user takes the caller's place in the same way while his message is
         // pending.
         s.setSubsMsgPending(true);
         s.setSubsUserName("Sam Subs");
       },
       {"Dear %USERFIRST%"},
       {"Dear Sam"}},
      {"only the first of a repeated metastring",
       Nothing,
       {"%CALLS% and %CALLS%"},
       {"7 and %CALLS%"}},
      {"unknown metastrings stay",
       Nothing,
       {"A %NOSUCH% stays", "%Xtra% too"},
       {"A %NOSUCH% stays", "%Xtra% too"}},
      {"lines still starting with %F %N %S %T are dropped",
       Nothing,
       {"%NOSUCH% line", "%tiny", "%Final", "%subject", "kept"},
       {"kept"}},
      {"short and empty lines", Nothing, {"x", "", "ab"}, {"", "", "ab"}},
      {"header lines leave nothing",
       Nothing,
       {"%FROM%Jim Sender", "%TO%Bob", "%SUBJECT%Hello", "body"},
       {"body"}},
      {"a header metastring behind the start leaves an empty line", Nothing, {" %FROM%Jim"}, {""}},
      {"private leaves an empty line", Nothing, {"%PRIVATE%"}, {""}},
      {"passwords, the last tried first, the line kept",
       [](StateRecord& s) {
         // The count runs past the nine stored passwords, so the list must start at the ninth and
         // not at the twelfth.
         s.setPasswordCount(12);
         for (int i = 1; i <= 9; ++i) s.setPasswordTried(i, "pw" + std::to_string(i));
       },
       {"Tried: %PASSWORD%"},
       {"pw9", "pw8", "pw7", "pw6", "pw5", "pw4", "pw3", "pw2", "pw1", "Tried: "}},
      {"two passwords",
       [](StateRecord& s) {
         // The passwords go in front of the line that asked for them, and that line, now without
         // its metastring, follows as an empty one.
         s.setPasswordCount(2);
         s.setPasswordTried(1, "first");
         s.setPasswordTried(2, "second");
       },
       {"%PASSWORD%"},
       {"second", "first", ""}},
      {"uploads, the last stored first, the line dropped",
       [](StateRecord& s) {
         // The names are stored padded to 12 characters and lose their blanks in the body. An
         // empty line closes the list, and the text behind %UPLOAD% is lost.
         s.setUploadCount(3);
         s.setUploadedFile(1, "A.ZIP       ");
         s.setUploadedFile(2, "B.ZIP       ");
         s.setUploadedFile(3, "C.ZIP       ");
       },
       {"%UPLOAD% text dropped", "after"},
       {"C.ZIP", "B.ZIP", "A.ZIP", "", "after"}},
      {"no uploads", Nothing, {"%UPLOAD%"}, {""}},
      {"who-to list without its empty lines",
       [](StateRecord& s) { s.setWhoToCount(4); },
       {"%WHOTO%"},
       {"Ann", "Bob", ""}},
      {"empty who-to list", [](StateRecord& s) { s.setWhoToCount(1); }, {"%WHOTO%"}, {""}},
      {"birthday names, missing ones as empty lines",
       [](StateRecord& s) { s.setBirthdayNameCount(5); },
       {"%BIRTHDAYNAME%"},
       {"Ann", " Bob", "", "", ""}},
      {"caller text is not searched again",
       [](StateRecord& s) {
         // Values the caller supplies are put in as plain text, so a metastring typed into a name
         // or handle comes out as typed.
         s.setUserName("Bob %TO%");
         s.setUserHandle("%SUBJECT%");
       },
       {"Caller: %USERNAME% aka %HANDLE%"},
       {"Caller: Bob %TO% aka %SUBJECT%"}},
      {"a caller's metastring does not hide the template's",
       [](StateRecord& s) { s.setUserName("%CALLS% Guy"); },
       {"%USERNAME% has %CALLS% calls"},
       {"%CALLS% Guy has 7 calls"}},
      {"a caller's name at the start does not drop the line",
       [](StateRecord& s) { s.setUserName("%Fred"); },
       {"%USERNAME% called"},
       {"%Fred called"}},
      {"a caller's control byte, NUL or line end is only a blank",
       [](StateRecord& s) {
         // A first byte of 0x01 would mark a control line, so a caller's name must not bring one
         // in; the byte becomes a blank.
         s.setUserName("\x01INTL 1:1/1");
         // The NUL is added as a separate character because a string built from a literal would
         // end at it. CR, LF and NUL each turn into one blank.
         s.setUserHandle(std::string("a\rb\nc") + '\0' + "d");
       },
       {"%USERNAME%", "%HANDLE%"},
       {" INTL 1:1/1", "a b c d"}},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    PostingBbs bbs;
    // A stored count is one more than the lines to read. Count 4 reads "Ann", the empty line and
    // "Bob", so the empty line uses up a place without being printed, and "Cid" is not reached.
    test::WriteFileText(bbs.root() / "SCAN.TMP", "Ann\r\n\r\nBob\r\nCid\r\n");
    // The literal is split because \x takes in every hex digit that follows, and the B of "Bob" is
    // one. With count 5, four names are asked for and two exist, so two empty lines stand in for
    // the rest.
    test::WriteFileText(bbs.root() / "BDAY.TMP",
                        "Ann\r\n\x01"
                        "Bob\r\n");
    // Comes before the Expander, which takes its state from the installation when it is built.
    bbs.EditState(c.setup);
    Expander e(bbs);
    EXPECT_EQ(e.Body(c.lines), c.body);
    // No case may give a control line, although one user name and one birthday name contain the
    // byte 0x01.
    for (const MessageText::Piece& piece : e.text.pieces()) {
      EXPECT_NE(piece.kind, MessageText::PieceKind::kControlLine);
    }
  }
}

TEST(TemplateBody, HeaderMetastringsSetTheMessageFields) {
  PostingBbs bbs;
  Expander e(bbs);
  e.Body(
      {"%FROM%Jim Sender", "%TO%Bob Receiver", "%SUBJECT%Hello there", " %FROM%Jim", "%PRIVATE%"});
  // The value is cut at a fixed position that fits only a metastring at the start of the line. The
  // leading blank shifts everything by one, so the closing percent sign lands in the name.
  EXPECT_EQ(e.message.msgFrom, "%Jim");  // the later line wins; character 7 on
  EXPECT_EQ(e.message.msgTo, "Bob Receiver");
  EXPECT_EQ(e.message.msgSubject, "Hello there");
  // The default is private, so one %PRIVATE% makes the message public and the next makes it
  // private again.
  EXPECT_FALSE(e.message.msgPrivate);  // toggled from the default
  e.Body({"%PRIVATE%"});
  EXPECT_TRUE(e.message.msgPrivate);
}

TEST(TemplateBody, HeaderFieldsAreCutToTheirWidths) {
  PostingBbs bbs;
  Expander e(bbs);
  const std::string longName(80, 'n');
  // 80 characters are cut to 50 for the name and 150 to 100 for the subject; the front part is
  // kept.
  e.Body({"%FROM%" + longName, "%SUBJECT%" + std::string(150, 's')});
  EXPECT_EQ(e.message.msgFrom, std::string(50, 'n'));
  EXPECT_EQ(e.message.msgSubject, std::string(100, 's'));
}

TEST(TemplateBody, CallerValuesCannotSetHeaderFields) {
  PostingBbs bbs;
  bbs.EditState([](StateRecord& s) {
    s.setUserName("%FROM%Mallory");
    s.setUserHandle("%PRIVATE%");
  });
  Expander e(bbs);
  // A known sender is set first, so that one taken from the user name would show. The private flag
  // works the same way: had the handle's %PRIVATE% been carried out, the flag would be false.
  e.message.msgFrom = "Kivo";
  EXPECT_EQ(e.Body({"Report on %USERNAME% (%HANDLE%)"}),
            std::vector<std::string>{"Report on %FROM%Mallory (%PRIVATE%)"});
  EXPECT_EQ(e.message.msgFrom, "Kivo");
  EXPECT_TRUE(e.message.msgPrivate);
}

TEST(TemplateBody, SystemValuesAreSearchedAgain) {
  PostingBbs bbs;
  Expander e(bbs);
  // Unlike the caller's values, the board name is expanded like template text, so the metastrings
  // in it are replaced too.
  e.context.systemName = "The %CALLS% BBS on line %LINE#%";
  EXPECT_EQ(e.Body({"%BBSNAME%"}), std::vector<std::string>{"The 7 BBS on line 3"});
}

TEST(TemplateBody, ControlLinesAreAppendedAsControlLines) {
  PostingBbs bbs;
  Expander e(bbs);
  // The leading 0x01 makes this a control line, and its metastrings are still expanded.
  e.Body({"\x01KLUDGE %LINE#%", "text"});
  using Piece = MessageText::Piece;
  using Kind = MessageText::PieceKind;
  ASSERT_EQ(e.text.pieces().size(), 2u);
  EXPECT_EQ(e.text.pieces()[0], (Piece{Kind::kControlLine, "\x01KLUDGE 3"}));
  EXPECT_EQ(e.text.pieces()[1], (Piece{Kind::kLine, "text"}));
}

TEST(TemplateBody, LastLineWithoutLineEndAndStrayBytes) {
  PostingBbs bbs;
  // Written raw, because the line ends are what is tested. The 0x1A is dropped and reading goes on
  // behind it, "\n\r" ends one line without adding an empty one, and "three" counts although no
  // line end follows.
  test::WriteFileText(bbs.root() / "TPL" / "T.MSG", "one\r\n\x1Atwo\n\rthree");
  Expander e(bbs);
  BufferedTextReader reader;
  ASSERT_TRUE(reader.OpenReader("C:\\TPL\\T.MSG"));
  WriteTemplateBody(reader, e.text, e.context);
  EXPECT_EQ(LineTexts(e.text), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(TemplateBody, ListCountsInKivoDatAreLeftForEveryCopy) {
  PostingBbs bbs;
  test::WriteFileText(bbs.root() / "SCAN.TMP", "Ann\r\nBob\r\n");
  bbs.EditState([](StateRecord& s) { s.setWhoToCount(3); });
  for (int copy = 0; copy < 2; ++copy) {
    // A new Expander stands for the next copy of the message. If the first copy used up the count
    // in KIVO.DAT, the second would have no list.
    Expander e(bbs);
    EXPECT_EQ(e.Body({"%WHOTO%"}), (std::vector<std::string>{"Ann", "Bob", ""}));
  }
  EXPECT_EQ(bbs.State()->whoToCount(), 3);
}

TEST(TemplateBody, EachListIsWrittenOncePerMessage) {
  PostingBbs bbs;
  test::WriteFileText(bbs.root() / "SCAN.TMP", "Ann\r\nBob\r\n");
  test::WriteFileText(bbs.root() / "BDAY.TMP", "Cid\r\nDee\r\n");
  bbs.EditState([](StateRecord& s) {
    s.setWhoToCount(3);
    s.setBirthdayNameCount(3);
  });
  // The lists are tracked per message: the second %WHOTO% and the second %BIRTHDAYNAME% each leave
  // just their empty line.
  Expander e(bbs);
  EXPECT_EQ(e.Body({"%WHOTO%", "again", "%WHOTO%", "%BIRTHDAYNAME%", "%BIRTHDAYNAME%"}),
            (std::vector<std::string>{"Ann", "Bob", "", "again", "", "Cid", "Dee", "", ""}));
}

TEST(TemplateBody, LongBirthdayListIsCutWithALogLine) {
  PostingBbs bbs;
  std::string names;
  for (int i = 1; i <= 600; ++i) names += "User " + std::to_string(i) + "\r\n";
  test::WriteFileText(bbs.root() / "BDAY.TMP", names);
  // 601 stands for 600 names, one more than the names, as with the other list counts.
  bbs.EditState([](StateRecord& s) { s.setBirthdayNameCount(601); });
  Expander e(bbs);
  const std::vector<std::string> body = e.Body({"%BIRTHDAYNAME%"});
  // 499 names and the closing empty line make 500, and the log line tells how many names there
  // were.
  ASSERT_EQ(body.size(), 500u);
  EXPECT_EQ(body[498], "User 499");
  EXPECT_EQ(body[499], "");
  EXPECT_EQ(bbs.Log(),
            std::vector<std::string>{"! Only the first 499 of 600 names of BDAY.TMP were listed"});
}

TEST(ExpandMetastrings, ReadsKivoDatAtEveryExpansion) {
  PostingBbs bbs;
  Expander e(bbs);
  EXPECT_EQ(ExpandMetastrings("%CALLS%", e.context), "7");
  // Changed after the Expander took its state, so 99 can only come from reading KIVO.DAT again.
  bbs.EditState([](StateRecord& s) { s.setUserCalls(99); });
  EXPECT_EQ(ExpandMetastrings("%CALLS%", e.context), "99");
}

TEST(ExpandMetastrings, ResultIsCutAt255) {
  PostingBbs bbs;
  bbs.EditState([](StateRecord& s) { s.setUserHandle(std::string(35, 'H')); });
  Expander e(bbs);
  // The template line is exactly 255 characters long, 8 + 247. The handle makes it 35 + 247 = 282,
  // and the last 27 characters are cut off.
  const std::string line = "%HANDLE%" + std::string(247, 'x');
  EXPECT_EQ(ExpandMetastrings(line, e.context), std::string(35, 'H') + std::string(220, 'x'));
}

// Whether `text` has the shape "N bytes, N Used, N (P%) Free", P being digits with a point
// before the last one.
bool IsDiskReport(std::string_view text) {
  // Takes the digits off the front of `text` and tells whether there were at least `min`. `text`
  // is the function's own copy of the view, so the caller's stays whole.
  auto digits = [&](size_t min) {
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    text.remove_prefix(n);
    return n >= min;
  };
  auto word = [&](std::string_view w) {
    if (!text.starts_with(w)) return false;
    text.remove_prefix(w.size());
    return true;
  };
  // The order matters, as each part uses up what it matched. digits(0) allows for ".5", which has
  // no digit before the point, and the empty check at the end rejects anything left over.
  return digits(1) && word(" bytes, ") && digits(1) && word(" Used, ") && digits(1) && word(" (") &&
         digits(0) && word(".") && digits(1) && word("%) Free") && text.empty();
}

TEST(ExpandMetastrings, DiskReportTakesTheLetterBehindIt) {
  PostingBbs bbs;
  Expander e(bbs);
  // Tries the checker itself first, so that a drive letter left behind the report is sure to be
  // noticed below.
  EXPECT_TRUE(IsDiskReport("8000 bytes, 6000 Used, 2000 (25.0%) Free"));
  EXPECT_FALSE(IsDiskReport("8000 bytes, 6000 Used, 2000 (25.0%) FreeC"));
  const std::string c = ExpandMetastrings("Disk C: %DRIVEINFO%C.", e.context);
  ASSERT_TRUE(c.starts_with("Disk C: ") && c.ends_with(".")) << c;
  // Cuts off the 8 characters of "Disk C: " and the final point. The C behind the metastring must
  // be gone, or the shape would not fit.
  EXPECT_TRUE(IsDiskReport(c.substr(8, c.size() - 9))) << c;
  const std::string current = ExpandMetastrings("%DRIVEINFO%", e.context);
  EXPECT_TRUE(IsDiskReport(current)) << current;
  // A small letter is taken as a drive too, and is used up even when there is no such drive.
  EXPECT_EQ(ExpandMetastrings("Disk Q: %DRIVEINFO%q!", e.context), "Disk Q: Drive not found!");
}

TEST(ExpandMetastrings, CallerTextIsNoDriveLetter) {
  PostingBbs bbs;
  bbs.EditState([](StateRecord& s) { s.setUserName("Quentin"); });
  Expander e(bbs);
  // %USERNAME% is replaced first, so the caller's "Q" stands behind %DRIVEINFO%.
  const std::string text = ExpandMetastrings("%DRIVEINFO%%USERNAME%", e.context);
  // The Q of the name must stay and must not choose the drive, so the report is that of the
  // current one.
  EXPECT_TRUE(text.ends_with(") FreeQuentin")) << text;
}

TEST(DiskReport, PerMilleAndSixtyFourBitSizes) {
  struct Case {
    uint64_t total, free;
    const char* text;
  };
  // The share is rounded to the nearest thousandth: 2 of 3 is 666.7, so 667 and "66.7", while 1 of
  // 2000 is 0.5 and rounds up to ".1". A share below one percent has no digit before the point,
  // and a total of 0 must not lead to a division by zero.
  for (const Case& c : std::vector<Case>{{1000, 853, "85.3"},
                                         {1000, 5, ".5"},
                                         {10, 10, "100.0"},
                                         {2, 1, "50.0"},
                                         {3, 2, "66.7"},
                                         {3, 1, "33.3"},
                                         {2000, 1, ".1"},
                                         {0, 0, ".0"}}) {
    EXPECT_EQ(PerMilleText(c.total, c.free), c.text) << c.total << " " << c.free;
  }
  EXPECT_EQ(DiskReportText(8'000'000'000'000ULL, 2'000'000'000'000ULL),
            "8000000000000 bytes, 6000000000000 Used, 2000000000000 (25.0%) Free");
  // These sizes fit only an unsigned 64-bit number, and free space times 1000 would overflow even
  // that, so the percentage cannot be worked out by that plain product.
  EXPECT_EQ(DiskReportText(18'000'000'000'000'000'000ULL, 9'000'000'000'000'000'000ULL),
            "18000000000000000000 bytes, 9000000000000000000 Used, 9000000000000000000 "
            "(50.0%) Free");
}

TEST(LongDate, SuffixesAndMonths) {
  // 11, 12 and 13 take "th" although they end in 1, 2 and 3; 21, 22 and 23 do not.
  const std::vector<std::pair<int, const char*>> days = {
      {1, "1st of May"},   {2, "2nd of May"},   {3, "3rd of May"},   {4, "4th of May"},
      {11, "11th of May"}, {12, "12th of May"}, {13, "13th of May"}, {21, "21st of May"},
      {22, "22nd of May"}, {23, "23rd of May"}, {24, "24th of May"}, {30, "30th of May"},
      {31, "31st of May"}};
  for (const auto& [day, text] : days) EXPECT_EQ(LongDate(day, 5), text);
  EXPECT_EQ(LongDate(13, 7), "13th of July");
  EXPECT_EQ(LongDate(1, 1), "1st of January");
  EXPECT_EQ(LongDate(31, 12), "31st of December");
}

TEST(UserAge, AcrossTheBirthdayAndUnknownDates) {
  auto on = [](int year, int month, int day) {
    LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    return t;
  };
  // 2025 - 1960 is 65, less one because the birthday is a day away. On the day itself the new age
  // already counts.
  EXPECT_EQ(UserAge("12-25-60", on(2025, 12, 24)), 64);
  EXPECT_EQ(UserAge("12-25-60", on(2025, 12, 25)), 65);
  EXPECT_EQ(UserAge("12-25-60", on(2026, 1, 1)), 65);
  EXPECT_EQ(UserAge("03-02-99", on(2025, 3, 1)), 25);
  // The two digits are always a year of the 1900s: 05 is 1905, and 2026 - 1905 gives 121.
  EXPECT_EQ(UserAge("05-10-05", on(2026, 6, 1)), 121);  // a year of the 1900s
  EXPECT_EQ(UserAge("  -  -  ", on(2025, 1, 1)), -1);
  EXPECT_EQ(UserAge("", on(2025, 1, 1)), -1);
  // A date without its year counts as unknown, the same as a blank or empty one.
  EXPECT_EQ(UserAge("12-25", on(2025, 1, 1)), -1);
}

TEST(Metastrings, TableInOrderWithEveryCounterKnown) {
  // ASSERT, because the fixed indexes below would reach past the end of a shorter table. They pin
  // the order, which affects the result: a metastring replaced earlier changes the text that later
  // ones see.
  ASSERT_EQ(kMetastrings.size(), 93u);
  EXPECT_EQ(kMetastrings[0].token, "%USERNAME%");
  EXPECT_EQ(kMetastrings[16].token, "%FROM%");
  EXPECT_EQ(kMetastrings[49].token, "%DRIVEINFO%");
  EXPECT_EQ(kMetastrings[88].token, "%WHOTO%");
  EXPECT_EQ(kMetastrings[92].token, "%LINE#%");
  std::set<std::string_view> tokens;
  int counters = 0;
  for (const Metastring& m : kMetastrings) {
    // insert reports false for a token that is already in the set, so a duplicate entry fails here
    // by name.
    EXPECT_TRUE(tokens.insert(m.token).second) << m.token;
    if (m.effect == MetaEffect::kCounter) {
      ++counters;
      // Strips the percent signs, as counters are looked up by bare name: "%SYSDAILYWEEK%" becomes
      // "SYSDAILYWEEK".
      EXPECT_TRUE(CounterIndex(m.token.substr(1, m.token.size() - 2))) << m.token;
    }
    // Checks both directions: a kValue entry must have its function, and an entry with another
    // effect must have none.
    EXPECT_EQ(m.effect == MetaEffect::kValue, m.value != nullptr) << m.token;
  }
  EXPECT_EQ(counters, 56);
}

}  // namespace
}  // namespace kivo
