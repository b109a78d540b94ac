#include "common/buffered_text_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kivo {
namespace {

using test::TempDir;
using test::WriteFileText;

struct Line {
  std::string text;
  bool found;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << '"' << l.text << "\" " << (l.found ? "found" : "not found");
}

// Every line of the open reader up to and including the first call that finds nothing.
std::vector<Line> LinesOf(BufferedTextReader& reader) {
  std::vector<Line> lines;
  for (int guard = 0; guard < 1000; ++guard) {
    std::string text = reader.ReadLine();
    lines.push_back({text, reader.LineFound()});
    if (!reader.LineFound()) break;
  }
  EXPECT_TRUE(reader.CloseReader());
  return lines;
}

std::vector<Line> ReadAll(const std::string& path) {
  BufferedTextReader reader;
  EXPECT_TRUE(reader.OpenReader(path));
  return LinesOf(reader);
}

class BufferedTextReaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    WriteFileText(dir_ / "T.TPL", content);
    return (dir_ / "T.TPL").string();
  }
  TempDir dir_;
};

TEST_F(BufferedTextReaderTest, TwoLinesWithoutFinalLineEnd) {
  EXPECT_EQ(ReadAll(Write("Hello\r\nWorld")),
            (std::vector<Line>{{"Hello", true}, {"World", true}, {"", false}}));
}

TEST_F(BufferedTextReaderTest, LineEndRules) {
  // A bare line feed is skipped, not a line end; byte 26 is skipped; a 0 byte is a character;
  // an empty line between two CRs is found.
  std::string content = std::string(
                            "a\nb\r\n\r\nc\x1A"
                            "d\r") +
                        std::string("e\0f", 3) + "\r\n\x1A";
  EXPECT_EQ(
      ReadAll(Write(content)),
      (std::vector<Line>{
          {"ab", true}, {"", true}, {"cd", true}, {std::string("e\0f", 3), true}, {"", false}}));
}

TEST_F(BufferedTextReaderTest, LongLineIsSplitAt255) {
  std::string longLine(300, 'x');
  longLine[254] = 'A';
  longLine[255] = 'B';
  auto lines = ReadAll(Write(longLine + "\r\nnext\r\n"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, longLine.substr(0, 255));
  EXPECT_EQ(lines[1].text, longLine.substr(255));
  EXPECT_EQ(lines[2], (Line{"next", true}));
  EXPECT_EQ(lines[3], (Line{"", false}));
}

TEST_F(BufferedTextReaderTest, LinesAcrossBufferRefills) {
  // Lines of 99 characters plus CR LF put line ends on every side of the 2048-byte refills.
  std::string content;
  std::vector<Line> expected;
  for (int i = 0; i < 60; ++i) {
    std::string line = std::to_string(i) + std::string(99 - std::to_string(i).size(), '-');
    content += line + "\r\n";
    expected.push_back({line, true});
  }
  expected.push_back({"", false});
  EXPECT_EQ(ReadAll(Write(content)), expected);
}

TEST_F(BufferedTextReaderTest, EmptyAndMissingFiles) {
  BufferedTextReader reader;
  ASSERT_TRUE(reader.OpenReader(Write("")));
  EXPECT_FALSE(reader.LineFound());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_FALSE(reader.LineFound());
  EXPECT_TRUE(reader.CloseReader());

  EXPECT_FALSE(reader.OpenReader((dir_ / "MISSING.TPL").string()));
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_FALSE(reader.LineFound());
  EXPECT_FALSE(reader.CloseReader());
}

// Bytes held in memory read as the file that holds them does, by every rule above.
TEST_F(BufferedTextReaderTest, BytesInMemoryReadAsTheirFile) {
  std::string refills;
  for (int i = 0; i < 60; ++i) refills += std::to_string(i) + std::string(97, '-') + "\r\n";
  const std::vector<std::string> contents = {
      "",
      "Hello\r\nWorld",
      std::string("a\nb\r\n\r\nc\x1A") + "d\r" + std::string("e\0f", 3) + "\r\n\x1A",
      std::string(300, 'x') + "\r\nnext\r\n",
      refills,
  };
  for (const std::string& content : contents) {
    SCOPED_TRACE(content.substr(0, 20));
    BufferedTextReader reader;
    reader.OpenBytes(std::make_shared<const std::string>(content));
    EXPECT_EQ(LinesOf(reader), ReadAll(Write(content)));
  }
}

}  // namespace
}  // namespace kivo
