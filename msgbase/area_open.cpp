// OpenArea and CloseArea: from an area identifier to an open area and back.
#include "msgbase/hudson_area.h"
#include "msgbase/jam_area.h"
#include "msgbase/message_area.h"

namespace kivo {

namespace {

// The area at `location`, opened; none (the object destroyed) when the open fails.
template <class Area>
std::unique_ptr<MessageArea> Opened(std::unique_ptr<Area> area, std::string_view location,
                                    uint16_t* openResult) {
  area->SetLocation(location);
  const ResultCode result = area->OpenBase();
  if (openResult) *openResult = result.code();
  if (!result.ok()) return nullptr;
  return area;
}

}  // namespace

std::unique_ptr<MessageArea> OpenArea(std::string_view areaId, uint16_t* openResult) {
  if (openResult) *openResult = 0;
  if (areaId.empty()) return nullptr;
  const std::string_view location = areaId.substr(1, 128);
  switch (areaId[0]) {
    case 'H':
    case 'h':
      return Opened(std::make_unique<HudsonArea>(), location, openResult);
    case 'J':
    case 'j':
      return Opened(std::make_unique<JamArea>(), location, openResult);
    default:
      return nullptr;
  }
}

bool CloseArea(std::unique_ptr<MessageArea> area) {
  if (!area) return false;
  return area->CloseBase().ok();
}

}  // namespace kivo
