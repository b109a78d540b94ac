// OpenArea and CloseArea: from an area identifier to an open area and back.
#include "msgbase/hudson_area.h"
#include "msgbase/jam_area.h"
#include "msgbase/message_area.h"

namespace kivo {

std::unique_ptr<MessageArea> OpenArea(std::string_view areaId, uint16_t* openResult) {
  if (openResult) *openResult = 0;
  if (areaId.empty()) return nullptr;
  std::unique_ptr<MessageArea> area;
  switch (areaId[0]) {
    case 'H':
    case 'h':
      area = std::make_unique<HudsonArea>();
      break;
    case 'J':
    case 'j':
      area = std::make_unique<JamArea>();
      break;
    default:
      return nullptr;
  }
  area->SetLocation(areaId.substr(1, 128));
  ResultCode result = area->OpenBase();
  if (openResult) *openResult = result.code();
  if (!result.ok()) {
    area->Release();
    return nullptr;
  }
  return area;
}

bool CloseArea(std::unique_ptr<MessageArea> area) {
  if (!area) return false;
  ResultCode result = area->CloseBase();
  area->Release();
  return result.ok();
}

}  // namespace kivo
