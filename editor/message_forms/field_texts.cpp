/*
 * Keeps the status-line texts of the form fields in one fixed table and hands them out by a number
 * that counts from 1. A field carries just that number in its FieldHelp, so its text is found by
 * position alone, and inserting or removing a line in the middle would shift the texts of the
 * fields behind it.
 */
#include "editor/message_forms/field_texts.h"

#include <array>

#include "editor/ui/area_field.h"

namespace kivo::editor {

namespace {

// A text's number is its index here plus one, so new texts belong at the end, with the array size
// raised to match. Too many entries do not compile, but too few leave empty texts at the end.
constexpr std::array<std::string_view, 40> kTexts{
    "Enable/disable message (Space to toggle)",
    "Message template filename (Filename ONLY, no path!)",
    kAreaTypeStatus,
    kAreaStatus,
    "Select the message number (up, down, Enter = Select)",
    "Enter a number - ( 1 to 999 )",
    "The Keyword (up to 60 charecters)",
    "Security level - Minimum=0 Maximum=65535",
    "Set Options - Security levels etc...",
    "Lower Security Level 0 to 65535",
    "Upper Security Level 0 to MAXIMUM of 65535...",
    "Select Local or Echo - (Space to toggle)...",
    "Enter Zone - ie. 2 for Europe, 1 for USA etc...",
    "Enter the NET number ie,for Fido 2:<net>/85...",
    "Enter the NODE number ie, for Fido 2:259/<node>...",
    "The point number ie. 2:259/85.<point>....",
    "The origin line you wish to append to the messages....",
    "Enter to Edit - Escape to return...",
    "Who to post the message to...",
    "How often (in days) to post this message...",
    "Which date in the month to post this message...",
    "Which month of the year to post this message...",
    "Select the day to post this message (left,right, enter)...",
    "Set Flags - (<->,Up,Down,Space to Toggle, <\xD9=Done)...",
    "Set days to Subscription expiry - ( 1 - 999 )...",
    "Space to toggle, Enter to select...",
    "Enter a UNIQUE extract from the Dos shell string....",
    "Setup doors which do NOT allow logoff from within them...",
    "The subject line for the message....",
    "The Minimum age to post a message to...",
    "The Maximum age to post a message to...",
    "Value 0 to 255 OR 'ALL'...",
    "Value 0 to 255 OR 'N/C'(no change)...",
    "Space to toggle - reset upload/download counters - Yes/No",
    "Select Local, Echo, or Netmail - (Space to toggle)...",
    "Activate the co-sysop feature - (Space to toggle)...",
    "Enter the names of up to three co-sysops...",
    "Select File attach - (space to toggle)...",
    "Select who to post the messages from - (space to toggle)..",
    "Enter the full path/filename you wish to attach...",
};

}  // namespace

std::string_view FieldText(int number) {
  // FieldHelp uses 0 for no text, so 0 has to be caught here: less one and cast to size_t it would
  // become a huge index. 41 gets the empty view as well.
  if (number < 1 || number > static_cast<int>(kTexts.size())) return {};
  return kTexts[static_cast<size_t>(number - 1)];
}

}  // namespace kivo::editor
