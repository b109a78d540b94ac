// The pending message: the values collected for the one message being composed. The posting
// routines fill it, the template body may change its sender, addressee, subject and private
// flag (header metastrings), and PostMessage hands it to the message base.
//
// Every sysop report and user message starts from SetMessageDefaults; nothing of one message
// survives into the next, so an attach flag or a netmail address never carries over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fido_address.h"

namespace kivo {

struct PendingMessage {
  static constexpr size_t kNameCapacity = 50;
  static constexpr size_t kSubjectCapacity = 100;
  static constexpr size_t kOriginCapacity = 60;
  static constexpr size_t kAddressTextCapacity = 255;
  static constexpr size_t kAreaIdCapacity = 128;
  static constexpr size_t kPathCapacity = 255;
  static constexpr size_t kTitleCapacity = 255;
  static constexpr size_t kSysopTitleCapacity = 100;

  std::string msgFrom;     // sender name
  std::string msgTo;       // addressee name
  std::string msgSubject;  // subject
  bool msgPrivate = true;
  MailKind msgMailType = MailKind::kLocal;
  // Queued for export (echomail and netmail); carries the MSGID and PID lines and the origin line.
  bool msgExport = false;
  bool msgAttach = false;
  std::string msgOriginText;   // origin line text
  std::string msgAddressText;  // own address as text, "zone:net/node[.point]"
  FidoAddress msgOrigAddr;
  FidoAddress msgDestAddr;
  std::string areaId;        // "H" + board digits + directory, or "J" + JAM base path
  std::string templatePath;  // template file
  std::string msgTitle;      // title of the log lines; the subject of a sysop report
  bool msgSaved = false;     // the last message was written
  uint16_t saveCode = 0;     // the base's answer to the last save (0 also when none was made)

  void SetFrom(std::string_view v) { msgFrom = Cut(v, kNameCapacity); }
  void SetTo(std::string_view v) { msgTo = Cut(v, kNameCapacity); }
  void SetSubject(std::string_view v) { msgSubject = Cut(v, kSubjectCapacity); }

  static std::string Cut(std::string_view v, size_t capacity) {
    return std::string(v.substr(0, capacity));
  }
};

// The values every message starts from: subject "Auto Message", local, not exported, private,
// no attach, sender "KIVO", both addresses all zero.
inline void SetMessageDefaults(PendingMessage& m) {
  m.SetSubject("Auto Message");
  m.msgMailType = MailKind::kLocal;
  m.msgExport = false;
  m.msgPrivate = true;
  m.msgAttach = false;
  m.SetFrom("KIVO");
  m.msgOrigAddr = FidoAddress{};
  m.msgDestAddr = FidoAddress{};
}

// Echomail: exported, public, no attach.
inline void SetEchoMode(PendingMessage& m) {
  m.msgMailType = MailKind::kEchomail;
  m.msgExport = true;
  m.msgPrivate = false;
  m.msgAttach = false;
}

// Netmail: exported, private, no attach. The origin text gives the origin address (missing
// parts 0), the destination text the destination address (missing parts from the origin).
inline void SetNetmailMode(PendingMessage& m, std::string_view originText,
                           std::string_view destText) {
  m.msgMailType = MailKind::kNetmail;
  m.msgExport = true;
  m.msgPrivate = true;
  m.msgAttach = false;
  m.msgOrigAddr = ParseFidoAddress(originText, FidoAddress{}).address;
  m.msgDestAddr = ParseFidoAddress(destText, m.msgOrigAddr).address;
}

}  // namespace kivo
