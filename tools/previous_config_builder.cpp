/*
 * Produces a configuration image in the previous layout from a current configuration, together
 * with the configuration a conversion of it should give. The source is either passed in or filled
 * with numbered values, so that a field landing in the wrong place shows up. It is serialised,
 * optionally given garbage behind its strings, and then cut down by copying ranges that leave out
 * one byte per message slot and the external programs. The expected result comes from the same
 * source and ignores the garbage setting.
 */
#include "tools/previous_config_builder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

namespace kivo {

namespace {

constexpr size_t kSlotSize = MessageConfig::kSize;  // the current slot; the previous one is
                                                    // one byte shorter
constexpr int kMainSlots = 70;
constexpr int kMidnightSlots = 50;

// Offsets in the current image.
constexpr size_t kMainSlotsAt = MainBlock::kTimesOn;
constexpr size_t kMidnightAt = KivoConfig::kMidnightOffset;
constexpr size_t kMidnightSlotsAt = kMidnightAt + MidnightBlock::kRegular;

// The offset is that of the length byte and the capacity counts the characters behind it, so a
// field takes capacity + 1 bytes: {0, 50} ends where {51, 50} begins.
struct StringField {
  size_t offset;
  size_t capacity;
};

// The stored strings of each record, by their offsets in the current layout.
constexpr StringField kSetupStrings[] = {{0, 50},   {51, 50},  {102, 60}, {163, 60},
                                         {224, 60}, {285, 60}, {346, 60}};
// The gaps, such as 443 to 448, belong to fields that are not strings and must stay out of the
// garbling.
constexpr StringField kSlotStrings[] = {{77, 60},  {138, 60}, {199, 60}, {260, 60},
                                        {321, 60}, {382, 60}, {449, 12}, {462, 12},
                                        {515, 35}, {551, 35}, {587, 35}, {623, 35}};
constexpr StringField kDailyStrings[] = {{0, 60},   {61, 60},  {124, 12},
                                         {146, 35}, {182, 35}, {218, 35}};
// The last three strings start 2 bytes later than in the daily record, which lacks the day-of-week
// word.
constexpr StringField kWeeklyStrings[] = {{0, 60},   {61, 60},  {124, 12},
                                          {148, 35}, {184, 35}, {220, 35}};

// Hands out values for the fields one after another, each different from the ones before it
// and from zero.
class DistinctValues {
 public:
  // Each method advances one shared counter, so an inserted draw changes the values after it. The
  // first draw gives the bytes 38 and 12, which is 0x260C.
  uint16_t Word() {
    ++n_;
    // Both bytes non-zero and changing from one value to the next.
    return static_cast<uint16_t>(((n_ * 37) % 255 + 1) << 8 | ((n_ * 11) % 255 + 1));
  }
  uint8_t Byte() {
    ++n_;
    return static_cast<uint8_t>((n_ * 13) % 255 + 1);
  }
  char Letter() {
    ++n_;
    return static_cast<char>('A' + n_ % 26);
  }
  bool Flag() {
    ++n_;
    return (n_ * 7) % 3 != 0;
  }
  // A text of 1..capacity characters that names the value's number.
  std::string Text(size_t capacity) {
    ++n_;
    std::string text = "#" + std::to_string(n_) + "-";
    // Value 5 at capacity 12 has length 1 + 35 % 12 = 12 and reads #5-defghijkl. Value 12 has
    // length 1, so the resize cuts its prefix to #.
    const size_t length = 1 + (n_ * 7) % capacity;
    while (text.size() < length) text.push_back(static_cast<char>('a' + text.size() % 26));
    text.resize(length);
    return text;
  }

 private:
  uint32_t n_ = 0;
};

// The first argument is a view passed by value: its setters write into the configuration it came
// from, so nothing is returned.
void FillSlot(MessageConfig m, DistinctValues& v) {
  m.setLanguageCond(v.Word());
  for (char set = 'A'; set <= 'D'; ++set) {
    for (int flag = 1; flag <= 8; ++flag) {
      m.setCondFlags(set, flag, v.Letter());
      m.setActionFlags(set, flag, v.Letter());
    }
  }
  m.setSexCond(v.Letter());
  m.setGroupCond(v.Word());
  m.setGroupAction(v.Word());
  m.setMinAge(v.Byte());
  m.setMaxAge(v.Byte());
  for (size_t i = 73; i < 77; ++i) m.data()[i] = v.Byte();  // reserved
  m.setSubject(v.Text(60));
  m.setSysopOrigin(v.Text(60));
  m.setUserOrigin(v.Text(60));
  m.setKeyword(v.Text(60));
  m.setSysopArea(v.Text(60));
  m.setUserArea(v.Text(60));
  m.setSysopMsgType(v.Letter());
  m.setUserMsgType(v.Letter());
  m.setCoSysopFeature(v.Flag());
  m.setFileAttach(v.Flag());
  m.setSysopActive(v.Flag());
  m.setUserActive(v.Flag());
  m.setSysopTemplate(v.Text(12));
  m.setUserTemplate(v.Text(12));
  for (MessageSide side : {MessageSide::kSysop, MessageSide::kUser}) {
    m.setOriginZone(side, static_cast<int16_t>(v.Word()));
    m.setOriginNet(side, static_cast<int16_t>(v.Word()));
    m.setOriginNode(side, static_cast<int16_t>(v.Word()));
    m.setOriginPoint(side, static_cast<int16_t>(v.Word()));
  }
  m.setDestZone(static_cast<int16_t>(v.Word()));
  m.setDestNet(static_cast<int16_t>(v.Word()));
  m.setDestNode(static_cast<int16_t>(v.Word()));
  m.setDestPoint(static_cast<int16_t>(v.Word()));
  m.setMinSecLevel(v.Word());
  m.setMaxSecLevel(v.Word());
  m.setSecLevelValue(v.Word());
  m.setSecLevelLimit(v.Word());
  m.setPostDay(static_cast<int16_t>(v.Word()));
  m.setPostMonth(static_cast<int16_t>(v.Word()));
  StoreU16(m.data() + 511, v.Word());  // reserved
  m.setCount(static_cast<int16_t>(v.Word()));
  m.setPostTo(v.Text(35));
  for (int n = 1; n <= 3; ++n) m.setCoSysops(n, v.Text(35));
  m.setSecLevelAction(v.Letter());
  // Yields 1 to 3, so the 0 that Expected stores here is a real change.
  m.setPostFrom(static_cast<uint8_t>(1 + v.Byte() % 3));
}

void FillReport(ReportConfig r, DistinctValues& v) {
  r.setOrigin(v.Text(60));
  r.setArea(v.Text(60));
  r.setCoSysopFeature(v.Flag());
  r.setActive(v.Flag());
  r.setTemplateName(v.Text(12));
  r.setMsgType(v.Letter());
  if (r.isWeekly()) r.setDayOfWeek(static_cast<int16_t>(v.Word()));
  r.setZone(static_cast<int16_t>(v.Word()));
  r.setNet(static_cast<int16_t>(v.Word()));
  r.setNode(static_cast<int16_t>(v.Word()));
  r.setPoint(static_cast<int16_t>(v.Word()));
  for (int n = 1; n <= 3; ++n) r.setCoSysops(n, v.Text(35));
}

KivoConfig DistinctConfig() {
  KivoConfig config;
  DistinctValues v;
  SystemSetup setup = config.main().setup();
  setup.setSystemName(v.Text(50));
  setup.setSysopName(v.Text(50));
  setup.setDefaultSysopArea(v.Text(60));
  setup.setDefaultUserArea(v.Text(60));
  setup.setTemplateDir(v.Text(60));
  setup.setRaPath(v.Text(60));
  setup.setLogFile(v.Text(60));
  for (const ConfigKindInfo& info : ConfigKinds()) {
    if (info.isReport) {
      FillReport(config.report(info.kind), v);
      continue;
    }
    for (int n = 1; n <= 10; ++n) FillSlot(config.message(info.kind, n), v);
  }
  for (int n = 1; n <= 10; ++n) config.main().setDoorStrings(n, v.Text(60));
  config.main().setDoorFeature(true);
  config.midnight().data()[MidnightBlock::kReserved] = v.Byte();
  // The previous file has no external programs; these must not survive a conversion.
  for (uint8_t& b : config.externals().bytes()) b = v.Byte();
  return config;
}

// Fills the bytes behind the length of the string at `at` with non-zero garbage.
void Garble(std::vector<uint8_t>& image, size_t at, StringField field) {
  const size_t pos = at + field.offset;
  const size_t length = std::min<size_t>(image[pos], field.capacity);
  // Length 3 with capacity 12 overwrites characters 4 to 12; a full string has nothing to
  // overwrite.
  for (size_t i = length + 1; i <= field.capacity; ++i) {
    // Lies in 0x81 to 0xFF: never zero and never plain ASCII, so it stands out if it leaks into a
    // string.
    image[pos + i] = static_cast<uint8_t>(0x80 | ((pos + i) % 0x7F + 1));
  }
}

template <size_t N>
void GarbleAll(std::vector<uint8_t>& image, size_t at, const StringField (&fields)[N]) {
  for (const StringField& field : fields) Garble(image, at, field);
}

}  // namespace

PreviousConfigBuilder::PreviousConfigBuilder() : source_(DistinctConfig()) {}

PreviousConfigBuilder::PreviousConfigBuilder(const KivoConfig& source) : source_(source) {}

PreviousConfigBuilder& PreviousConfigBuilder::garbageBehindStrings(bool on) {
  garbage_ = on;
  return *this;
}

std::vector<uint8_t> PreviousConfigBuilder::PreviousImageOf(std::span<const uint8_t> current) {
  // Keeps the copies below from reading past the image, since their offsets assume the full
  // current layout.
  if (current.size() != KivoConfig::kFileSize) {
    throw std::invalid_argument("a current KIVO.CFG image is 82889 bytes, not " +
                                std::to_string(current.size()));
  }
  std::vector<uint8_t> previous;
  previous.reserve(kFileSize);
  // Appends, so the order of the calls is the layout of the previous file.
  auto copy = [&](size_t from, size_t length) {
    previous.insert(previous.end(), current.begin() + static_cast<ptrdiff_t>(from),
                    current.begin() + static_cast<ptrdiff_t>(from + length));
  };
  copy(0, SystemSetup::kSize);
  // Copies all but the last byte of a slot. Over 70 main and 50 midnight slots that drops 120
  // bytes.
  for (int s = 0; s < kMainSlots; ++s) copy(kMainSlotsAt + kSlotSize * s, kSlotSize - 1);
  copy(MainBlock::kDoorStrings, MainBlock::kSize - MainBlock::kDoorStrings);
  copy(kMidnightAt, MidnightBlock::kRegular);
  for (int s = 0; s < kMidnightSlots; ++s) copy(kMidnightSlotsAt + kSlotSize * s, kSlotSize - 1);
  // The external programs are not copied; the image ends with this byte.
  copy(kMidnightAt + MidnightBlock::kReserved, 1);
  // Catches a change of offsets or sizes that the copy list does not follow.
  if (previous.size() != kFileSize) throw std::logic_error("previous image of the wrong size");
  return previous;
}

std::vector<uint8_t> PreviousConfigBuilder::Image() const {
  // Garbage goes into this serialised copy while it still has the current layout, which the field
  // offsets refer to; the cut must come last.
  std::vector<uint8_t> current = source_.Image();
  if (garbage_) {
    GarbleAll(current, 0, kSetupStrings);
    for (int s = 0; s < kMainSlots; ++s)
      GarbleAll(current, kMainSlotsAt + kSlotSize * s, kSlotStrings);
    for (int n = 0; n < 10; ++n) Garble(current, MainBlock::kDoorStrings + 61 * n, {0, 60});
    GarbleAll(current, kMidnightAt + MidnightBlock::kDaily, kDailyStrings);
    GarbleAll(current, kMidnightAt + MidnightBlock::kWeekly, kWeeklyStrings);
    for (int s = 0; s < kMidnightSlots; ++s) {
      GarbleAll(current, kMidnightSlotsAt + kSlotSize * s, kSlotStrings);
    }
  }
  return PreviousImageOf(current);
}

// Sets to zero what the previous image cannot carry: the post-from value of each message slot and
// the external programs. Reports are skipped because they have no such value.
KivoConfig PreviousConfigBuilder::Expected() const {
  KivoConfig expected = source_;
  for (const ConfigKindInfo& info : ConfigKinds()) {
    if (info.isReport) continue;
    for (int n = 1; n <= 10; ++n) expected.message(info.kind, n).setPostFrom(0);
  }
  std::fill(expected.externals().bytes().begin(), expected.externals().bytes().end(), 0);
  return expected;
}

std::filesystem::path PreviousConfigBuilder::WriteTo(const std::filesystem::path& dir) const {
  const std::filesystem::path file = dir / std::string(KivoConfig::kFileName);
  const std::vector<uint8_t> image = Image();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  // Closing flushes, so the test after it also catches a write that failed late. The directory
  // must exist; opening the file does not create it.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

}  // namespace kivo
