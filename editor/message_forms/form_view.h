// The drawing of a message form: its window, title, labels and separator, and the values of
// the working record. Drawing reads the record and never changes it.
#pragma once

#include "common/main_block.h"
#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/form_layout.h"
#include "editor/message_forms/working_message.h"
#include "editor/ui/editor_context.h"

namespace kivo::editor {

class FormView {
 public:
  FormView(EditorContext& context, const MessageFormKind& kind, const FormLayout& layout, int slot);

  // Opens the form's window and draws what does not change: title, labels, separator.
  void Open();
  // Closes the window again.
  void Close();
  // Draws every value of the record; the heading of the part being edited is red.
  void DrawValues(const WorkingMessage& work, const MainBlock& main, bool sysopPartActive);

  const PartFields& sysop() const { return sysop_; }
  const PartFields& user() const { return user_; }
  const FormLayout& layout() const { return layout_; }

 private:
  void DrawPartLabels(const PartFields& part, std::string_view heading);
  void DrawPart(const PartFields& part, const MessageConfig& record, bool active,
                std::string_view heading);
  void DrawKindField(const WorkingMessage& work, const MainBlock& main);
  // "User Message" in the user-only form, else the kind's user heading.
  std::string_view UserHeading() const;

  EditorContext& context_;
  const MessageFormKind& kind_;
  FormLayout layout_;
  int slot_;
  PartFields sysop_;
  PartFields user_;
};

}  // namespace kivo::editor
