/*
 * Runs the System setup form: five text fields edited one after the other, round and round, until
 * Esc. Before the window opens, an empty CONFIG.RA path is looked up and an empty log file gets
 * its default; after the last field, a failed lookup is cleared again. Each accepted text goes
 * through the rule of its field, which may ask questions, change the value or replace it. The
 * table of fields drives the drawing, the editing and the order.
 */
#include "editor/system_forms/system_setup_form.h"

#include <array>
#include <string>

#include "common/text_utils.h"
#include "editor/system_forms/directory_checks.h"
#include "editor/system_forms/ra_path_lookup.h"
#include "editor/system_forms/setup_paths.h"
#include "editor/ui/form_colours.h"
#include "editor/ui/line_field.h"
#include "editor/ui/status_line.h"

namespace kivo::editor {

namespace {

constexpr WindowRect kCorners{3, 3, 77, 19};
// The label of the field being edited.
constexpr uint8_t kActiveLabel = Attr(colour::kWhite, colour::kBlue);

enum class Field { kSysopName, kSystemName, kTemplateDir, kLogFile, kRaPath };

struct FieldLayout {
  Field field;
  const char* label;
  int labelColumn;
  int labelRow;
  int valueColumn;
  int valueRow;
  CharClass charClass;
  int width;
  const char* status;
  int helpTopic;
};

// The order of the rows is the order of editing. The path fields have their value on the row below
// the label, which leaves room for 60 characters.
constexpr std::array<FieldLayout, 5> kFields{{
    {Field::kSysopName, "Sysop's name", 5, 3, 19, 3, CharClass::kText, 50, "The Sysop's Name...",
     863},
    {Field::kSystemName, "System name", 5, 5, 19, 5, CharClass::kText, 50,
     "The Name of your BBS...", 870},
    {Field::kTemplateDir, "Template directory", 5, 7, 10, 8, CharClass::kPath, 60,
     "Full path to the message template files...", 882},
    {Field::kLogFile, "KIVO logfile/path", 5, 10, 10, 11, CharClass::kPath, 60,
     "Full path and filename of KIVO logfile...", 898},
    {Field::kRaPath, "Path to CONFIG.RA", 5, 13, 10, 14, CharClass::kPath, 60,
     "Full path to Config.RA (Path only, NO filename!).", 911},
}};

class SystemSetupForm {
 public:
  SystemSetupForm(EditorContext& context, KivoConfig& config)
      : context_(context), setup_(config.main().setup()) {}

  void Run() {
    // A lone "\" counts as empty. The lookup can answer a failure text instead of a path; it is
    // then shown in the field like a value, and the end of Run removes it.
    if (setup_.raPath().empty() || setup_.raPath() == "\\") setup_.setRaPath(LookUpRaPath());
    if (setup_.logFile().empty()) setup_.setLogFile(kDefaultLogFile);

    ScopedWindow window(context_.windows, FrameLeftOfShadow(kCorners), kSystemFormColours.frame,
                        kSystemFormColours.text);
    context_.windows.WriteAt(3, 1, " System setup ", kSystemFormColours.title);
    // After the fifth field the step returns to 0, so Esc in a field is the way out.
    for (size_t step = 0;; step = (step + 1) % kFields.size()) {
      // All fields are drawn again, not just the next one, because the check of the previous field
      // may have changed its value, and the highlighted label moves on.
      Draw(kFields[step].field);
      if (!EditField(kFields[step])) break;
    }
    // Must come after the editing loop: until then the text tells the user why no path was found.
    if (IsRaLookupFailure(setup_.raPath())) setup_.setRaPath("");
  }

 private:
  // What the form shows for a field, after the redraw rules.
  std::string Shown(Field field) {
    switch (field) {
      case Field::kSysopName:
        return setup_.sysopName();
      case Field::kSystemName:
        return setup_.systemName();
      case Field::kTemplateDir:
        return setup_.templateDir();
      case Field::kLogFile:
        return setup_.logFile();
      case Field::kRaPath: {
        std::string path = setup_.raPath();
        // A failure text that was accepted in the field has gained a "\", so "Path to RA NOT
        // found!!!\" is shown without it.
        if (path.find("NOT found") != std::string::npos && !path.empty() && path.back() == '\\') {
          path.pop_back();
        }
        return path;
      }
    }
    return {};
  }

  void Draw(Field active) {
    // A directory of just "\" means that none is set, so it is emptied before the values are
    // drawn.
    if (setup_.templateDir() == "\\") setup_.setTemplateDir("");
    WindowStack& windows = context_.windows;
    for (const FieldLayout& layout : kFields) {
      windows.WriteAt(layout.labelColumn, layout.labelRow, layout.label,
                      layout.field == active ? kActiveLabel : kSystemFormColours.text);
      // Padding to the width of the field wipes out the rest of a longer old value.
      windows.WriteAt(layout.valueColumn, layout.valueRow,
                      PadRight(Shown(layout.field), ' ', static_cast<size_t>(layout.width)),
                      kSystemFormColours.value);
    }
  }

  // Edits one field and applies its after-entry rule; false when it was left with Esc.
  bool EditField(const FieldLayout& layout) {
    WindowStack& windows = context_.windows;
    ShowFieldStatus(context_.screen, layout.status);
    const LineFieldSpec spec{layout.charClass,
                             layout.width,
                             windows.ScreenColumn(layout.valueColumn),
                             windows.ScreenRow(layout.valueRow),
                             kSystemFormColours.typing,
                             kSystemFormColours.oldValue,
                             layout.charClass == CharClass::kPath,
                             layout.helpTopic};
    std::string text = Shown(layout.field);
    char formState = kFormNormal;
    // Esc drops the text of this field only; fields accepted earlier keep their new values.
    if (EditLineField(context_, text, spec, formState).escaped) return false;
    switch (layout.field) {
      case Field::kSysopName:
        setup_.setSysopName(text);
        break;
      case Field::kSystemName:
        setup_.setSystemName(text);
        break;
      case Field::kTemplateDir:
        // The check wants a name without separators at its end and answers one, so "C:\RA\TXT\" is
        // stripped, checked and given its "\" back. An emptied field becomes the current
        // directory.
        setup_.setTemplateDir(CheckTemplateDirectory(context_, WithoutTrailingSeparators(text)) +
                              "\\");
        break;
      case Field::kLogFile:
        // Stores the text as typed, or the default name when its directory is missing.
        setup_.setLogFile(CheckLogDirectory(context_, text));
        break;
      case Field::kRaPath: {
        const std::string path = WithoutTrailingSeparators(text);
        // An empty path stays empty instead of becoming "\"; the next Run then looks the path up
        // again.
        setup_.setRaPath(path.empty() ? path : path + "\\");
        break;
      }
    }
    return true;
  }

  EditorContext& context_;
  SystemSetup setup_;
};

}  // namespace

void RunSystemSetupForm(EditorContext& context, KivoConfig& config) {
  SystemSetupForm(context, config).Run();
}

}  // namespace kivo::editor
