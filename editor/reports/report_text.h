// ReportText: the text of a configuration report as it is built, line by line, in code page
// 437 with CR LF line ends (the form the DOS side of an installation prints).
//
// Besides plain lines it draws the report's boxes, each sized to its text:
//
//   TitleBox         ╔═══...═╗     the title of a report section, between shading
//                    ║░░░ text ░░░║
//                    ╚═══...═╝
//   ProgramTitleBox  the five-line box that opens the global report: the program's name,
//                    a rule, and the report's name between shading
//   GroupBox         ╔═...═╗ ║ text ║ ╚═...═╝   a group of messages or programs
//   HeaderBox        ┌─...─┐ │ text │ └─...─┘   a slot header, or a heading inside a slot
//
// Texts given to it are code page 437 bytes already (the configuration stores them so).
#pragma once

#include <string>
#include <string_view>

namespace kivo::editor {

class ReportText {
 public:
  // One line; the line end is added.
  void Line(std::string_view text = {});
  // `label` followed by `value` on one line ("Template name         : " "SYSWE1.MSG").
  void Field(std::string_view label, std::string_view value);
  void Blank(int count = 1);
  // An entry of a numbered list (co-sysops, door strings): `label`, a blank, the number, a
  // blank, two bullets, '>', a blank and `text` ("Co-Sysop Number 1 ∙∙> Jane Doe").
  void NumberedLine(std::string_view label, int number, std::string_view text);

  void TitleBox(std::string_view title);
  void ProgramTitleBox(std::string_view programName, std::string_view title);
  void GroupBox(std::string_view text);
  void HeaderBox(std::string_view text);

  // The text so far: code page 437 bytes, every line ended by CR LF.
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace kivo::editor
