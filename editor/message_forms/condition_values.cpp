/*
 * Translates between stored condition values and what the dialog shows or accepts. Numbers from
 * kAllOrNoChange upwards stand for the special text, and unknown stored letters fall back to a
 * valid choice index.
 */
#include "editor/message_forms/condition_values.h"

#include "common/message_config.h"
#include "editor/message_forms/field_editors.h"

namespace kivo::editor {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

uint16_t ParseGroupEntry(std::string_view entry) {
  if (entry.empty() || !IsDigit(entry.front())) return kAllOrNoChange;
  long value = 0;
  for (const char c : entry) {
    // "12A" gives 0 and not 12: one bad character discards the digits already read.
    if (!IsDigit(c)) return 0;
    value = value * 10 + (c - '0');
  }
  // "300" is capped to kAllOrNoChange, while "007" gives 7.
  return value >= kAllOrNoChange ? kAllOrNoChange : static_cast<uint16_t>(value);
}

std::string GroupFieldText(uint16_t value, std::string_view allText) {
  if (value >= kAllOrNoChange) return std::string(allText);
  return FormatNumber(value, 3, NumberStyle::kRightAligned);
}

std::string GroupEntryText(uint16_t value, std::string_view allText) {
  if (value >= kAllOrNoChange) return std::string(allText);
  // Unpadded on purpose: ParseGroupEntry takes a leading blank as a non-digit and would turn "  7"
  // into kAllOrNoChange.
  return std::to_string(value);
}

int SecLevelChoiceIndex(char letter) {
  for (size_t i = 0; i < kSecLevelChoices.size(); ++i) {
    if (kSecLevelChoices[i].letter == letter) return static_cast<int>(i);
  }
  return 0;
}

int SexChoiceIndex(char letter) {
  for (size_t i = 0; i < kSexLetters.size(); ++i) {
    if (kSexLetters[i] == letter) return static_cast<int>(i);
  }
  // Index 2 is 'B' in kSexLetters, so reordering that array means changing this number.
  return 2;
}

}  // namespace kivo::editor
