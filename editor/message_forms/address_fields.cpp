/*
 * Draws and edits a four-number address from one table, whose rows pair a label and input limits
 * with a pointer to the matching FidoAddress member. Labels, values and editing walk that table in
 * the same order, so a table index is also the row offset inside the block.
 */
#include "editor/message_forms/address_fields.h"

#include <array>
#include <optional>

#include "editor/ui/form_colours.h"

namespace kivo::editor {

namespace {

struct AddressPart {
  std::string_view label;
  std::string_view hint;
  int width;
  long max;
  int text;
  // Member pointer that lets the loops read and write the right number without a case for each
  // part.
  int16_t FidoAddress::*value;
};

constexpr std::array<AddressPart, 4> kParts{{
    {" Zone .... [   ]   ", "ie. Zone 1, Zone 2 etc..", 3, 999, 13, &FidoAddress::zone},
    {" Net ..... [     ] ", "ie. zone:<NET>/node", 5, 32767, 14, &FidoAddress::net},
    {" Node .... [     ] ", "ie. zone:net/<NODE>", 5, 32767, 15, &FidoAddress::node},
    {" Point ... [   ]   ", "ie. zone:net/node.<POINT>", 3, 999, 16, &FidoAddress::point},
}};

constexpr int kHintColumn = 30;

NumberField FieldOf(const AddressBlock& block, size_t index) {
  const AddressPart& part = kParts[index];
  NumberField field;
  // The bracket is character 11 of every label, so the value starts at offset 12: labelColumn 5
  // puts it in column 17.
  field.column = block.labelColumn + 12;
  field.row = block.firstRow + static_cast<int>(index);
  field.width = part.width;
  field.max = part.max;
  field.help = {part.text, block.helpTopic};
  field.refusal = "LOWER";
  field.refuseInField = true;
  return field;
}

}  // namespace

void DrawAddressLabels(EditorContext& context, const AddressBlock& block) {
  for (size_t i = 0; i < kParts.size(); ++i) {
    const int row = block.firstRow + static_cast<int>(i);
    context.windows.WriteAt(block.labelColumn, row, kParts[i].label, kMessageFormColours.text);
    if (block.hints)
      context.windows.WriteAt(kHintColumn, row, kParts[i].hint, kMessageFormColours.text);
  }
}

void DrawAddress(EditorContext& context, const AddressBlock& block, const FidoAddress& address) {
  for (size_t i = 0; i < kParts.size(); ++i) {
    DrawNumber(context, FieldOf(block, i), address.*(kParts[i].value));
  }
}

void EditAddress(EditorContext& context, const AddressBlock& block, FidoAddress& address,
                 FieldFlow& flow) {
  for (size_t i = 0; i < kParts.size() && !flow.escaped; ++i) {
    // A reference into `address`, so an accepted number is stored at once and stays when Esc ends
    // a later field.
    int16_t& value = address.*(kParts[i].value);
    const std::optional<long> typed = EditNumber(context, FieldOf(block, i), value, flow);
    // Without a result the old number stays. The cast fits because the largest maximum in the
    // table is 32767.
    if (typed) value = static_cast<int16_t>(*typed);
  }
}

}  // namespace kivo::editor
