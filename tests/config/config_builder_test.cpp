// The KIVO.CFG builder and the default template names it shares with the editor.
#include "tools/config_builder.h"

#include <gtest/gtest.h>

#include "common/message_kinds.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

// A numbered message gets its stem, the slot number and ".MSG"; slot 10 on a six-letter stem just
// fills the eight characters of a DOS name. The two reports have fixed names that carry no number,
// and a report has no user template, so that name is empty.
TEST(MessageKinds, DefaultTemplateNames) {
  EXPECT_EQ(DefaultTemplateName("USERWE", 10), "USERWE10.MSG");
  EXPECT_EQ(DefaultSysopTemplate(ConfigKind::kWelcome, 3), "SYSWE3.MSG");
  EXPECT_EQ(DefaultUserTemplate(ConfigKind::kSubsExpiry, 1), "USERSE1.MSG");
  EXPECT_EQ(DefaultSysopTemplate(ConfigKind::kCarrierDrop, 10), "SYSCD10.MSG");
  EXPECT_EQ(DefaultSysopTemplate(ConfigKind::kDailyReport, 1), "DAYREPT.MSG");
  EXPECT_EQ(DefaultSysopTemplate(ConfigKind::kWeeklyReport, 1), "WEEKRPT.MSG");
  EXPECT_EQ(DefaultUserTemplate(ConfigKind::kWeeklyReport, 1), "");
}

// Writes a file through the builder and reads it back through KivoConfig, so the builder and the
// accessors must agree on where each value lies.
TEST(ConfigBuilder, WritesTheChosenValuesOverTheCreationValues) {
  test::TempDir dir;
  const auto file = ConfigBuilder()
                        .systemName("Test BBS")
                        .sysopName("Sam Sysop")
                        .defaultAreas("H001", "H002")
                        .templateDir("TEMPLATE\\")
                        .sysopMessage(ConfigKind::kWelcome, 1, "H010")
                        .userMessage(ConfigKind::kWelcome, 10, "JMSGS\\WELCOME")
                        .userMessage(ConfigKind::kMonthly, 2, "H020", "MONTH.MSG")
                        .slot(ConfigKind::kMonthly, 2,
                              [](MessageConfig& m) {
                                m.setPostDay(15);
                                m.setPostTo("@All");
                              })
                        .report(ConfigKind::kWeeklyReport, "H005")
                        .doorStrings(2, "Exit at errorlevel 7")
                        .doorFeature(true)
                        .WriteTo(dir.path());
  EXPECT_EQ(file, dir / "KIVO.CFG");

  KivoConfig config;
  ASSERT_TRUE(config.Load(file.string()).ok());
  SystemSetup setup = config.main().setup();
  EXPECT_EQ(setup.systemName(), "Test BBS");
  EXPECT_EQ(setup.sysopName(), "Sam Sysop");
  EXPECT_EQ(setup.defaultSysopArea(), "H001");
  EXPECT_EQ(setup.defaultUserArea(), "H002");
  EXPECT_EQ(setup.templateDir(), "TEMPLATE\\");

  MessageConfig welcome1 = config.main().welcome(1);
  // Choosing a sysop message switches on the sysop side alone; the user side of the same slot
  // stays off.
  EXPECT_TRUE(welcome1.sysopActive());
  EXPECT_FALSE(welcome1.userActive());
  EXPECT_EQ(welcome1.sysopArea(), "H010");
  // No template was named for this slot, so the builder filled in the default name with the slot's
  // number. The monthly slot below was given a name and keeps it.
  EXPECT_EQ(welcome1.sysopTemplate(), "SYSWE1.MSG");
  MessageConfig welcome10 = config.main().welcome(10);
  EXPECT_TRUE(welcome10.userActive());
  EXPECT_EQ(welcome10.userArea(), "JMSGS\\WELCOME");
  EXPECT_EQ(welcome10.userTemplate(), "USERWE10.MSG");
  MessageConfig monthly2 = config.midnight().monthly(2);
  EXPECT_EQ(monthly2.userTemplate(), "MONTH.MSG");
  EXPECT_EQ(monthly2.postDay(), 15);
  EXPECT_EQ(monthly2.postTo(), "@All");
  EXPECT_EQ(monthly2.maxSecLevel(), 65535);  // the rest keeps the creation values

  ReportConfig weekly = config.midnight().weekly();
  EXPECT_TRUE(weekly.active());
  EXPECT_EQ(weekly.area(), "H005");
  EXPECT_EQ(weekly.templateName(), "WEEKRPT.MSG");
  // Only the weekly report was chosen, so the daily one keeps its inactive creation state.
  EXPECT_FALSE(config.midnight().daily().active());
  EXPECT_EQ(config.main().doorStrings(2), "Exit at errorlevel 7");
  EXPECT_TRUE(config.main().doorFeature());

  // Slots the builder was not asked to touch are byte for byte a created slot.
  KivoConfig created;
  created.SetCreationValues();
  // Slot 2 lies right behind the changed slot 1, so a value written past the end of slot 1 or into
  // the wrong slot would show here. Comparing raw bytes also covers fields that the checks above
  // do not read.
  MessageConfig untouched = config.main().welcome(2);
  MessageConfig fresh = created.main().welcome(2);
  EXPECT_TRUE(std::equal(untouched.data(), untouched.data() + MessageConfig::kSize, fresh.data()));
}

}  // namespace
}  // namespace kivo
