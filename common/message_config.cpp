/*
 * Locates the indexed fields of a message record and gives a record its creation values. The
 * offset helpers turn a set letter or a number counted from 1 into a byte position, and throw
 * std::out_of_range for an index outside the array.
 */
#include "common/message_config.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/config_index.h"

namespace kivo {

size_t ConstMessageConfig::FlagOffset(size_t first, char set, int flag) {
  if (set < 'A' || set > 'D') {
    throw std::out_of_range(std::string("flag set ") + set + " outside A..D");
  }
  // Each set takes eight bytes, one per flag: set 'C', flag 3 lies at first + 16 + 2.
  return ElementOffset(first + 8 * static_cast<size_t>(set - 'A'), 1, flag, 8);
}

// Entries 1 to 3 start at bytes 551, 587 and 623.
size_t ConstMessageConfig::CoSysopOffset(int n) { return ElementOffset(551, 36, n, 3); }

void MessageConfig::SetCreationValues() {
  // Wipes the whole record, so it must stay ahead of the setters; fields not set below remain
  // zero.
  std::fill(data(), data() + size(), uint8_t{0});
  setLanguageCond(kAllOrNoChange);
  for (char set = 'A'; set <= 'D'; ++set) {
    for (int flag = 1; flag <= 8; ++flag) {
      setCondFlags(set, flag, '-');
      setActionFlags(set, flag, '-');
    }
  }
  setSexCond('B');
  setGroupCond(kAllOrNoChange);
  setGroupAction(kAllOrNoChange);
  setMaxAge(99);
  setSysopMsgType('L');
  setUserMsgType('L');
  setMaxSecLevel(65535);
  setSecLevelAction('X');
}

}  // namespace kivo
