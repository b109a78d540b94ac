/*
 * Runs the two address dialogs of a message form directly on the working record. Both fill in
 * missing defaults, draw their fields and wait for Enter, then edit the fields in turn and store
 * each changed value before going on to the next. A local flow carries Esc within a dialog and
 * only the form state is copied back to the caller, so closing a dialog does not end the form.
 */
#include "editor/message_forms/mail_dialogs.h"

#include <string>

#include "common/text_utils.h"
#include "editor/message_forms/address_fields.h"
#include "editor/message_forms/dialog_window.h"
#include "editor/message_forms/field_editors.h"
#include "editor/ui/editor_keys.h"

namespace kivo::editor {

namespace {

constexpr FieldHelp kWaitHelp{18, 0};

// Waits in a mail dialog: answers true for Enter (edit), false for Esc (close).
bool WaitForEdit(EditorContext& context, int topic) {
  // The prompt is written again on each pass, so it is back after F1; a key without a meaning here
  // just leads to another wait.
  for (;;) {
    ShowFieldHelp(context, {kWaitHelp.text, topic});
    const KeyCode key = context.keyboard.ReadKey();
    if (IsEnterKey(key)) return true;
    if (IsEscapeKey(key)) return false;
    if (key == FunctionKey(1)) context.help.Show(topic);
  }
}

// Edits a text and stores it through `store` when it changed.
template <class Store>
void EditStored(EditorContext& context, const TextField& field, std::string current,
                FieldFlow& flow, Store store) {
  // The edit works on a copy, so after Esc, or when the text is unchanged, nothing is written to
  // the record.
  std::string text = current;
  EditText(context, field, text, flow);
  if (!flow.escaped && text != current) store(text);
}

// Both dialogs call this before they test for Esc, so whatever address the editor left behind is
// stored even when Esc ended it.
void StoreAddress(const FidoAddress& before, const FidoAddress& after, auto store) {
  if (!(before == after)) store(after);
}

}  // namespace

void RunEchoMailDialog(EditorContext& context, MessagePart part, FieldFlow& formFlow) {
  namespace topic = help_topic;
  if (part.origin().empty()) part.setOrigin(kDefaultOrigin);
  DialogWindow window(context, {2, 5, 78, 14}, " EchoMail Information ");
  const AddressBlock address{5, 3, topic::kEchoMail, true};
  const TextField origin{12, 8, 60, CharClass::kText, false, {17, topic::kOriginLine}};
  DrawAddressLabels(context, address);
  window.Write(5, 8, "Origin");
  DrawAddress(context, address, part.originAddress());
  DrawText(context, origin, part.origin());
  while (WaitForEdit(context, topic::kEchoMail)) {
    // Starting from the form's state keeps an F3 or F5 typed in an earlier pass.
    FieldFlow flow{formFlow.state, false};
    FidoAddress edited = part.originAddress();
    EditAddress(context, address, edited, flow);
    StoreAddress(part.originAddress(), edited,
                 [&](const FidoAddress& a) { part.setOriginAddress(a); });
    if (!flow.escaped) {
      EditStored(context, origin, part.origin(), flow,
                 [&](const std::string& text) { part.setOrigin(text); });
    }
    // Must come before the break, or a jump typed in the pass that Esc ends would be lost.
    formFlow.state = flow.state;
    if (flow.escaped) break;
  }
}

void RunNetMailDialog(EditorContext& context, MessageConfig& record, FieldFlow& formFlow) {
  namespace topic = help_topic;
  MessagePart user(record, MessageSide::kUser);
  // The whole name is compared: "@all" becomes "@ALL" and is cleared, while "Allan" becomes
  // "ALLAN" and stays.
  const std::string postTo = UpperCase(record.postTo());
  if (postTo == "@ALL" || postTo == "ALL" || postTo == " ") record.setPostTo("");
  if (user.origin().empty()) user.setOrigin(kDefaultOrigin);

  DialogWindow window(context, {2, 5, 78, 17}, " NetMail Information ");
  const AddressBlock from{5, 4, topic::kNetMail, false};
  const AddressBlock to{45, 4, topic::kNetMail, false};
  const TextField postToField{13, 9, 35, CharClass::kText, false, {19, topic::kNetMailPostTo}};
  const TextField origin{13, 11, 60, CharClass::kText, false, {17, topic::kOriginLine}};
  window.Write(5, 3, "Origin Address                          Destination Address");
  DrawAddressLabels(context, from);
  DrawAddressLabels(context, to);
  window.Write(5, 9, "Post To");
  window.Write(5, 11, "Origin");
  DrawAddress(context, from, user.originAddress());
  DrawAddress(context, to, record.destAddress());
  DrawText(context, postToField, record.postTo());
  DrawText(context, origin, user.origin());
  // This dialog waits only once; Esc here leaves the form state alone, but the defaults set above
  // stay in the record.
  if (!WaitForEdit(context, topic::kNetMail)) return;
  FieldFlow flow{formFlow.state, false};
  while (!flow.escaped) {
    FidoAddress edited = user.originAddress();
    EditAddress(context, from, edited, flow);
    StoreAddress(user.originAddress(), edited,
                 [&](const FidoAddress& a) { user.setOriginAddress(a); });
    if (flow.escaped) break;
    // The variable still holds the origin address; without this reload it would be offered, and
    // stored, as the destination.
    edited = record.destAddress();
    EditAddress(context, to, edited, flow);
    StoreAddress(record.destAddress(), edited,
                 [&](const FidoAddress& a) { record.setDestAddress(a); });
    if (flow.escaped) break;
    EditStored(context, postToField, record.postTo(), flow,
               [&](const std::string& text) { record.setPostTo(text); });
    if (flow.escaped) break;
    EditStored(context, origin, user.origin(), flow,
               [&](const std::string& text) { user.setOrigin(text); });
  }
  formFlow.state = flow.state;
}

}  // namespace kivo::editor
