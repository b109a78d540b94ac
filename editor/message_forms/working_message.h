// The working record of a message form: the form edits a copy of its slot (or report) and the
// copy goes back when the form ends.
//
// Opening a slot copies its 661 bytes and fills in what the form shows in place of unset
// values: an empty template name becomes the kind's default name, an area that is empty or
// "H000" becomes the default area of its side, and an empty Post to of a scheduled kind becomes
// "All". The user-only form of birthday messages 2..10 leaves the sysop part as it is (all ten
// share the sysop part of message 1).
//
// A report has no slot of its own layout: its fields are edited as the sysop part of a working
// MessageConfig (origin, area, active, template, type, co-sysop feature and names, address) and
// copied back field by field; only fields whose value changed are written, so the other bytes
// of the report stay as they were. A weekly day of the week outside 1..7 is shown as Monday and
// stored as 1.
#pragma once

#include "common/kivo_config.h"
#include "common/message_config.h"
#include "common/record_view.h"

namespace kivo::editor {

struct WorkingMessage {
  OwnedRecord<MessageConfig> record;
  int dayOfWeek = 0;  // weekly report only

  MessageConfig& view() { return record.view(); }
  const MessageConfig& view() const { return record.view(); }
};

// Whether slot `slot` of `kind` is edited in the user-only form (birthday messages 2..10).
bool IsUserOnlySlot(ConfigKind kind, int slot);

WorkingMessage OpenMessageSlot(const KivoConfig& config, ConfigKind kind, int slot);
// Copies the working record over the slot.
void CloseMessageSlot(KivoConfig& config, ConfigKind kind, int slot, const WorkingMessage& work);

WorkingMessage OpenReport(const KivoConfig& config, ConfigKind kind);
void CloseReport(KivoConfig& config, ConfigKind kind, const WorkingMessage& work);

}  // namespace kivo::editor
