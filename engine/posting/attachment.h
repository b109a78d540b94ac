// File attach of a local user message: the file the subject names is copied into a new
// directory of RemoteAccess's file-attach directory, and the subject becomes that directory.
#pragma once

#include <string>
#include <string_view>

#include "common/state_record.h"
#include "engine/posting/pending_message.h"
#include "engine/status_box.h"

namespace kivo {

// Copies `sourceName` into a new directory named fileAttachPath + the serial (eight upper-case
// hexadecimal digits) + "." + the node text, and sets message.msgAttach and `subject` (the
// directory path, at most 100 characters). Without a fileAttachPath the message goes without
// attach, with the subject "File Attach path NOT defined!". A copy that fails (the directory
// cannot be made, the source cannot be opened, the target cannot be created, a block fails)
// clears msgAttach and removes the partial copy; the message is still posted. The outcome is
// logged and shown as the status box's result; a failure names the file (the directory that
// could not be made) and the reason behind its text.
void CopyAttachment(std::string_view sourceName, std::string& subject, PendingMessage& message,
                    const StateRecord& state, std::string_view nodeText, EngineScreen& screen);

}  // namespace kivo
