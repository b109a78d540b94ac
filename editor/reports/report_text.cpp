/*
 * Every piece of a report, boxes included, ends in Line, which appends to the one growing string
 * bytes_ and closes the line. The box methods first build the inside of the box, with its shading
 * or blanks, then draw a frame whose width comes from the size of that text. Sizes are counted in
 * bytes, which works because a code page 437 character is one byte wide.
 */
#include "editor/reports/report_text.h"

#include <algorithm>

namespace kivo::editor {

namespace {

// Code page 437 characters of the boxes.
constexpr char kShade = '\xB0';
constexpr char kRuleLeft = '\xC7';   // ╟
constexpr char kRuleRight = '\xB6';  // ╢
constexpr char kRule = '\xC4';       // ─

struct FrameChars {
  char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

constexpr FrameChars kDouble{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};
constexpr FrameChars kSingle{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};

// Adds eight columns to the title: three shades and a blank on each side.
std::string Shaded(std::string_view title) {
  const std::string shade(3, kShade);
  return shade + " " + std::string(title) + " " + shade;
}

std::string Padded(std::string_view text) { return " " + std::string(text) + " "; }

// An odd blank left over goes to the right: 4 characters in a width of 9 get 2 blanks before and 3
// after. A text as wide as `width` or wider comes back whole.
std::string Centred(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  const size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(width - text.size() - left, ' ');
}

void Box(ReportText& text, const FrameChars& frame, std::string_view inside) {
  const std::string rule(inside.size(), frame.horizontal);
  text.Line(frame.topLeft + rule + frame.topRight);
  text.Line(frame.vertical + std::string(inside) + frame.vertical);
  text.Line(frame.bottomLeft + rule + frame.bottomRight);
}

}  // namespace

void ReportText::Line(std::string_view text) {
  bytes_ += text;
  bytes_ += "\r\n";
}

void ReportText::Field(std::string_view label, std::string_view value) {
  // No line end here: Line adds the value and then ends the line.
  bytes_ += label;
  Line(value);
}

void ReportText::Blank(int count) {
  for (int i = 0; i < count; ++i) Line();
}

void ReportText::NumberedLine(std::string_view label, int number, std::string_view text) {
  Line(std::string(label) + " " + std::to_string(number) + " \xF9\xF9> " + std::string(text));
}

void ReportText::TitleBox(std::string_view title) { Box(*this, kDouble, Shaded(title)); }

void ReportText::ProgramTitleBox(std::string_view programName, std::string_view title) {
  const std::string shaded = Shaded(title);
  // The 2 keeps a blank on each side of the program name when it is the wider text: a name of 20
  // beside a title of 10 (18 shaded) gives a width of 22.
  const size_t width = std::max(shaded.size(), programName.size() + 2);
  const std::string rule(width, kDouble.horizontal);
  Line(kDouble.topLeft + rule + kDouble.topRight);
  Line(kDouble.vertical + Centred(programName, width) + kDouble.vertical);
  Line(kRuleLeft + std::string(width, kRule) + kRuleRight);
  Line(kDouble.vertical + Centred(shaded, width) + kDouble.vertical);
  Line(kDouble.bottomLeft + rule + kDouble.bottomRight);
}

void ReportText::GroupBox(std::string_view text) { Box(*this, kDouble, Padded(text)); }

void ReportText::HeaderBox(std::string_view text) { Box(*this, kSingle, Padded(text)); }

}  // namespace kivo::editor
