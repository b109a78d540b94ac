// The message templates of a run, read for every message that uses one.
//
// A template is read whole from its file and split into its lines, which are kept in memory,
// so that the next message with the same template takes them from memory instead: while the
// file at its name is the one that was read, with the stamp it had when it was read (its
// identity, size and time stamps, platform/file_stamp.h), and that stamp was settled then, so
// that no later change of the file can leave it as it was. Any other template, and one that has
// changed since, is read from its file again. A message gets what the file holds when the
// message is written, either way.
//
// The file is read as BufferedTextReader reads one, in blocks of its buffer's size, and split
// by the reader's line rules; a read that fails ends the text there (as it ends the reader's),
// and a text read so is not kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result_code.h"

namespace kivo {

// A template's lines as BufferedTextReader reads them from its file.
using TemplateLines = std::vector<std::string>;

// The lines of the template at `dosPath`, or null when the file cannot be opened (`opened`
// then receives the open's code; 0 otherwise). `closed` receives what closing the file answered
// when the template was read from its file, and 0 when it came from memory.
std::shared_ptr<const TemplateLines> OpenTemplate(std::string_view dosPath, ResultCode& opened,
                                                  ResultCode& closed);

}  // namespace kivo
