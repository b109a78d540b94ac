// One part of a message slot, the sysop message or the user message, seen through the same
// names: the forms edit both parts with the same field editors. A view: it writes through to
// the record it was made over.
#pragma once

#include <string>
#include <string_view>

#include "common/fido_address.h"
#include "common/message_config.h"

namespace kivo::editor {

class MessagePart {
 public:
  MessagePart(MessageConfig record, MessageSide side) : record_(record), side_(side) {}

  MessageSide side() const { return side_; }
  bool isSysop() const { return side_ == MessageSide::kSysop; }

  bool active() const { return isSysop() ? record_.sysopActive() : record_.userActive(); }
  void setActive(bool on) { isSysop() ? record_.setSysopActive(on) : record_.setUserActive(on); }
  std::string area() const { return isSysop() ? record_.sysopArea() : record_.userArea(); }
  void setArea(std::string_view area) {
    isSysop() ? record_.setSysopArea(area) : record_.setUserArea(area);
  }
  // 'L' local, 'E' echomail, 'N' netmail (user part of the scheduled kinds only).
  char msgType() const { return isSysop() ? record_.sysopMsgType() : record_.userMsgType(); }
  void setMsgType(char type) {
    isSysop() ? record_.setSysopMsgType(type) : record_.setUserMsgType(type);
  }
  std::string templateName() const {
    return isSysop() ? record_.sysopTemplate() : record_.userTemplate();
  }
  void setTemplateName(std::string_view name) {
    isSysop() ? record_.setSysopTemplate(name) : record_.setUserTemplate(name);
  }
  // The origin line and address of an echomail (or netmail) message of this part.
  std::string origin() const { return isSysop() ? record_.sysopOrigin() : record_.userOrigin(); }
  void setOrigin(std::string_view origin) {
    isSysop() ? record_.setSysopOrigin(origin) : record_.setUserOrigin(origin);
  }
  FidoAddress originAddress() const { return record_.originAddress(side_); }
  void setOriginAddress(const FidoAddress& address) { record_.setOriginAddress(side_, address); }

 private:
  MessageConfig record_;
  MessageSide side_;
};

}  // namespace kivo::editor
