// The modules around the forms: the template directory check at each opening of a pull-down
// (through the path resolver), the activation warning and its timed closing, and the help
// topics of the pull-downs and the message lists.
#include <gtest/gtest.h>

#include "editor/message_forms/midnight_module.h"
#include "editor/message_forms/normal_module.h"
#include "editor/message_forms/template_directory.h"
#include "tests/message_forms/form_harness.h"

namespace kivo::test {
namespace {

using editor::TemplateDirectoryMissing;

TEST(TemplateDirectoryTest, CountsAsMissingUnlessTheResolverFindsADirectory) {
  FormHarness h;  // drive T: is the test's directory, which holds "templates"
  WriteFileText(h.dir() / "plain.txt", "x");
  const std::string host = (h.dir() / "templates").string();
  EXPECT_TRUE(TemplateDirectoryMissing(""));
  EXPECT_TRUE(TemplateDirectoryMissing("\\"));
  EXPECT_TRUE(TemplateDirectoryMissing("T\\\\"));
  EXPECT_TRUE(TemplateDirectoryMissing("T:\\NOWHERE\\"));
  EXPECT_TRUE(TemplateDirectoryMissing("Q:\\TEMPLATES\\"));  // no such drive
  EXPECT_TRUE(TemplateDirectoryMissing("T:\\PLAIN.TXT\\"));  // a file
  EXPECT_FALSE(TemplateDirectoryMissing("T:\\TEMPLATES\\"));
  EXPECT_FALSE(TemplateDirectoryMissing("TEMPLATES\\"));  // the current directory's
  EXPECT_FALSE(TemplateDirectoryMissing(host + "\\"));
  EXPECT_FALSE(TemplateDirectoryMissing(host + "/"));
}

// A clock that keeps the screen as each pause finds it.
class WatchingClock : public FakeClock {
 public:
  explicit WatchingClock(const TextScreen& screen)
      : FakeClock(LocalDateTime{2026, 12, 5, 10, 0, 0, 0, 6}), screen_(screen) {}
  void Pause(std::chrono::milliseconds duration) override {
    screens.push_back(screen_);
    FakeClock::Pause(duration);
  }
  std::vector<TextScreen> screens;

 private:
  const TextScreen& screen_;
};

TEST(ActivationTest, WithoutATemplateDirectoryAnActiveSwitchIsRefused) {
  FormHarness h;
  WatchingClock clock(h.screen);
  editor::EditorContext context{h.screen, h.keyboard, clock, h.windows, h.help};
  KivoConfig config = h.BaseConfig();
  config.main().setup().setTemplateDir("T:\\NOWHERE\\");
  h.WriteWorkingCopy(config);
  h.keys().Enter().Enter();                          // Welcome, Msg 1
  h.keys().Space().Enter();                          // sysop Active: refused
  h.keys().Enter().Enter().Enter().Enter().Enter();  // to user Active
  h.keys().Space().Esc();                            // on, and Esc: refused too
  h.keys().Esc().Esc();
  editor::RunNormalModuleWith(context, h.TemplateEditor());
  EXPECT_EQ(h.keyboard.remaining(), 0u);
  ASSERT_EQ(clock.screens.size(), 2u);
  EXPECT_EQ(clock.pausedTotal(), std::chrono::seconds(12));
  EXPECT_EQ(TextAt(clock.screens[0], 19, 12, 44), "Before  you can ACTIVATE a message you  MUST");
  const KivoConfig after = h.ReadWorkingCopy();
  const ConstMessageConfig m = after.message(ConfigKind::kWelcome, 1);
  EXPECT_FALSE(m.sysopActive());
  EXPECT_FALSE(m.userActive());

  // Set up in another case on the drive, the directory counts from the next opening.
  config.main().setup().setTemplateDir("t:\\Templates\\");
  h.WriteWorkingCopy(config);
  h.keys().Down(2).Enter().Enter().Space().Enter().Esc().Esc().Esc();  // Watchdog, Msg 1
  editor::RunNormalModuleWith(context, h.TemplateEditor());
  EXPECT_TRUE(h.ReadWorkingCopy().message(ConfigKind::kWatchdog, 1).sysopActive());
  EXPECT_EQ(clock.screens.size(), 2u);
}

TEST(ModuleTest, HelpTopicsOfThePullDownsAndTheLists) {
  FormHarness h;
  h.WriteWorkingCopy(h.BaseConfig());
  h.keys().F(1).Enter().F(1).Esc().Down(3).Enter().F(1).Esc().Esc();
  EXPECT_EQ(editor::RunNormalModuleWith(h.context, h.TemplateEditor()), editor::MenuExit::kEscape);
  h.keys().F(1).Down(2).Enter().F(1).Esc().Key(keys::kRight);
  EXPECT_EQ(editor::RunMidnightModuleWith(h.context, h.TemplateEditor()), editor::MenuExit::kRight);
  EXPECT_EQ(h.keyboard.remaining(), 0u);
  EXPECT_EQ(h.help.topics, (std::vector<int>{400, 400, 431, 541, 563}));
}

TEST(ModuleTest, EachFormIsWrittenToTheWorkingCopyWhenItEnds) {
  FormHarness h;
  h.WriteWorkingCopy(h.BaseConfig());
  // Two forms of the list: each is in KIVO.$$$ though the pull-down is left with Esc.
  h.keys().Down(4).Enter();
  h.keys().Down(1).Enter().Space().Esc();
  h.keys().Down(1).Enter().Space().Esc();
  h.keys().Esc().Esc();
  editor::RunNormalModuleWith(h.context, h.TemplateEditor());
  const KivoConfig after = h.ReadWorkingCopy();
  EXPECT_TRUE(after.message(ConfigKind::kTimesOn, 2).sysopActive());
  EXPECT_TRUE(after.message(ConfigKind::kTimesOn, 3).sysopActive());
  EXPECT_FALSE(after.message(ConfigKind::kTimesOn, 1).sysopActive());
}

}  // namespace
}  // namespace kivo::test
