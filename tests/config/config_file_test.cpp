// KIVO.CFG on disk: the created file, load and save round trips, short and missing files, and
// saves that fail or race with a reader.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/kivo_config.h"
#include "platform/file_faults.h"
#include "platform/runtime_error.h"
#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Block 1 takes bytes 0 to 47287, block 2 the next 33561 bytes and block 3 the last 2040. The
// numbers are written out here rather than taken from the configuration classes, so that a shift
// in the layout makes these tests fail.
constexpr size_t kBlock2 = 47288;
constexpr size_t kBlock3 = 80849;
constexpr size_t kFileSize = 82889;

// The created file, written out from the layout's offsets alone.
std::vector<uint8_t> ExpectedCreationImage() {
  std::vector<uint8_t> image(kFileSize, 0);
  // Stores a length byte followed by the text. The capacity is not checked, and the rest of the
  // field keeps the zeros of the image.
  auto str = [&](size_t at, std::string_view text) {
    image[at] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), image.begin() + static_cast<long>(at) + 1);
  };
  // Stores a 16-bit value low byte first: 256 becomes the bytes 0 and 1.
  auto word = [&](size_t at, uint16_t v) {
    image[at] = static_cast<uint8_t>(v);
    image[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  str(0, "Enter your BBS name");
  str(51, "Your name");
  str(102, "H000");
  str(163, "H000");
  // The starts of the twelve groups of ten message slots, seven in block 1 and five in block 2. A
  // slot is 661 bytes, so neighbouring groups in a block lie 6610 apart: 407 + 6610 = 7017.
  const size_t groups[] = {
      407,   7017,          13627,          20237,           26847,           33457,
      40067, kBlock2 + 510, kBlock2 + 7120, kBlock2 + 13730, kBlock2 + 20340, kBlock2 + 26950};
  for (size_t first : groups) {
    for (size_t slot = 0; slot < 10; ++slot) {
      const size_t m = first + 661 * slot;
      word(m + 0, 256);
      // These 64 bytes are the condition and action flags: two kinds of four sets, A to D, with
      // eight flags each.
      std::fill(image.begin() + static_cast<long>(m) + 2, image.begin() + static_cast<long>(m) + 66,
                '-');
      image[m + 66] = 'B';
      word(m + 67, 256);
      word(m + 69, 256);
      image[m + 72] = 99;
      image[m + 443] = 'L';
      image[m + 444] = 'L';
      word(m + 501, 65535);
      image[m + 659] = 'X';
    }
  }
  image[kBlock2 + 137] = 'L';        // daily msgType
  image[kBlock2 + 254 + 137] = 'L';  // weekly msgType
  return image;
}

// The seed is fixed, so a failing test meets the same bytes again on the next run.
std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// Sorted, because a directory is listed in no particular order. The tests compare the whole list
// to see that a save left no other file behind.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

KivoConfig Created() {
  KivoConfig config;
  config.SetCreationValues();
  return config;
}

// A created configuration with a few fields changed, so that it differs from Created().
KivoConfig Edited() {
  // The changes reach all three blocks (setup and welcome in the first, weekly in the second,
  // externals in the third), so a load that replaces any one of them shows up against this image.
  KivoConfig config = Created();
  config.main().setup().setSystemName("Edited BBS");
  config.main().welcome(1).setSysopActive(true);
  config.midnight().weekly().setDayOfWeek(5);
  config.externals().monthlyExternals(10).setCommandLine("BACKUP.BAT");
  return config;
}

// Each test gets a directory of its own, and KIVO.CFG is not there until the test writes it. The
// directory must stay declared before the path, which is built from it.
class ConfigFile : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::string path_ = (dir_ / "KIVO.CFG").string();
};

// Compares the saved bytes with the image built by hand, then reads the same file through the
// accessors, so that both the stored positions and the way they are read are checked.
TEST_F(ConfigFile, CreatedFileHoldsTheCreationValuesEverywhere) {
  Created().Save(path_);
  const std::vector<uint8_t> bytes = ReadFileBytes(path_);
  EXPECT_EQ(bytes.size(), kFileSize);
  EXPECT_TRUE(bytes == ExpectedCreationImage());

  KivoConfig loaded;
  ASSERT_TRUE(loaded.Load(path_).ok());
  int slots = 0;
  for (const ConfigKindInfo& kind : ConfigKinds()) {
    if (kind.isReport) {
      ReportConfig r = loaded.report(kind.kind);
      EXPECT_EQ(r.msgType(), 'L');
      EXPECT_FALSE(r.active());
      EXPECT_FALSE(r.coSysopFeature());
      EXPECT_EQ(r.dayOfWeek(), 0);
      continue;
    }
    for (int n = 1; n <= 10; ++n, ++slots) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(n));
      MessageConfig m = loaded.message(kind.kind, n);
      EXPECT_EQ(m.languageCond(), 256);
      EXPECT_EQ(m.groupCond(), 256);
      EXPECT_EQ(m.groupAction(), 256);
      EXPECT_EQ(m.maxSecLevel(), 65535);
      EXPECT_EQ(m.sexCond(), 'B');
      EXPECT_EQ(m.maxAge(), 99);
      EXPECT_EQ(m.sysopMsgType(), 'L');
      EXPECT_EQ(m.userMsgType(), 'L');
      EXPECT_EQ(m.secLevelAction(), 'X');
      for (char set = 'A'; set <= 'D'; ++set) {
        for (int flag = 1; flag <= 8; ++flag) {
          EXPECT_EQ(m.condFlags(set, flag), '-');
          EXPECT_EQ(m.actionFlags(set, flag), '-');
        }
      }
    }
  }
  // Twelve kinds of ten slots. A kind missing from ConfigKinds would merely be skipped by the loop
  // above, and only this count would tell.
  EXPECT_EQ(slots, 120);
  EXPECT_EQ(loaded.main().setup().systemName(), "Enter your BBS name");
  EXPECT_EQ(loaded.main().setup().defaultUserArea(), "H000");
}

TEST_F(ConfigFile, LoadThenSaveKeepsEveryByte) {
  // Arbitrary bytes in every position, also those no accessor interprets.
  const std::vector<uint8_t> random = RandomBytes(kFileSize, 4711);
  // The random image holds values no program would store, so a load or save that corrected or
  // normalised a field would show. The created image covers the ordinary case.
  for (const std::vector<uint8_t>& original : {random, ExpectedCreationImage()}) {
    WriteFileBytes(path_, original);
    KivoConfig config;
    ASSERT_TRUE(config.Load(path_).ok());
    EXPECT_TRUE(config.Image() == original);
    config.Save(path_);
    EXPECT_TRUE(ReadFileBytes(path_) == original);
    EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"KIVO.CFG"});
  }
}

TEST_F(ConfigFile, BytesBehindTheThirdBlockAreIgnored) {
  std::vector<uint8_t> longer = RandomBytes(kFileSize + 100, 99);
  WriteFileBytes(path_, longer);
  KivoConfig config;
  ASSERT_TRUE(config.Load(path_).ok());
  // Only the first 82889 bytes belong to the configuration. Saving writes just those, so the
  // surplus is gone from the file afterwards.
  longer.resize(kFileSize);
  EXPECT_TRUE(config.Image() == longer);
  config.Save(path_);
  EXPECT_EQ(ReadFileBytes(path_).size(), kFileSize);
}

TEST_F(ConfigFile, StringLengthAboveCapacityReadsClampedAndIsCarried) {
  std::vector<uint8_t> image = ExpectedCreationImage();
  image[0] = 255;              // systemName, capacity 50
  image[26847 + 462] = 13;     // welcome 1 userTemplate, capacity 12
  image[kBlock2 + 402] = 200;  // weekly coSysops 1, capacity 35
  image[kBlock3 + 1] = 61;     // regular external 1 commandLine, capacity 60
  // Twelve characters fill the template field to its capacity, so the length of 13 set above reads
  // as exactly these twelve.
  std::fill(image.begin() + 26847 + 463, image.begin() + 26847 + 475, 'U');
  WriteFileBytes(path_, image);

  KivoConfig config;
  ASSERT_TRUE(config.Load(path_).ok());
  // The 19 characters of the created name are followed by 31 of the field's zero bytes, which a
  // length of 255 makes part of the string.
  EXPECT_EQ(config.main().setup().systemName().size(), 50u);
  EXPECT_EQ(config.main().setup().systemName().substr(0, 19), "Enter your BBS name");
  EXPECT_EQ(config.main().welcome(1).userTemplate(), std::string(12, 'U'));
  EXPECT_EQ(config.midnight().weekly().coSysops(1).size(), 35u);
  EXPECT_EQ(config.externals().regularExternals(1).commandLine().size(), 60u);
  config.Save(path_);
  // Clamping happens on reading only: the excessive length bytes must come back from the save
  // unchanged.
  EXPECT_TRUE(ReadFileBytes(path_) == image);
}

// The cut at kBlock2 + 33560 is one byte before the end of block 2, and the one at kBlock3 leaves
// blocks 1 and 2 whole with nothing of block 3. Loading all three blocks must fail at every
// length, while LoadMainAndMidnight fails only below kBlock3.
TEST_F(ConfigFile, ShortFileThrowsReadPastEndAndKeepsTheBlocks) {
  const std::vector<uint8_t> full = RandomBytes(kFileSize, 7);
  const KivoConfig before = Edited();
  // Cut in block 1, at the end of block 1, in block 2, at the end of block 2, in block 3.
  for (size_t length : {size_t{0}, size_t{1}, kBlock2 - 1, kBlock2, kBlock2 + 33560, kBlock3,
                        kBlock3 + 1000, kFileSize - 1}) {
    SCOPED_TRACE(length);
    WriteFileBytes(path_,
                   std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(length)));
    KivoConfig config = before;
    try {
      (void)config.Load(path_);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), runtime::kReadPastEnd);
    }
    // Blocks that were read in full before the file ended must not show either: a load that fails
    // changes nothing.
    EXPECT_TRUE(config.Image() == before.Image());

    config = before;
    if (length < kBlock3) {
      try {
        (void)config.LoadMainAndMidnight(path_);
        ADD_FAILURE() << "no error";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), runtime::kReadPastEnd);
      }
      EXPECT_TRUE(config.Image() == before.Image());
    } else {
      // Blocks 1 and 2 are all there: they load, block 3 stays as it was.
      ASSERT_TRUE(config.LoadMainAndMidnight(path_).ok());
      // The first 80849 bytes come from the file and the last 2040 from the configuration as it
      // was before the load.
      std::vector<uint8_t> expected(full.begin(), full.begin() + static_cast<long>(kBlock3));
      const std::vector<uint8_t> kept = before.Image();
      expected.insert(expected.end(), kept.begin() + static_cast<long>(kBlock3), kept.end());
      EXPECT_TRUE(config.Image() == expected);
    }
  }
}

// A file that cannot be opened is answered with a DOS error code, 2 for a missing file and 3 for a
// missing directory, whereas a file that is too short throws.
TEST_F(ConfigFile, MissingFileAnswersItsDosError) {
  const KivoConfig before = Edited();
  KivoConfig config = before;
  EXPECT_EQ(config.Load(path_), 2);
  EXPECT_EQ(config.LoadMainAndMidnight(path_), 2);
  EXPECT_EQ(config.Load((dir_ / "NODIR" / "KIVO.CFG").string()), 3);
  EXPECT_TRUE(config.Image() == before.Image());
}

TEST_F(ConfigFile, DefaultNameIsFoundInTheCurrentDirectoryInAnyCase) {
  // The file on disk has a lower-case name, and Load and Save are called without a path, so both
  // must find it through the default name.
  WriteFileBytes(dir_ / "kivo.cfg", ExpectedCreationImage());
  test::ScopedCwd cwd(dir_.path());
  KivoConfig config;
  ASSERT_TRUE(config.Load().ok());
  config.main().setup().setSysopName("Sysop");
  config.Save();
  // The save replaced the file that was there rather than adding a second one.
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"kivo.cfg"});
  KivoConfig again;
  ASSERT_TRUE(again.Load().ok());
  EXPECT_EQ(again.main().setup().sysopName(), "Sysop");
}

TEST_F(ConfigFile, SaveThatCannotOpenAnswersTheDosErrorAndLeavesNoTrace) {
  // Save reports failure by throwing, unlike Load, but the numbers are the same DOS errors: 3 for
  // a path not found and, further down, 5 for access denied.
  try {
    Created().Save((dir_ / "NODIR" / "KIVO.CFG").string());
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 3);
  }
  // A directory where KIVO.CFG should be cannot be written as a file.
  fs::create_directory(path_);
  try {
    Created().Save(path_);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 5);
  }
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"KIVO.CFG"});
}

// Every step of a save fails in turn, with an input/output error and with a full disk: the
// save either succeeds or throws, and KIVO.CFG is then the new file or the old one byte for
// byte, with no temporary file left beside it.
TEST_F(ConfigFile, SaveFailingAtAnyStepLeavesTheOldFile) {
  const std::vector<uint8_t> oldImage = ExpectedCreationImage();
  const KivoConfig edited = Edited();
  const std::vector<uint8_t> newImage = edited.Image();
  for (int err : {EIO, ENOSPC}) {
    bool sawFailure = false;
    // Run n makes the n-th file operation of the save fail. The loop ends at the first n beyond
    // the last operation, where the fault does not fire and the save must succeed.
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE("errno " + std::to_string(err) + ", operation " + std::to_string(n));
      // Stops the test if the fault goes on firing for every n, which would otherwise loop for
      // ever.
      ASSERT_LT(n, 1000u);
      WriteFileBytes(path_, oldImage);
      bool threw = false;
      uint64_t fired = 0;
      {
        // The fault is confined to this block so that reading the file back and listing the
        // directory below run without it. The count of fired faults is taken while it is still in
        // place.
        ScopedFileFault fault(FileOp::kAny, n, err);
        try {
          edited.Save(path_);
        } catch (const RuntimeError&) {
          threw = true;
        }
        fired = FileFaultsFired();
      }
      // A fault that fired need not make the save fail, so the expected content follows from
      // whether Save threw, not from the count.
      EXPECT_TRUE(ReadFileBytes(path_) == (threw ? oldImage : newImage));
      EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"KIVO.CFG"});
      sawFailure = sawFailure || threw;
      if (fired == 0) {
        EXPECT_FALSE(threw);
        break;
      }
    }
    // If faults never fired, the loop would end at n = 1 with every check passed; this makes sure
    // that at least one save really failed.
    EXPECT_TRUE(sawFailure);
  }
}

// A commit or a close of the new file that fails makes the save fail: the data may not be on
// disk, so it must not become KIVO.CFG.
TEST_F(ConfigFile, FailedCommitOrCloseKeepsTheOldFile) {
  const std::vector<uint8_t> oldImage = ExpectedCreationImage();
  // WriteWholeFile commits and closes the temporary file before it calls ReplaceFile, so at either
  // failure the target has not been touched yet.
  for (FileOp op : {FileOp::kSync, FileOp::kClose}) {
    WriteFileBytes(path_, oldImage);
    ScopedFileFault fault(op, 1, EIO);
    try {
      Edited().Save(path_);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), runtime::kDiskWrite);
    }
    EXPECT_TRUE(ReadFileBytes(path_) == oldImage);
    EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"KIVO.CFG"});
  }
}

// A real full disk: a file-size limit in a child process makes the write of the new file fail.
TEST_F(ConfigFile, SaveOnAFullDiskThrowsWriteErrorAndLeavesTheOldFile) {
  const std::vector<uint8_t> oldImage = ExpectedCreationImage();
  WriteFileBytes(path_, oldImage);
  // Built before the fork, so that the child has nothing to do but save.
  const KivoConfig edited = Edited();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that Save can report.
    signal(SIGXFSZ, SIG_IGN);
    // 40000 bytes is less than half of the 82889 to be written, so the limit is met while the data
    // is being written. It is set in the child only and leaves the test process as it was.
    rlimit limit{40000, 40000};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      edited.Save(path_);
      // The child must leave through _exit, which runs no destructors or exit handlers, or it
      // would carry on as a second copy of the test program. Its exit code tells the parent what
      // happened.
      _exit(1);
    } catch (const RuntimeError& e) {
      _exit(e.number() == runtime::kDiskWrite ? 0 : 2);
    } catch (...) {
      _exit(3);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // False if a signal ended the child, in which case there is no exit code to look at.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 saved, 2 another error number, 3 another exception";
  EXPECT_TRUE(ReadFileBytes(path_) == oldImage);
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"KIVO.CFG"});
}

// A reader loading while another process saves again and again always gets one whole file.
TEST_F(ConfigFile, ReaderDuringSavesSeesOnlyWholeFiles) {
  const KivoConfig a = Created();
  const KivoConfig b = Edited();
  a.Save(path_);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      // Old and new content alternate through 300 saves, so a load that mixed two saves would
      // match neither image.
      for (int i = 0; i < 150; ++i) {
        b.Save(path_);
        a.Save(path_);
      }
      _exit(0);
    } catch (...) {
      _exit(1);
    }
  }
  const std::vector<uint8_t> imageA = a.Image();
  const std::vector<uint8_t> imageB = b.Image();
  int loads = 0;
  int bad = 0;
  int status = 0;
  // With WNOHANG the call answers 0 while the child runs, so the parent keeps loading until the
  // saves are over. The call that ends the loop also collects the child and fills in status.
  while (waitpid(child, &status, WNOHANG) == 0) {
    KivoConfig config;
    try {
      if (!config.Load(path_).ok()) {
        // A moment without any KIVO.CFG would be counted here, and a file seen half written would
        // either differ from both images or throw for being too short.
        ++bad;
      } else if (config.Image() != imageA && config.Image() != imageB) {
        ++bad;
      }
    } catch (const RuntimeError&) {
      ++bad;
    }
    ++loads;
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Without a single load, a count of no bad ones would prove nothing.
  EXPECT_GT(loads, 0);
  EXPECT_EQ(bad, 0) << "of " << loads << " loads";
  EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"KIVO.CFG"});
}

}  // namespace
}  // namespace kivo
