// How much of the message configuration a report prints.
#pragma once

namespace kivo::editor {

// Mode 1 prints every part of every slot in full; mode 2 prints the details of a part only
// when that part is active. The system and externals reports always print everything.
enum class ReportDetail { kAll = 1, kActiveOnly = 2 };

}  // namespace kivo::editor
