// The four numbers of a FidoNet address (zone, net, node, point) as the EchoMail and NetMail
// dialogs show and edit them: one label a row from `firstRow`, the values 12 columns right of
// the labels. Zone and point take 3 digits, net and node 5; a net or node above 32767 does not
// fit the 16-bit field and is refused ("LOWER" blinks in the field until a key is pressed).
#pragma once

#include "common/fido_address.h"
#include "editor/message_forms/field_editors.h"

namespace kivo::editor {

struct AddressBlock {
  int labelColumn = 5;
  int firstRow = 3;
  int helpTopic = 0;
  bool hints = false;  // the "ie. zone:<NET>/node" hints at column 30
};

void DrawAddressLabels(EditorContext& context, const AddressBlock& block);
void DrawAddress(EditorContext& context, const AddressBlock& block, const FidoAddress& address);
// Edits zone, net, node and point in turn, storing each accepted number as it is left; stops
// at a field left with Esc (flow.escaped).
void EditAddress(EditorContext& context, const AddressBlock& block, FidoAddress& address,
                 FieldFlow& flow);

}  // namespace kivo::editor
