/*
 * Runs a form with two alike halves, sysop above and user below, each with an area type and an
 * area. Run opens the window, draws what stays fixed and then walks through four edit steps in a
 * circle. Each step reads its area from setup_, lets the shared area editors change a local copy
 * and stores that copy before it looks at Esc. Both halves use the same code and differ only in
 * their Side record.
 */
#include "editor/system_forms/default_message_form.h"

#include <string>

#include "editor/ui/area_field.h"
#include "editor/ui/form_colours.h"
#include "editor/ui/line_field.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kCorners{3, 3, 77, 21};
constexpr int kSeparatorRow = 9;
constexpr int kNoteColumn = 35;
constexpr int kTypeHelp = 992;
constexpr int kAreaHelp = 1068;

constexpr char kDoubleBar = static_cast<char>(0xCD);   // ═
constexpr char kLeftJoint = static_cast<char>(0xCC);   // ╠
constexpr char kRightJoint = static_cast<char>(0xB9);  // ╣

// One side of the form: its heading, the type and the area, and the note beside them.
struct Side {
  // Rows count within the window. The user half repeats the sysop half eight rows lower: 2, 4, 7
  // become 10, 12, 15.
  const char* heading;
  int headingRow;
  int typeRow;
  int areaRow;
  const char* note[3];
};

constexpr Side kSysopSide{"Sysop",
                          2,
                          4,
                          7,
                          {"This is the default Sysop message", "area that KIVO will use if no",
                           "other message area is set!!"}};
constexpr Side kUserSide{"User",
                         10,
                         12,
                         15,
                         {"This is the default User message", "area that KIVO will use if no",
                          "other message area is set!!          "}};

class DefaultMessageForm {
 public:
  DefaultMessageForm(EditorContext& context, KivoConfig& config)
      : context_(context), setup_(config.main().setup()) {}

  void Run() {
    // Must come before DrawFixedTexts, which writes into the current window and takes its width
    // for the separator. The window lasts until Run returns.
    ScopedWindow window(context_.windows, FrameLeftOfShadow(kCorners), kSystemFormColours.frame,
                        kSystemFormColours.text);
    DrawFixedTexts();
    // Steps 0 and 1 edit the sysop type and area, 2 and 3 the user type and area; after 3 the
    // count returns to 0.
    for (int step = 0;; step = (step + 1) % 4) {
      const bool sysop = step < 2;
      const Side& side = sysop ? kSysopSide : kUserSide;
      DrawHeadings(sysop);
      // Read afresh in each step, so the area step starts from what the type step has just stored.
      std::string area = sysop ? setup_.defaultSysopArea() : setup_.defaultUserArea();
      const AreaFieldSpec spec = SpecOf(side);
      // Starts as normal in each step; no form state is carried from one field to the next.
      char formState = kFormNormal;
      const bool typeStep = step % 2 == 0;
      const AreaEditResult result = typeStep ? EditAreaType(context_, area, spec, formState)
                                             : EditArea(context_, area, spec, formState);
      // Stored before Esc is tested, so whatever the editor left in `area` is kept when the form
      // is left.
      if (sysop) {
        setup_.setDefaultSysopArea(area);
      } else {
        setup_.setDefaultUserArea(area);
      }
      if (result.escaped) break;
    }
  }

 private:
  static AreaFieldSpec SpecOf(const Side& side) {
    // Both halves share their columns; only the rows differ. A refusal appears just below the
    // area, on row 8 or 16, and so stays clear of the separator on row 9.
    return {.typeColumn = 19,
            .typeRow = side.typeRow,
            .areaColumn = 13,
            .areaRow = side.areaRow,
            .refusalColumn = 5,
            .refusalRow = side.areaRow + 1,
            .colours = kSystemFormColours,
            .typeHelpTopic = kTypeHelp,
            .areaHelpTopic = kAreaHelp};
  }

  void DrawFixedTexts() {
    WindowStack& windows = context_.windows;
    windows.WriteAt(15, 1, " Default message configuration ", kSystemFormColours.title);
    const int width = windows.current().width();
    std::string separator(static_cast<size_t>(width), kDoubleBar);
    // The end characters are replaced by joints, so that the double line runs into the frame on
    // both sides.
    separator.front() = kLeftJoint;
    separator.back() = kRightJoint;
    windows.WriteAt(1, kSeparatorRow, separator, kSystemFormColours.frame);
    for (const Side* side : {&kSysopSide, &kUserSide}) {
      windows.WriteAt(6, side->typeRow, " Area Type  [      ] ", kSystemFormColours.text);
      windows.WriteAt(3, side->areaRow, "Msg Area", kSystemFormColours.text);
      // The three note lines start level with the area type and end just above the area row: rows
      // 4 to 6 and 12 to 14.
      for (int line = 0; line < 3; ++line) {
        windows.WriteAt(kNoteColumn, side->typeRow + line, side->note[line],
                        kSystemFormColours.text);
      }
    }
    // Both areas are drawn at the start, so the user area is visible before its step is reached.
    DrawArea(context_, SpecOf(kSysopSide), setup_.defaultSysopArea());
    DrawArea(context_, SpecOf(kUserSide), setup_.defaultUserArea());
  }

  // The heading of the side being edited in red, the other in dark grey.
  void DrawHeadings(bool sysopActive) {
    WindowStack& windows = context_.windows;
    windows.WriteAt(
        3, kSysopSide.headingRow, kSysopSide.heading,
        sysopActive ? kSystemFormColours.headingActive : kSystemFormColours.headingInactive);
    windows.WriteAt(
        3, kUserSide.headingRow, kUserSide.heading,
        sysopActive ? kSystemFormColours.headingInactive : kSystemFormColours.headingActive);
  }

  EditorContext& context_;
  SystemSetup setup_;
};

}  // namespace

void RunDefaultMessageForm(EditorContext& context, KivoConfig& config) {
  DefaultMessageForm(context, config).Run();
}

}  // namespace kivo::editor
