// The part of RemoteAccess's CONFIG.RA that the engine relies on: the first 6331 bytes of the
// file, read as one block. Only the fields below are interpreted.
#pragma once

#include <cstdint>
#include <string>

#include "common/record_view.h"

namespace kivo {

class ConfigRaView : public RecordView {
 public:
  static constexpr size_t kSize = 6331;
  using RecordView::RecordView;

  // RemoteAccess stores these directories and the log name as strings of up to 60 characters.
  static constexpr size_t kPathCapacity = 60;

  std::string fileAttachPath() const { return Str(873, kPathCapacity); }
  void setFileAttachPath(const std::string& v) { SetStr(873, kPathCapacity, v); }
  // The message base directory; USERS.BBS lies here too.
  std::string msgBasePath() const { return Str(995, kPathCapacity); }
  void setMsgBasePath(const std::string& v) { SetStr(995, kPathCapacity, v); }
  // The full name of RemoteAccess's log; may contain "*N" for the node number.
  std::string logFileName() const { return Str(1410, kPathCapacity); }
  void setLogFileName(const std::string& v) { SetStr(1410, kPathCapacity, v); }
  uint16_t passwordAttempts() const { return U16(1483); }
  void setPasswordAttempts(uint16_t v) { SetU16(1483, v); }
  // 0 or 1: decides the length of the prefix RemoteAccess puts before each log line.
  uint8_t logStyle() const { return U8(1547); }
  void setLogStyle(uint8_t v) { SetU8(1547, v); }
  // Credits given to new users, restored when a subscription reset clears the counters.
  uint8_t newUserUploadCredit() const { return U8(3660); }
  void setNewUserUploadCredit(uint8_t v) { SetU8(3660, v); }
  uint16_t newUserUploadCreditK() const { return U16(3661); }
  void setNewUserUploadCreditK(uint16_t v) { SetU16(3661, v); }
};

using ConfigRa = OwnedRecord<ConfigRaView>;

}  // namespace kivo
