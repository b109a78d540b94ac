// Helpers of the message base tests: one message posted as the engine builds it, empty JAM
// bases made by code, and byte snapshots of a base's files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/fido_address.h"
#include "msgbase/message_area.h"
#include "platform/result_code.h"
#include "tests/support/test_bbs.h"

namespace kivo::test {

// One message as the posting code builds it.
struct Post {
  MailKind kind = MailKind::kLocal;
  std::vector<std::string> controlLines;  // each begins with character 1
  std::vector<std::string> lines;         // AppendLine each
  std::string rawText;                    // AppendText behind the lines
  std::string subject = "Test subject";
  std::string from = "Kivo Poster";
  std::string to = "All";
  bool isPrivate = false;
  std::string date = "03-05-94";
  std::string time = "13:45:10";
  bool exportPending = false;
  FidoAddress orig{};
  FidoAddress dest{};
  bool fileAttach = false;
};

// The message as the posting code hands it over: control lines, lines, then the raw text.
Message MessageOf(const Post& post);
// SaveMessage of MessageOf(post).
ResultCode PostInto(MessageArea& area, const Post& post);

// OpenArea, PostInto, CloseArea. Answers the save's code; an area that does not open answers
// the open's code, or 0xFFFF when no format matched.
uint16_t PostToArea(const std::string& areaId, const Post& post);

// "H" + three board digits + the directory.
std::string HudsonId(int board, const std::filesystem::path& dir);
// "J" + the base path.
std::string JamId(const std::filesystem::path& base);

// Every regular file of `dir` (not recursive) with its bytes.
std::map<std::string, std::vector<uint8_t>> SnapshotDir(const std::filesystem::path& dir);

// Little-endian reads of test bytes.
uint16_t U16At(const std::vector<uint8_t>& bytes, size_t offset);
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset);
std::string StoredStringAt(const std::vector<uint8_t>& bytes, size_t offset);

}  // namespace kivo::test
