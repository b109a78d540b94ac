/*
 * Tests the reader that returns a text file's lines from the last to the first. Most tests write a
 * small log, read it backwards through ReadBackwards and compare the whole list. The reader's
 * error is static and shared by its objects, so the fixture clears it before each test and expects
 * none after it.
 */
#include "common/reverse_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

using test::TempDir;
using test::WriteFileText;

class ReverseLineReaderTest : public ::testing::Test {
 protected:
  // An error left pending would make Open do nothing, so each test starts by discarding it.
  void SetUp() override { (void)ReverseLineReader::TakeError(); }
  // A test that provokes an error must take it itself, or this check fails.
  void TearDown() override { EXPECT_EQ(ReverseLineReader::TakeError(), 0); }

  std::string Write(const std::string& content) {
    WriteFileText(dir_ / "RA.LOG", content);
    return (dir_ / "RA.LOG").string();
  }

  // Every line from the last to the first.
  static std::vector<std::string> ReadBackwards(const std::string& path,
                                                uint16_t bufferSize = 1024) {
    ReverseLineReader reader;
    reader.Open(path, bufferSize);
    std::vector<std::string> lines;
    // The guard ends the loop after 100000 lines, so a reader that never reaches the start gives a
    // wrong list instead of a hang.
    for (int guard = 0; !reader.AtStart() && guard < 100000; ++guard) {
      lines.push_back(reader.ReadLine());
    }
    reader.Close();
    return lines;
  }

  TempDir dir_;
};

TEST_F(ReverseLineReaderTest, ReadsLinesFromTheEnd) {
  // The final line end has an empty line after it, and that one is read first.
  EXPECT_EQ(ReadBackwards(Write("first\r\nsecond\r\nthird\r\n")),
            (std::vector<std::string>{"", "third", "second", "first"}));
}

TEST_F(ReverseLineReaderTest, FinalLineWithoutBreakComesFirstAndWhole) {
  EXPECT_EQ(ReadBackwards(Write("one\r\ntwo\r\nlast line")),
            (std::vector<std::string>{"last line", "two", "one"}));
}

TEST_F(ReverseLineReaderTest, EndOfFileMarksAreIgnored) {
  EXPECT_EQ(ReadBackwards(Write("one\r\ntwo\r\n\x1A\x1A\x1A")),
            (std::vector<std::string>{"", "two", "one"}));
  // With the mark ignored, the text ends in "two" without a line end, so no empty line comes
  // first.
  EXPECT_EQ(ReadBackwards(Write("one\r\ntwo\x1A")), (std::vector<std::string>{"two", "one"}));
}

TEST_F(ReverseLineReaderTest, LongLineKeepsItsLast255Characters) {
  std::string line(600, 'a');
  for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
  auto lines = ReadBackwards(Write("head\r\n" + line + "\r\ntail"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "tail");
  // Of the 600 characters, the first 345 are dropped. The next read goes on with the line before,
  // not with the dropped part.
  EXPECT_EQ(lines[1], line.substr(600 - 255));
  EXPECT_EQ(lines[2], "head");
}

TEST_F(ReverseLineReaderTest, LinesStraddlingBlocksAreWhole) {
  // Lines of varying length put every part of a line end (CR, LF, the text) on block borders,
  // for the requested 1024-byte blocks and for the smallest 128-byte ones.
  std::string content;
  std::vector<std::string> expected{""};
  for (int i = 0; i < 300; ++i) {
    std::string line = "line " + std::to_string(i) + " " + std::string(i % 97, '.');
    content += line + "\r\n";
    // Inserting at position 1 keeps the empty last line in front and puts each newer line before
    // the older ones.
    expected.insert(expected.begin() + 1, line);
  }
  const std::string path = Write(content);
  EXPECT_EQ(ReadBackwards(path, 1024), expected);
  EXPECT_EQ(ReadBackwards(path, 128), expected);
  EXPECT_EQ(ReadBackwards(path, 1), expected);  // raised to 128
}

TEST_F(ReverseLineReaderTest, BareLineFeedsKeepEveryCharacter) {
  EXPECT_EQ(ReadBackwards(Write("abc\ndef\n\nghi")),
            (std::vector<std::string>{"ghi", "", "def", "abc"}));
}

TEST_F(ReverseLineReaderTest, EmptyFileIsAtTheStart) {
  ReverseLineReader reader;
  reader.Open(Write(""));
  EXPECT_TRUE(reader.AtStart());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(ReverseLineReader::PendingError(), 0);
}

TEST_F(ReverseLineReaderTest, MissingFileSetsTheSharedErrorUntilTaken) {
  const std::string good = Write("a\r\nb\r\n");
  ReverseLineReader other;
  // Opened before the error arises, because an Open while one is pending does nothing.
  other.Open(good);
  ASSERT_FALSE(other.AtStart());

  ReverseLineReader missing;
  missing.Open((dir_ / "NOLOG.LOG").string());
  EXPECT_EQ(ReverseLineReader::PendingError(), 2);
  EXPECT_TRUE(missing.AtStart());
  EXPECT_EQ(missing.ReadLine(), "");
  // The error is shared: the other reader stops too, and new readers do nothing.
  EXPECT_TRUE(other.AtStart());
  // This read must not use up a line: after the error is taken, the first read still gives the
  // empty last line and the second gives "b".
  EXPECT_EQ(other.ReadLine(), "");
  ReverseLineReader later;
  later.Open(good);
  EXPECT_TRUE(later.AtStart());

  EXPECT_EQ(ReverseLineReader::TakeError(), 2);
  EXPECT_EQ(ReverseLineReader::PendingError(), 0);
  // Once cleared, an open reader goes on where it was.
  EXPECT_FALSE(other.AtStart());
  EXPECT_EQ(other.ReadLine(), "");
  EXPECT_EQ(other.ReadLine(), "b");
}

}  // namespace
}  // namespace kivo
