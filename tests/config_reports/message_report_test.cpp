// The normal and midnight reports of the small configuration in both detail modes, run from
// the Reports pull-down: mode 2 compared as whole files, mode 1 slot by slot.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/config_reports/report_fixture.h"
#include "tests/config_reports/small_config.h"

namespace kivo::test {
namespace {

// The conditions and actions of a slot nobody changed.
constexpr const char* kUntouchedConditionsAndActions = R"(
┌────────────┐
│ CONDITIONS │
└────────────┘
Security levels  : MIN - 0     MAX - 65535
Age              : MIN - 0     MAX - 99
Flags            : A [--------]
                 : B [--------]
                 : C [--------]
                 : D [--------]
Group            : ALL
Sex              : Both
Language         : ALL
┌─────────┐
│ ACTIONS │
└─────────┘
No changes to security level
Change Flags to  : A [--------]
                 : B [--------]
                 : C [--------]
                 : D [--------]
No Changes to the user's group
)";

// The block of a slot whose parts are both inactive, in mode 2.
std::string Inactive(std::string_view header, int n) {
  // The header and number are joined before the box is drawn, because the box is as wide as its
  // title: "No. 10" needs one column more than "No. 9". Both parts shrink to their first line, and
  // conditions, actions and special features are left out.
  return Cp437Text(HeaderBox(std::string(header) + " " + std::to_string(n))) + Cp437Text(R"(
SYSOP Message         : INACTIVE

USER Message          : INACTIVE

)");
}

// The expected text of a group of ten slots: its box, then `blocks` for the slots named there
// and the inactive block for the others.
std::string Group(std::string_view boxedTitle, std::string_view header,
                  const std::map<int, std::string>& blocks) {
  // Slots are taken in number order whatever the map holds. A key outside 1 to 10 would be dropped
  // without notice, and an empty map gives ten inactive blocks.
  std::string text = Cp437Text(boxedTitle);
  for (int n = 1; n <= 10; ++n) {
    const auto it = blocks.find(n);
    text += it != blocks.end() ? it->second : Inactive(header, n);
  }
  return text;
}

class MessageReports : public ReportsTest {
 protected:
  // Installs the configuration that the expected texts below are written for, so a change in
  // SmallConfig() has to be carried over to them. Tests that need another variant call Install
  // again.
  MessageReports() { Install(SmallConfig()); }
};

TEST_F(MessageReports, NormalReportOnlyActiveMessages) {
  // The expected file is built up in report order and compared once at the end, so a missing,
  // extra or misplaced group fails just as a wrong line does.
  std::string expected = Cp437Text(R"(
╔════════════════════════════════════════════════════════════════╗
║░░░ KIVO Configuration Report - Normal Message Configuration ░░░║
╚════════════════════════════════════════════════════════════════╝

)");
  // Slots 1, 2 and 10 are spelled out and 3 to 9 come from Inactive. Slot 1 has both parts active:
  // the EchoMail part shows its origin address and line while the Local part does not, and
  // conditions and actions appear once, after the user part. Slot 10 is written by hand to check
  // the width of its box against a fixed text.
  expected += Group(R"(
╔════════════════════════════════╗
║ Welcome Messages configuration ║
╚════════════════════════════════╝

)",
                    "WELCOME MESSAGE No.",
                    {{1, Cp437Text(R"(
┌───────────────────────┐
│ WELCOME MESSAGE No. 1 │
└───────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : HUDSON 002
Template name         : SYSWE1.MSG
Message Type          : EchoMail
Origin Address is     : 2:280/1.0
The Origin line is    : Test BBS - the sysop's side
Co-Sysop Number 1 ∙∙> Jane Doe
Co-Sysop Number 2 ∙∙> Bob Smith

USER Message          : ACTIVE
Message Area          : JAM C:\JAM\WELCOME
Template name         : USERWE1.MSG
Message Type          : Local
File Attach is        : ACTIVE
Message Subject/File  : C:\FILES\RULES.TXT
┌────────────┐
│ CONDITIONS │
└────────────┘
Security levels  : MIN - 10     MAX - 100
Age              : MIN - 18     MAX - 65
Flags            : A [X-O-----]
                 : B [-------X]
                 : C [--------]
                 : D [--------]
Group            : 5
Sex              : Female
Language         : ALL
┌─────────┐
│ ACTIONS │
└─────────┘
Raise security level by 10 to a maximum of 200
Change Flags to  : A [-X------]
                 : B [--------]
                 : C [T-------]
                 : D [-------O]
Change users group to 7

)")},
                     // The sysop part only: the user part shows its first line and nothing more.
                     {2, Cp437Text(R"(
┌───────────────────────┐
│ WELCOME MESSAGE No. 2 │
└───────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : NOT SET (default area)
Template name         : SYSWE2.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE

)")},
                     // Slot 10's header is one wider.
                     {10, Cp437Text(R"(
┌────────────────────────┐
│ WELCOME MESSAGE No. 10 │
└────────────────────────┘
SYSOP Message         : INACTIVE

USER Message          : INACTIVE

)")}});
  // The reverse of welcome slot 2: the sysop part is off and the user part on, so the sysop part
  // is one line and the user part is complete. An EchoMail user part shows its origin lines before
  // the file attach line. The security action here sets a fixed level, where welcome slot 1 raises
  // it up to a maximum.
  expected += Group(R"(
╔═══════════════════════════════╗
║ Upload Messages configuration ║
╚═══════════════════════════════╝

)",
                    "UPLOAD MESSAGE No.", {{3, Cp437Text(R"(
┌──────────────────────┐
│ UPLOAD MESSAGE No. 3 │
└──────────────────────┘
SYSOP Message         : INACTIVE

USER Message          : ACTIVE
Message Area          : HUDSON 003
Template name         : USERUP3.MSG
Message Type          : EchoMail
Origin Address is     : 2:280/2.5
The Origin line is    : Uploads welcome
File Attach is        : INACTIVE
Message Subject/File  : Thanks for the upload
┌────────────┐
│ CONDITIONS │
└────────────┘
Security levels  : MIN - 0     MAX - 65535
Age              : MIN - 0     MAX - 99
Flags            : A [--------]
                 : B [--------]
                 : C [--------]
                 : D [--------]
Group            : ALL
Sex              : Male
Language         : 2
┌─────────┐
│ ACTIONS │
└─────────┘
Change security level to 50
Change Flags to  : A [--------]
                 : B [--------]
                 : C [--------]
                 : D [--------]
No Changes to the user's group

)")}});
  // Only the sysop part is active, so no conditions or actions follow: in mode 2 they come with an
  // active user part.
  expected += Group(R"(
╔═════════════════════════════════╗
║ Watchdog Messages configuration ║
╚═════════════════════════════════╝

)",
                    "WATCHDOG MESSAGE No.", {{1, Cp437Text(R"(
┌────────────────────────┐
│ WATCHDOG MESSAGE No. 1 │
└────────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : HUDSON 004
Template name         : SYSWD1.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE

)")}});
  // Co-sysop copies are on, but no co-sysop is named.
  expected += Group(R"(
╔═════════════════════════════════════╗
║ Carrier Drop Messages configuration ║
╚═════════════════════════════════════╝

)",
                    "CARRIER DROP MESSAGE No.", {{1, Cp437Text(R"(
┌────────────────────────────┐
│ CARRIER DROP MESSAGE No. 1 │
└────────────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : HUDSON 005
Template name         : SYSCD1.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE

)")}});
  // Door strings 1, 3 and 4 numbered without the gap, the long one cut to 35 characters.
  expected += Cp437Text(R"(
┌──────────────────────────────────────────────────┐
│ SPECIAL FEATURES - FOR ALL CARRIER DROP MESSAGES │
└──────────────────────────────────────────────────┘
Door String Number 1 ∙∙> DOS shell : DOORS.BAT
Door String Number 2 ∙∙> Exit at errorlevel 5 from the longe
Door String Number 3 ∙∙> TradeWars

)");
  // This kind has special features, and they follow the actions in their own box. The other nine
  // slots are inactive in both parts and show no such box in mode 2.
  expected += Group(R"(
╔═════════════════════════════════╗
║ Times On Messages configuration ║
╚═════════════════════════════════╝

)",
                    "TIMES ON MESSAGE No.", {{4, Cp437Text(R"(
┌────────────────────────┐
│ TIMES ON MESSAGE No. 4 │
└────────────────────────┘
SYSOP Message         : INACTIVE

USER Message          : ACTIVE
Message Area          : HUDSON 003
Template name         : USERTO4.MSG
Message Type          : Local
File Attach is        : INACTIVE
Message Subject/File  : 25 calls!
┌────────────┐
│ CONDITIONS │
└────────────┘
Security levels  : MIN - 0     MAX - 65535
Age              : MIN - 0     MAX - 99
Flags            : A [--------]
                 : B [--------]
                 : C [--------]
                 : D [--------]
Group            : ALL
Sex              : Both
Language         : ALL
┌─────────┐
│ ACTIONS │
└─────────┘
Lower security level by 5 to a minimum of 10
Change Flags to  : A [--------]
                 : B [--------]
                 : C [--------]
                 : D [--------]
No Changes to the user's group

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
Message set to be sent after 25 Times on

)")}});
  // The special features are printed although the user part is inactive, and then without
  // conditions and actions before them. One active part, here the sysop's, is enough for the box
  // to appear.
  expected += Group(R"(
╔════════════════════════════════╗
║ KeyWord Messages configuration ║
╚════════════════════════════════╝

)",
                    "KEYWORD MESSAGE No.", {{2, Cp437Text(R"(
┌───────────────────────┐
│ KEYWORD MESSAGE No. 2 │
└───────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : HUDSON 002
Template name         : SYSKY2.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
Keyword setup is "BBS"

)")}});
  // No slot of this kind is active in the small configuration, so the empty map stands for ten
  // inactive blocks.
  expected += Group(R"(
╔══════════════════════════════════╗
║ Nth Calls Messages configuration ║
╚══════════════════════════════════╝

)",
                    "Nth CALL MESSAGE No.", {});

  // The '2' answers the detail window with only active messages.
  EXPECT_EQ(RunReport(ReportItem::kNormal, '2'), expected);
}

TEST_F(MessageReports, MidnightReportOnlyActiveMessages) {
  const std::string userBirthday = Cp437Text(kUntouchedConditionsAndActions);
  // The daily and weekly reports come before the message groups. They have no user part, so the
  // active one ends after its co-sysop line and the inactive one is a single line.
  std::string expected = Cp437Text(R"(
╔══════════════════════════════════════════════════════════════════╗
║░░░ KIVO Configuration Report - Midnight Message Configuration ░░░║
╚══════════════════════════════════════════════════════════════════╝

╔════════════════════════════╗
║ KIVO Reports Configuration ║
╚════════════════════════════╝

DAILY Report          : ACTIVE
Message Area          : HUDSON 006
Template name         : DAYREPT.MSG
Message Type          : Local
No Co-Sysop's Configured

WEEKLY Report         : INACTIVE

)");
  // Birthday slots 2..10 share the sysop part of slot 1.
  std::map<int, std::string> birthdays{{1, Cp437Text(R"(
┌────────────────────────┐
│ BIRTHDAY MESSAGE No. 1 │
└────────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : HUDSON 007
Template name         : SYSBD1.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : ACTIVE
Message Area          : HUDSON 008
Template name         : USERBD1.MSG
Message Type          : Local
File Attach is        : INACTIVE
Message Subject/File  : Happy Birthday!
)") + Cp437Text(kUntouchedConditionsAndActions) +
                                               "\r\n"},
                                       {2, Cp437Text(R"(
┌────────────────────────┐
│ BIRTHDAY MESSAGE No. 2 │
└────────────────────────┘
SYSOP MESSAGE AS PER MESSAGE No.1

USER Message          : ACTIVE
Message Area          : HUDSON 008
Template name         : USERBD2.MSG
Message Type          : Local
File Attach is        : INACTIVE
Message Subject/File  : Many happy returns
)") + Cp437Text(kUntouchedConditionsAndActions) +
                                               "\r\n"}};
  // Slots 1 and 2 are already in the map. The rest are filled in here because Inactive would print
  // a sysop line of their own, while birthday slots from 2 up refer to slot 1 instead.
  for (int n = 3; n <= 10; ++n) {
    birthdays[n] = Cp437Text(HeaderBox("BIRTHDAY MESSAGE No. " + std::to_string(n))) + Cp437Text(R"(
SYSOP MESSAGE AS PER MESSAGE No.1

USER Message          : INACTIVE

)");
  }
  // The map now has all ten slots, so Group never falls back to its inactive block here.
  expected += Group(R"(
╔═════════════════════════════════╗
║ Birthday Messages configuration ║
╚═════════════════════════════════╝

)",
                    "BIRTHDAY MESSAGE No.", birthdays);
  // A netmail user message with the sysop part off still shows its interval.
  expected += Group(R"(
╔════════════════════════════════╗
║ Regular Messages configuration ║
╚════════════════════════════════╝

)",
                    "REGULAR MESSAGE No.", {{1, Cp437Text(R"(
┌───────────────────────┐
│ REGULAR MESSAGE No. 1 │
└───────────────────────┘
SYSOP Message         : INACTIVE

USER Message          : ACTIVE
Message Area          : HUDSON 009
Template name         : USERRG1.MSG
Message Type          : NetMail
ORIGIN Address is     : 2:280/1.0
The Origin line is    : Netmail origin
DESTINATION address is: 2:280/9.0
Message addressed to  : Jane Doe
File Attach is        : INACTIVE
Message Subject/File  : Weekly news
)") + Cp437Text(kUntouchedConditionsAndActions) + Cp437Text(R"(

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
Post every 7 days

)")}});
  // A Local user message of this kind shows whom it is addressed to, a line that Local messages of
  // the kinds above do not have. The day 22 also checks the "nd" ending.
  expected += Group(R"(
╔════════════════════════════════╗
║ Monthly Messages configuration ║
╚════════════════════════════════╝

)",
                    "MONTHLY MESSAGE No.", {{1, Cp437Text(R"(
┌───────────────────────┐
│ MONTHLY MESSAGE No. 1 │
└───────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : HUDSON 002
Template name         : SYSMN1.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : ACTIVE
Message Area          : JAM C:\JAM\NEWS
Template name         : USERMN1.MSG
Message Type          : Local
Message addressed to  : All
File Attach is        : INACTIVE
Message Subject/File  : Monthly news
)") + Cp437Text(kUntouchedConditionsAndActions) + Cp437Text(R"(

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
This message will be posted on the 22nd of every month

)")}});
  // As with keyword slot 2, an active sysop part alone brings out the special features. The line
  // needs both a day and a month.
  expected += Group(R"(
╔═══════════════════════════════╗
║ Yearly Messages configuration ║
╚═══════════════════════════════╝

)",
                    "YEARLY MESSAGE No.", {{1, Cp437Text(R"(
┌──────────────────────┐
│ YEARLY MESSAGE No. 1 │
└──────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : HUDSON 002
Template name         : SYSYR1.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
Post this message on 1st of Febuary each year

)")}});
  // The special features of this kind take two lines: the number of days, then which counters are
  // cleared. SpecialFeatureLines below covers the wording when no counter is to be cleared.
  expected += Group(R"(
╔═════════════════════════════════════╗
║ Subscription Messages configuration ║
╚═════════════════════════════════════╝

)",
                    "SUBSCRIPTION MESSAGE No.", {{1, Cp437Text(R"(
┌────────────────────────────┐
│ SUBSCRIPTION MESSAGE No. 1 │
└────────────────────────────┘
SYSOP Message         : INACTIVE

USER Message          : ACTIVE
Message Area          : HUDSON 003
Template name         : USERSE1.MSG
Message Type          : Local
File Attach is        : INACTIVE
Message Subject/File  : Your subscription
)") + Cp437Text(kUntouchedConditionsAndActions) + Cp437Text(R"(

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
Days before Subs expiry set is 14
On message clear Upload and Download counters

)")}});

  // Compared as a whole like the normal report, so the order of the five groups is checked too.
  EXPECT_EQ(RunReport(ReportItem::kMidnight, '2'), expected);
}

// Mode 1 prints the inactive parts in full too. Lines of a label with an empty value end in
// the label's blank.
TEST_F(MessageReports, AllDetailsPrintInactivePartsInFull) {
  // One run of the report serves both slots checked below; SlotBlock cuts out the part that
  // belongs to a header.
  const std::string normal = RunReport(ReportItem::kNormal, '1');
  // The same slot as in the mode 2 test, where its user part was one line. Here the fields,
  // conditions and actions follow the INACTIVE line, and the subject that mode 2 must hide is
  // visible.
  EXPECT_EQ(SlotBlock(normal, "WELCOME MESSAGE No. 2"), Cp437Text(R"(
┌───────────────────────┐
│ WELCOME MESSAGE No. 2 │
└───────────────────────┘
SYSOP Message         : ACTIVE
Message Area          : NOT SET (default area)
Template name         : SYSWE2.MSG
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE
Message Area          : NOT SET (default area)
Template name         : USERWE2.MSG
Message Type          : Local
File Attach is        : INACTIVE
Message Subject/File  : Not shown in mode 2
)") + Cp437Text(kUntouchedConditionsAndActions) + "\r\n");

  // A slot nobody changed, to pin down the defaults: no area, empty template names and subject,
  // Local type, and a sentence of its own in place of an empty keyword. The blanks at the line
  // ends of the literal are part of the expected text, so an editor that trims them breaks the
  // test.
  EXPECT_EQ(SlotBlock(normal, "KEYWORD MESSAGE No. 1"),
            Cp437Text(HeaderBox("KEYWORD MESSAGE No. 1")) + Cp437Text(R"(
SYSOP Message         : INACTIVE
Message Area          : NOT SET (default area)
Template name         : 
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE
Message Area          : NOT SET (default area)
Template name         : 
Message Type          : Local
File Attach is        : INACTIVE
Message Subject/File  : 
)") + Cp437Text(kUntouchedConditionsAndActions) +
                Cp437Text(R"(

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
No KeyWords are defined!

)"));

  const std::string midnight = RunReport(ReportItem::kMidnight, '1');
  // The weekly report has no header box for SlotBlock to look for, so the text is searched for
  // instead. The birthday title box is included to show that nothing else is printed after the day
  // of the week. That day, the origin and the co-sysop are all hidden in mode 2.
  EXPECT_NE(midnight.find(Cp437Text(R"(
WEEKLY Report         : INACTIVE
Message Area          : NOT SET (default area)
Template name         : WEEKRPT.MSG
Message Type          : EchoMail
Origin Address is     : 2:280/1.0
The Origin line is    : Weekly statistics
Co-Sysop Number 1 ∙∙> Jane Doe
Day of week to post   : Wednesday

╔═════════════════════════════════╗
║ Birthday Messages configuration ║
╚═════════════════════════════════╝
)")),
            std::string::npos);

  // The last slot of its kind, so the block must end before the title box of the yearly messages.
  // With no day set, the special features say that the message is not posted. The addressee is All
  // even in an untouched slot.
  EXPECT_EQ(SlotBlock(midnight, "MONTHLY MESSAGE No. 10"), Cp437Text(R"(
┌────────────────────────┐
│ MONTHLY MESSAGE No. 10 │
└────────────────────────┘
SYSOP Message         : INACTIVE
Message Area          : NOT SET (default area)
Template name         : 
Message Type          : Local
No Co-Sysop's Configured

USER Message          : INACTIVE
Message Area          : NOT SET (default area)
Template name         : 
Message Type          : Local
Message addressed to  : All
File Attach is        : INACTIVE
Message Subject/File  : 
)") + Cp437Text(kUntouchedConditionsAndActions) + Cp437Text(R"(

┌──────────────────┐
│ SPECIAL FEATURES │
└──────────────────┘
This Message will NOT be posted!

)"));
  // Even with all details the sysop part of a later birthday slot stays the reference to slot 1,
  // while its inactive user part is printed in full. Birthday messages have no special features
  // box.
  EXPECT_EQ(SlotBlock(midnight, "BIRTHDAY MESSAGE No. 3"),
            Cp437Text(HeaderBox("BIRTHDAY MESSAGE No. 3")) + Cp437Text(R"(
SYSOP MESSAGE AS PER MESSAGE No.1

USER Message          : INACTIVE
Message Area          : NOT SET (default area)
Template name         : 
Message Type          : Local
File Attach is        : INACTIVE
Message Subject/File  : 
)") + Cp437Text(kUntouchedConditionsAndActions) +
                "\r\n");
}

// Every box of a mode 1 report, in order: each kind with all ten slots, the special features
// of each slot that has them, and the door strings after the carrier-drop messages.
TEST_F(MessageReports, AllDetailsListEverySlotOfEveryKindInOrder) {
  // Collects the titles of the single-line boxes. Byte B3 is the upright bar in code page 437, and
  // the double-line boxes of the group titles use another byte, so they are skipped. A title
  // starts 4 bytes after the match, past CR, LF, bar and blank: with a match at 100, ACTIONS
  // starts at 104, its closing " \xB3" is at 111 and the length is 7.
  const auto boxTitles = [](const std::string& report) {
    std::vector<std::string> titles;
    for (size_t at = report.find("\r\n\xB3 "); at != std::string::npos;
         at = report.find("\r\n\xB3 ", at + 1)) {
      const size_t start = at + 4;
      titles.push_back(report.substr(start, report.find(" \xB3", start) - start));
    }
    return titles;
  };
  // The titles of one kind in mode 1, where each slot prints conditions and actions whether active
  // or not. That makes 30 titles, or 40 with special features.
  const auto slots = [](std::string_view header, bool features) {
    std::vector<std::string> titles;
    for (int n = 1; n <= 10; ++n) {
      titles.push_back(std::string(header) + " " + std::to_string(n));
      titles.push_back("CONDITIONS");
      titles.push_back("ACTIONS");
      if (features) titles.push_back("SPECIAL FEATURES");
    }
    return titles;
  };
  std::vector<std::string> expected;
  // Captures expected by reference, so the same helper goes on working after the list is cleared
  // for the second report.
  const auto append = [&](const std::vector<std::string>& more) {
    expected.insert(expected.end(), more.begin(), more.end());
  };
  append(slots("WELCOME MESSAGE No.", false));
  append(slots("UPLOAD MESSAGE No.", false));
  append(slots("WATCHDOG MESSAGE No.", false));
  append(slots("CARRIER DROP MESSAGE No.", false));
  // The door strings belong to the whole kind, so their box comes once after slot 10 and not in
  // each slot.
  expected.push_back("SPECIAL FEATURES - FOR ALL CARRIER DROP MESSAGES");
  append(slots("TIMES ON MESSAGE No.", true));
  append(slots("KEYWORD MESSAGE No.", true));
  append(slots("Nth CALL MESSAGE No.", true));
  // In all 4 x 30 + 1 + 3 x 40 = 241 titles. A slot printed twice or left out shifts the rest and
  // fails.
  EXPECT_EQ(boxTitles(RunReport(ReportItem::kNormal, '1')), expected);

  expected.clear();
  // The daily and weekly reports have no single-line box, so the list starts with the birthdays.
  // It has 30 + 4 x 40 = 190 titles.
  append(slots("BIRTHDAY MESSAGE No.", false));
  append(slots("REGULAR MESSAGE No.", true));
  append(slots("MONTHLY MESSAGE No.", true));
  append(slots("YEARLY MESSAGE No.", true));
  append(slots("SUBSCRIPTION MESSAGE No.", true));
  EXPECT_EQ(boxTitles(RunReport(ReportItem::kMidnight, '1')), expected);
}

// The special-features line of each kind for the numbers that have their own words.
TEST_F(MessageReports, SpecialFeatureLines) {
  // One changed slot and what its special features must say. The header has to name slot 5 of the
  // same kind, because the loop edits that slot and looks the block up by this text. The expected
  // lines leave out the final line end, which the loop adds.
  struct Case {
    ConfigKind kind;
    const char* header;
    std::function<void(MessageConfig&)> edit;
    const char* lines;
  };
  // Returns an edit that sets day and month. The values are captured by copy, since the edit runs
  // long after this call has returned. Monthly cases leave the month at 0, as their line does not
  // use it.
  const auto day = [](int d, int m = 0) {
    return [d, m](MessageConfig& slot) {
      slot.setPostDay(static_cast<int16_t>(d));
      slot.setPostMonth(static_cast<int16_t>(m));
    };
  };
  // The same field is the interval in days for regular messages, the days before expiry for
  // subscriptions and the number of calls for Nth call messages.
  const auto count = [](int n) {
    return [n](MessageConfig& slot) { slot.setCount(static_cast<int16_t>(n)); };
  };
  // The days cover each ending: 1, 21 and 31 take "st", 2 and 22 "nd", 3 and 23 "rd", while 12 and
  // 13 take "th" although they end in 2 and 3. A yearly message is posted only with a day and a
  // month from 1 to 12, so day 0, month 0 and month 13 all give the refusal. A regular interval of
  // 0 refuses too, but 0 days before expiry is printed as a number.
  const Case cases[] = {
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(1),
       "This message will be posted on the 1st of every month"},
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(2),
       "This message will be posted on the 2nd of every month"},
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(3),
       "This message will be posted on the 3rd of every month"},
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(21),
       "This message will be posted on the 21st of every month"},
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(23),
       "This message will be posted on the 23rd of every month"},
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(31),
       "This message will be posted on the 31st of every month"},
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(12),
       "This message will be posted on the 12th of every month"},
      {ConfigKind::kMonthly, "MONTHLY MESSAGE No. 5", day(0), "This Message will NOT be posted!"},
      {ConfigKind::kYearly, "YEARLY MESSAGE No. 5", day(22, 10),
       "Post this message on 22nd of October each year"},
      {ConfigKind::kYearly, "YEARLY MESSAGE No. 5", day(13, 6),
       "Post this message on 13th of June each year"},
      {ConfigKind::kYearly, "YEARLY MESSAGE No. 5", day(0, 6), "This Message will NOT be posted!"},
      {ConfigKind::kYearly, "YEARLY MESSAGE No. 5", day(8, 0), "This Message will NOT be posted!"},
      {ConfigKind::kYearly, "YEARLY MESSAGE No. 5", day(8, 13), "This Message will NOT be posted!"},
      {ConfigKind::kRegular, "REGULAR MESSAGE No. 5", count(0), "This Message will NOT be posted!"},
      {ConfigKind::kRegular, "REGULAR MESSAGE No. 5", count(30), "Post every 30 days"},
      {ConfigKind::kSubsExpiry, "SUBSCRIPTION MESSAGE No. 5", count(0),
       "Days before Subs expiry set is 0\r\nClear Upload and Download counters is NOT set"},
      {ConfigKind::kNthCall, "Nth CALL MESSAGE No. 5", count(100),
       "Message set to be sent after 100 Times on"},
      {ConfigKind::kKeyword, "KEYWORD MESSAGE No. 5",
       [](MessageConfig& slot) { slot.setKeyword("Main Menu"); }, "Keyword setup is \"Main Menu\""},
  };
  for (const Case& c : cases) {
    // Many cases share a header, so the expected line is what tells them apart in a failure
    // message.
    SCOPED_TRACE(c.lines);
    // Starts from a new SmallConfig() each time, so the edit of one case does not carry over to
    // the next.
    Install(SmallConfig().slot(c.kind, 5, c.edit));
    // These are the two kinds in the table that the normal report prints; the others are in the
    // midnight report. A case for another normal kind must be added here, or its header is
    // searched for in the wrong report.
    const bool normal = c.kind == ConfigKind::kNthCall || c.kind == ConfigKind::kKeyword;
    // Mode 1 is needed because the edits do not activate slot 5, and mode 2 prints no special
    // features for an inactive slot.
    const std::string block =
        SlotBlock(RunReport(normal ? ReportItem::kNormal : ReportItem::kMidnight, '1'), c.header);
    const std::string features = Cp437Text(HeaderBox("SPECIAL FEATURES"));
    // Stops here if the box is missing, because npos plus the box length would wrap round to a
    // small position and the comparison below would be about unrelated text.
    ASSERT_NE(block.find(features), std::string::npos);
    // Takes everything after the box up to the end of the block, so the special features must also
    // be the last thing in the slot, followed by one blank line.
    EXPECT_EQ(block.substr(block.find(features) + features.size()),
              std::string(c.lines) + "\r\n\r\n");
  }
}

// The door strings: shown in mode 1 whether the feature is on or off, in mode 2 only when it
// is on; the section is left out in mode 2 when no carrier-drop part is active.
TEST_F(MessageReports, DoorStringsAndTheDoorFeature) {
  const std::string heading =
      Cp437Text(HeaderBox("SPECIAL FEATURES - FOR ALL CARRIER DROP MESSAGES"));
  // Returns the text below the heading up to and including the first blank line, or "none" if the
  // heading is absent. The 4 takes in both line ends: with start at 500 and the blank line found
  // at 600, 104 characters are returned.
  const auto doorSection = [&](const std::string& report) {
    const size_t at = report.find(heading);
    if (at == std::string::npos) return std::string("none");
    const size_t start = at + heading.size();
    return report.substr(start, report.find("\r\n\r\n", start) + 4 - start);
  };
  // Turning the feature off does not remove the strings. Mode 1 still lists them and adds that the
  // feature is not active, while mode 2 prints that sentence alone. The heading stays in mode 2
  // because carrier-drop slot 1 is still active.
  Install(SmallConfig().doorFeature(false));
  EXPECT_EQ(doorSection(RunReport(ReportItem::kNormal, '1')), Cp437Text(R"(
Door String Number 1 ∙∙> DOS shell : DOORS.BAT
Door String Number 2 ∙∙> Exit at errorlevel 5 from the longe
Door String Number 3 ∙∙> TradeWars
Door Feature NOT active

)"));
  EXPECT_EQ(doorSection(RunReport(ReportItem::kNormal, '2')), Cp437Text(R"(
Door Feature NOT active

)"));
  // The sysop part of slot 1 is the only active carrier-drop part of the small configuration. With
  // it off, mode 2 drops the section although the door feature itself is on here, and mode 1 keeps
  // it.
  Install(SmallConfig().slot(ConfigKind::kCarrierDrop, 1,
                             [](MessageConfig& m) { m.setSysopActive(false); }));
  EXPECT_EQ(doorSection(RunReport(ReportItem::kNormal, '2')), "none");
  EXPECT_NE(doorSection(RunReport(ReportItem::kNormal, '1')), "none");
}

}  // namespace
}  // namespace kivo::test
