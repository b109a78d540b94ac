// Every named field of KIVO.CFG at its offset: each case sets one field through its accessor
// in a zero-filled configuration and checks exactly which bytes of the file image changed,
// and that the getter reads the value back. Offsets here are written out independently of the
// record classes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/kivo_config.h"
#include "common/message_kinds.h"

namespace kivo {
namespace {

// Size of the first block, which is therefore the file offset of the second. The highest offset
// probed in the first block is doorFeature at 47287, its last byte.
constexpr size_t kBlock2 = 47288;
// The second block takes 33561 bytes, so the third starts at 80849. Offsets written as kBlock2 + x
// or kBlock3 + x are relative to their block, while those of the first block are file offsets
// already.
constexpr size_t kBlock3 = 47288 + 33561;

// One field of a record type: where it lies in the record, what the probe writes there, how
// to write the probe and whether the getter reads it back.
template <class View>
struct Field {
  std::string name;
  // Relative to the start of the record; AddCases adds the record's place in the file.
  size_t offset;
  // The expected bytes must all be non-zero, because ChangedBytes reports only non-zero bytes and
  // a zero listed here could never be matched.
  std::vector<uint8_t> bytes;
  std::function<void(View&)> set;
  std::function<bool(const View&)> readsBack;
};

// A string of capacity `cap` probed with a longer text: the length byte says `cap` and the
// first `cap` characters are stored, nothing beyond.
template <class View>
Field<View> Str(std::string name, size_t offset, size_t cap,
                std::function<void(View&, std::string_view)> set,
                std::function<std::string(const View&)> get) {
  // The probe is three characters longer than the capacity, so the setter has to truncate. With
  // cap 12 it is "ABCDEFGHIJKLMNO", and the expected bytes are 12 followed by 'A' to 'L'.
  std::string probe;
  for (size_t i = 0; i < cap + 3; ++i) probe += static_cast<char>('A' + i % 26);
  std::vector<uint8_t> bytes{static_cast<uint8_t>(cap)};
  bytes.insert(bytes.end(), probe.begin(), probe.begin() + static_cast<long>(cap));
  std::string stored = probe.substr(0, cap);
  // The lambdas capture by value since probe, stored, set and get are gone once this function
  // returns, while the Field lives on.
  return {std::move(name), offset, std::move(bytes), [=](View& v) { set(v, probe); },
          [=](const View& v) { return get(v) == stored; }};
}

// A 16-bit integer, signed or not, probed with 0xBEEF (stored EF BE).
template <class View>
Field<View> Int16(std::string name, size_t offset, std::function<void(View&, uint16_t)> set,
                  std::function<uint16_t(const View&)> get) {
  // The two probe bytes differ, so a swapped byte order shows up. A signed getter returns -16657
  // for this pattern, which converts back to 0xBEEF on its way through the uint16_t result.
  return {std::move(name),
          offset,
          {0xEF, 0xBE},
          [=](View& v) { set(v, 0xBEEF); },
          [=](const View& v) { return get(v) == 0xBEEF; }};
}

// An unsigned 8-bit number, probed with a value above 127 so that a setter or getter limited to
// seven bits fails.
template <class View>
Field<View> Byte(std::string name, size_t offset, std::function<void(View&, uint8_t)> set,
                 std::function<uint8_t(const View&)> get) {
  return {std::move(name),
          offset,
          {0xA7},
          [=](View& v) { set(v, 0xA7); },
          [=](const View& v) { return get(v) == 0xA7; }};
}

// A single character stored as its own code, with no length byte in front, unlike Str.
template <class View>
Field<View> Char(std::string name, size_t offset, std::function<void(View&, char)> set,
                 std::function<char(const View&)> get) {
  return {std::move(name),
          offset,
          {'Q'},
          [=](View& v) { set(v, 'Q'); },
          [=](const View& v) { return get(v) == 'Q'; }};
}

// A boolean must be stored as exactly 1; another non-zero value would read back as true but fail
// the byte comparison.
template <class View>
Field<View> Flag(std::string name, size_t offset, std::function<void(View&, bool)> set,
                 std::function<bool(const View&)> get) {
  return {std::move(name),
          offset,
          {1},
          [=](View& v) { set(v, true); },
          [=](const View& v) { return get(v); }};
}

// A string of capacity cap takes cap + 1 bytes, so each offset is the previous one plus that: 51 +
// 51 = 102, then 102 + 61 = 163. The last string ends at 346 + 61 = 407, where the first timesOn
// slot begins.
std::vector<Field<SystemSetup>> SystemSetupFields() {
  using S = SystemSetup;
  return {
      Str<S>("systemName", 0, 50, &S::setSystemName, &S::systemName),
      Str<S>("sysopName", 51, 50, &S::setSysopName, &S::sysopName),
      Str<S>("defaultSysopArea", 102, 60, &S::setDefaultSysopArea, &S::defaultSysopArea),
      Str<S>("defaultUserArea", 163, 60, &S::setDefaultUserArea, &S::defaultUserArea),
      Str<S>("templateDir", 224, 60, &S::setTemplateDir, &S::templateDir),
      Str<S>("raPath", 285, 60, &S::setRaPath, &S::raPath),
      Str<S>("logFile", 346, 60, &S::setLogFile, &S::logFile),
  };
}

// The fields of one 661-byte message slot, 109 in all. Those with a plain getter and setter are
// listed directly; those whose accessors take an index, a letter or a side are appended by the
// loops below, with the extra arguments bound in lambdas.
std::vector<Field<MessageConfig>> MessageConfigFields() {
  using M = MessageConfig;
  std::vector<Field<M>> fields{
      Int16<M>("languageCond", 0, &M::setLanguageCond, &M::languageCond),
      Char<M>("sexCond", 66, &M::setSexCond, &M::sexCond),
      Int16<M>("groupCond", 67, &M::setGroupCond, &M::groupCond),
      Int16<M>("groupAction", 69, &M::setGroupAction, &M::groupAction),
      Byte<M>("minAge", 71, &M::setMinAge, &M::minAge),
      Byte<M>("maxAge", 72, &M::setMaxAge, &M::maxAge),
      Str<M>("subject", 77, 60, &M::setSubject, &M::subject),
      Str<M>("sysopOrigin", 138, 60, &M::setSysopOrigin, &M::sysopOrigin),
      Str<M>("userOrigin", 199, 60, &M::setUserOrigin, &M::userOrigin),
      Str<M>("keyword", 260, 60, &M::setKeyword, &M::keyword),
      Str<M>("sysopArea", 321, 60, &M::setSysopArea, &M::sysopArea),
      Str<M>("userArea", 382, 60, &M::setUserArea, &M::userArea),
      Char<M>("sysopMsgType", 443, &M::setSysopMsgType, &M::sysopMsgType),
      Char<M>("userMsgType", 444, &M::setUserMsgType, &M::userMsgType),
      Flag<M>("coSysopFeature", 445, &M::setCoSysopFeature, &M::coSysopFeature),
      Flag<M>("fileAttach", 446, &M::setFileAttach, &M::fileAttach),
      Flag<M>("sysopActive", 447, &M::setSysopActive, &M::sysopActive),
      Flag<M>("userActive", 448, &M::setUserActive, &M::userActive),
      Str<M>("sysopTemplate", 449, 12, &M::setSysopTemplate, &M::sysopTemplate),
      Str<M>("userTemplate", 462, 12, &M::setUserTemplate, &M::userTemplate),
      Int16<M>("destZone", 491, &M::setDestZone, &M::destZone),
      Int16<M>("destNet", 493, &M::setDestNet, &M::destNet),
      Int16<M>("destNode", 495, &M::setDestNode, &M::destNode),
      Int16<M>("destPoint", 497, &M::setDestPoint, &M::destPoint),
      Int16<M>("minSecLevel", 499, &M::setMinSecLevel, &M::minSecLevel),
      Int16<M>("maxSecLevel", 501, &M::setMaxSecLevel, &M::maxSecLevel),
      Int16<M>("secLevelValue", 503, &M::setSecLevelValue, &M::secLevelValue),
      Int16<M>("secLevelLimit", 505, &M::setSecLevelLimit, &M::secLevelLimit),
      Int16<M>("postDay", 507, &M::setPostDay, &M::postDay),
      Int16<M>("postMonth", 509, &M::setPostMonth, &M::postMonth),
      Int16<M>("count", 513, &M::setCount, &M::count),
      Str<M>("postTo", 515, 35, &M::setPostTo, &M::postTo),
      Char<M>("secLevelAction", 659, &M::setSecLevelAction, &M::secLevelAction),
      Byte<M>("postFrom", 660, &M::setPostFrom, &M::postFrom),
  };
  // Four sets, A to D, of eight flags each give 32 bytes per table: condFlags fills 2 to 33 and
  // actionFlags 34 to 65, right up to sexCond at 66.
  for (int set = 0; set < 4; ++set) {
    const char letter = static_cast<char>('A' + set);
    for (int flag = 1; flag <= 8; ++flag) {
      const std::string which = std::string(1, letter) + std::to_string(flag);
      // Flags count from 1, hence the minus one. B3 gives 8 * 1 + 3 - 1 = 10, so its condition
      // flag lies at 12 and its action flag at 44.
      const size_t at = static_cast<size_t>(8 * set + flag - 1);
      fields.push_back(Char<M>(
          "condFlags " + which, 2 + at, [=](M& m, char c) { m.setCondFlags(letter, flag, c); },
          [=](const M& m) { return m.condFlags(letter, flag); }));
      fields.push_back(Char<M>(
          "actionFlags " + which, 34 + at, [=](M& m, char c) { m.setActionFlags(letter, flag, c); },
          [=](const M& m) { return m.actionFlags(letter, flag); }));
    }
  }
  const std::pair<MessageSide, const char*> sides[] = {{MessageSide::kSysop, "sysop"},
                                                       {MessageSide::kUser, "user"}};
  // The lambdas below capture side, a structured binding, which the language allows from C++20 on.
  for (auto [side, sideName] : sides) {
    // Each origin number is stored as a pair, sysop first and user two bytes later, before the
    // next number starts. The user's originNet is thus at 479 + 2 = 481, and the last pair ends
    // where destZone begins at 491.
    const size_t shift = side == MessageSide::kUser ? 2 : 0;
    const std::string suffix = std::string(" (") + sideName + ")";
    fields.push_back(Int16<M>(
        "originZone" + suffix, 475 + shift, [=](M& m, uint16_t v) { m.setOriginZone(side, v); },
        [=](const M& m) { return m.originZone(side); }));
    fields.push_back(Int16<M>(
        "originNet" + suffix, 479 + shift, [=](M& m, uint16_t v) { m.setOriginNet(side, v); },
        [=](const M& m) { return m.originNet(side); }));
    fields.push_back(Int16<M>(
        "originNode" + suffix, 483 + shift, [=](M& m, uint16_t v) { m.setOriginNode(side, v); },
        [=](const M& m) { return m.originNode(side); }));
    fields.push_back(Int16<M>(
        "originPoint" + suffix, 487 + shift, [=](M& m, uint16_t v) { m.setOriginPoint(side, v); },
        [=](const M& m) { return m.originPoint(side); }));
  }
  // Three strings of 35 characters, each 36 bytes with its length byte, at 551, 587 and 623. The
  // third ends at 658, just before secLevelAction.
  for (int n = 1; n <= 3; ++n) {
    fields.push_back(Str<M>(
        "coSysops " + std::to_string(n), 551 + 36 * static_cast<size_t>(n - 1), 35,
        [=](M& m, std::string_view v) { m.setCoSysops(n, v); },
        [=](const M& m) { return m.coSysops(n); }));
  }
  return fields;
}

// The report fields at their daily offsets; the weekly ones from 138 on lie two bytes later.
std::vector<Field<ReportConfig>> ReportFields(bool weekly) {
  using R = ReportConfig;
  // The weekly record has a 16-bit dayOfWeek at 138, which pushes zone and everything after it
  // back by two bytes. That makes the daily record 254 bytes long and the weekly one 256.
  const size_t shift = weekly ? 2 : 0;
  std::vector<Field<R>> fields{
      Str<R>("origin", 0, 60, &R::setOrigin, &R::origin),
      Str<R>("area", 61, 60, &R::setArea, &R::area),
      Flag<R>("coSysopFeature", 122, &R::setCoSysopFeature, &R::coSysopFeature),
      Flag<R>("active", 123, &R::setActive, &R::active),
      Str<R>("template", 124, 12, &R::setTemplateName, &R::templateName),
      Char<R>("msgType", 137, &R::setMsgType, &R::msgType),
      Int16<R>("zone", 138 + shift, &R::setZone, &R::zone),
      Int16<R>("net", 140 + shift, &R::setNet, &R::net),
      Int16<R>("node", 142 + shift, &R::setNode, &R::node),
      Int16<R>("point", 144 + shift, &R::setPoint, &R::point),
  };
  // Added for the weekly record only, because setDayOfWeek throws on a daily one.
  if (weekly) fields.push_back(Int16<R>("dayOfWeek", 138, &R::setDayOfWeek, &R::dayOfWeek));
  for (int n = 1; n <= 3; ++n) {
    fields.push_back(Str<R>(
        "coSysops " + std::to_string(n), 146 + shift + 36 * static_cast<size_t>(n - 1), 35,
        [=](R& r, std::string_view v) { r.setCoSysops(n, v); },
        [=](const R& r) { return r.coSysops(n); }));
  }
  return fields;
}

// One external slot is 68 bytes: the flag, 61 bytes of command line and three 16-bit numbers, the
// last at 66 and 67.
std::vector<Field<ExternalConfig>> ExternalFields() {
  using E = ExternalConfig;
  return {
      Flag<E>("active", 0, &E::setActive, &E::active),
      Str<E>("commandLine", 1, 60, &E::setCommandLine, &E::commandLine),
      Int16<E>("runDay", 62, &E::setRunDay, &E::runDay),
      Int16<E>("runMonth", 64, &E::setRunMonth, &E::runMonth),
      Int16<E>("frequency", 66, &E::setFrequency, &E::frequency),
  };
}

// The fields that belong to the main block itself, placed after its seven message groups. The
// tenth door string starts at 46677 + 61 * 9 = 47226 and ends at 47286, directly before
// doorFeature.
std::vector<Field<MainBlock>> MainBlockFields() {
  using B = MainBlock;
  std::vector<Field<B>> fields{Flag<B>("doorFeature", 47287, &B::setDoorFeature, &B::doorFeature)};
  for (int n = 1; n <= 10; ++n) {
    fields.push_back(Str<B>(
        "doorStrings " + std::to_string(n), 46677 + 61 * static_cast<size_t>(n - 1), 60,
        [=](B& b, std::string_view v) { b.setDoorStrings(n, v); },
        [=](const B& b) { return b.doorStrings(n); }));
  }
  return fields;
}

// One field of one record of the file, at its offset in the file image.
struct Case {
  std::string name;
  // Counted from the start of the whole file, unlike the offset in Field.
  size_t offset;
  std::vector<uint8_t> bytes;
  std::function<void(KivoConfig&)> set;
  // Takes a writable configuration because the view functions in AllCases return the writable view
  // types.
  std::function<bool(KivoConfig&)> readsBack;
};

// Turns the fields of one record into cases for the whole file. The lambdas copy both the field
// and the view function, so a temporary field list may be passed in. Callers spell out View, since
// it cannot be deduced from a lambda passed as a std::function.
template <class View>
void AddCases(std::vector<Case>& cases, const std::string& record, size_t base,
              std::function<View(KivoConfig&)> view, const std::vector<Field<View>>& fields) {
  for (const Field<View>& f : fields) {
    cases.push_back({record + " " + f.name, base + f.offset, f.bytes,
                     [=](KivoConfig& c) {
                       // The setter takes a non-const reference, so the view needs a name. It can
                       // be a local because it writes into the bytes of the configuration, not
                       // into a copy.
                       View v = view(c);
                       f.set(v);
                     },
                     [=](KivoConfig& c) { return f.readsBack(view(c)); }});
  }
}

// A message group: its kind, its named accessor and its first slot in the file.
struct Group {
  const char* name;
  ConfigKind kind;
  size_t fileOffset;
  // The slot number n runs from 1 to 10.
  std::function<MessageConfig(KivoConfig&, int)> slot;
};

// Ten slots of 661 bytes make a group 6610 bytes long, so neighbouring groups in a block are that
// far apart: 407 + 6610 = 7017. In the second block the groups start at 510, after the daily (254)
// and weekly (256) reports.
std::vector<Group> Groups() {
  return {
      {"timesOn", ConfigKind::kTimesOn, 407,
       [](KivoConfig& c, int n) { return c.main().timesOn(n); }},
      {"keyword", ConfigKind::kKeyword, 7017,
       [](KivoConfig& c, int n) { return c.main().keyword(n); }},
      {"nthCall", ConfigKind::kNthCall, 13627,
       [](KivoConfig& c, int n) { return c.main().nthCall(n); }},
      {"carrierDrop", ConfigKind::kCarrierDrop, 20237,
       [](KivoConfig& c, int n) { return c.main().carrierDrop(n); }},
      {"welcome", ConfigKind::kWelcome, 26847,
       [](KivoConfig& c, int n) { return c.main().welcome(n); }},
      {"upload", ConfigKind::kUpload, 33457,
       [](KivoConfig& c, int n) { return c.main().upload(n); }},
      {"watchdog", ConfigKind::kWatchdog, 40067,
       [](KivoConfig& c, int n) { return c.main().watchdog(n); }},
      {"regular", ConfigKind::kRegular, kBlock2 + 510,
       [](KivoConfig& c, int n) { return c.midnight().regular(n); }},
      {"yearly", ConfigKind::kYearly, kBlock2 + 7120,
       [](KivoConfig& c, int n) { return c.midnight().yearly(n); }},
      {"monthly", ConfigKind::kMonthly, kBlock2 + 13730,
       [](KivoConfig& c, int n) { return c.midnight().monthly(n); }},
      {"subsExpiry", ConfigKind::kSubsExpiry, kBlock2 + 20340,
       [](KivoConfig& c, int n) { return c.midnight().subsExpiry(n); }},
      {"birthday", ConfigKind::kBirthday, kBlock2 + 26950,
       [](KivoConfig& c, int n) { return c.midnight().birthday(n); }},
  };
}

// Joins every field list with the records it applies to. The message groups dominate: 109 fields
// in 4 slots of 12 groups give 5232 cases.
std::vector<Case> AllCases() {
  std::vector<Case> cases;
  AddCases<SystemSetup>(
      cases, "setup", 0, [](KivoConfig& c) { return c.main().setup(); }, SystemSetupFields());
  AddCases<MainBlock>(
      cases, "main", 0, [](KivoConfig& c) { return c.main(); }, MainBlockFields());
  // Built once and shared by all slots, which works because AddCases copies each field.
  const auto messageFields = MessageConfigFields();
  for (const Group& g : Groups()) {
    // The first two slots check the 661-byte stride, and the last checks the end of the group.
    // Slot 10 of keyword starts at 7017 + 661 * 9 = 12966 and ends where nthCall begins.
    for (int n : {1, 2, 7, 10}) {
      AddCases<MessageConfig>(
          cases, std::string(g.name) + " " + std::to_string(n),
          g.fileOffset + 661 * static_cast<size_t>(n - 1),
          [g, n](KivoConfig& c) { return g.slot(c, n); }, messageFields);
    }
  }
  AddCases<ReportConfig>(
      cases, "daily", kBlock2, [](KivoConfig& c) { return c.midnight().daily(); },
      ReportFields(false));
  AddCases<ReportConfig>(
      cases, "weekly", kBlock2 + 254, [](KivoConfig& c) { return c.midnight().weekly(); },
      ReportFields(true));
  // Starts of the three groups within the third block, ten slots of 68 bytes apart. Slot 4 of
  // yearlyExternals is therefore at 80849 + 680 + 204 = 81733.
  const std::pair<const char*, size_t> externalGroups[] = {
      {"regularExternals", 0}, {"yearlyExternals", 680}, {"monthlyExternals", 1360}};
  for (auto [name, first] : externalGroups) {
    const std::string group = name;
    for (int n : {1, 4, 10}) {
      AddCases<ExternalConfig>(
          cases, group + " " + std::to_string(n), kBlock3 + first + 68 * static_cast<size_t>(n - 1),
          [group, n](KivoConfig& c) {
            // The group is chosen by name when the case runs, so these strings must match the
            // table above; any other name falls through to monthlyExternals.
            if (group == "regularExternals") return c.externals().regularExternals(n);
            if (group == "yearlyExternals") return c.externals().yearlyExternals(n);
            return c.externals().monthlyExternals(n);
          },
          ExternalFields());
    }
  }
  return cases;
}

using Changes = std::vector<std::pair<size_t, int>>;

// Lists the non-zero bytes in ascending order of offset. They count as changes only because a new
// KivoConfig is all zeros; after SetCreationValues the result would mean something else.
Changes ChangedBytes(const std::vector<uint8_t>& image) {
  Changes changes;
  for (size_t i = 0; i < image.size(); ++i) {
    if (image[i] != 0) changes.emplace_back(i, image[i]);
  }
  return changes;
}

// Every case gets its own configuration, so nothing written by one case can hide or upset another.
TEST(FieldOffsets, EachAccessorWritesExactlyItsBytes) {
  for (const Case& c : AllCases()) {
    SCOPED_TRACE(c.name);
    KivoConfig config;
    c.set(config);
    Changes expected;
    // Built in ascending order to match ChangedBytes, as the vectors are compared element by
    // element. Since the whole image is compared, a stray byte in any other record fails the case
    // too.
    for (size_t i = 0; i < c.bytes.size(); ++i) expected.emplace_back(c.offset + i, c.bytes[i]);
    EXPECT_EQ(ChangedBytes(config.Image()), expected);
    EXPECT_TRUE(c.readsBack(config));
  }
}

TEST(FieldOffsets, KindTableAndGenericSlotsMatchTheNamedGroups) {
  KivoConfig config;
  for (const Group& g : Groups()) {
    SCOPED_TRACE(g.name);
    const ConfigKindInfo& info = KindInfo(g.kind);
    // firstSlot is relative to its block, so the start of the second block is added for groups
    // outside block 1.
    EXPECT_EQ((info.block == 1 ? 0 : kBlock2) + info.firstSlot, g.fileOffset);
    for (int n = 1; n <= 10; ++n) {
      // Compares addresses, not contents: both routes must lead to the same bytes of this
      // configuration, for all ten slots.
      EXPECT_EQ(config.message(g.kind, n).data(), g.slot(config, n).data());
    }
  }
  EXPECT_EQ(config.report(ConfigKind::kDailyReport).data(), config.midnight().data());
  // The weekly report follows the 254-byte daily one, which starts the midnight block.
  EXPECT_EQ(config.report(ConfigKind::kWeeklyReport).data(), config.midnight().data() + 254);
  EXPECT_TRUE(config.report(ConfigKind::kWeeklyReport).isWeekly());
  EXPECT_FALSE(config.report(ConfigKind::kDailyReport).isWeekly());
  EXPECT_EQ(KindInfo(ConfigKind::kDailyReport).firstSlot, 0u);
  EXPECT_EQ(KindInfo(ConfigKind::kWeeklyReport).firstSlot, 254u);
}

TEST(FieldOffsets, AddressesAreSignedAndInterleavedBySide) {
  KivoConfig config;
  MessageConfig m = config.midnight().monthly(3);
  m.setOriginAddress(MessageSide::kSysop, {2, 280, 5, -1});
  m.setOriginAddress(MessageSide::kUser, {21, 3, -300, 7});
  m.setDestAddress({1, 2, 3, -4});
  // Low byte first, in pairs of sysop and user: zones 2 and 21, nets 280 (0x0118, stored 18 01)
  // and 3, nodes 5 and -300 (0xFED4, stored D4 FE), points -1 and 7. The destination follows
  // without interleaving.
  const std::vector<uint8_t> expected{2,    0,    21, 0, 0x18, 1, 3, 0, 5, 0, 0xD4, 0xFE,
                                      0xFF, 0xFF, 7,  0, 1,    0, 2, 0, 3, 0, 0xFC, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(m.data() + 475, m.data() + 499), expected);
  EXPECT_EQ(m.originAddress(MessageSide::kSysop), (FidoAddress{2, 280, 5, -1}));
  EXPECT_EQ(m.originAddress(MessageSide::kUser), (FidoAddress{21, 3, -300, 7}));
  EXPECT_EQ(m.destAddress(), (FidoAddress{1, 2, 3, -4}));
}

TEST(FieldOffsets, IndexesOutsideTheirRangeTouchNothing) {
  KivoConfig config;
  EXPECT_THROW(config.main().welcome(0), std::out_of_range);
  EXPECT_THROW(config.main().welcome(11), std::out_of_range);
  EXPECT_THROW(config.midnight().birthday(11), std::out_of_range);
  EXPECT_THROW(config.externals().monthlyExternals(11), std::out_of_range);
  // An eleventh door string would start at 46677 + 610 = 47287, on top of doorFeature.
  EXPECT_THROW(config.main().setDoorStrings(11, "x"), std::out_of_range);
  MessageConfig m = config.main().upload(10);
  // Without the range check, set E would land at 2 + 32 = 34, the first action flag. In the same
  // way, actionFlags A9 would hit B1, and a fourth coSysops string would begin at secLevelAction.
  EXPECT_THROW(m.setCondFlags('E', 1, 'X'), std::out_of_range);
  EXPECT_THROW(m.setActionFlags('A', 9, 'X'), std::out_of_range);
  EXPECT_THROW(m.setCoSysops(4, "x"), std::out_of_range);
  EXPECT_THROW(config.midnight().weekly().setCoSysops(0, "x"), std::out_of_range);
  // On a daily report the setter throws, whereas the getter just returns 0. Offset 138 holds the
  // zone there, so a write would overwrite it.
  EXPECT_THROW(config.midnight().daily().setDayOfWeek(1), std::logic_error);
  EXPECT_EQ(config.midnight().daily().dayOfWeek(), 0);
  // Message and report kinds are not interchangeable: each function rejects the other's kinds
  // instead of returning a view with the wrong layout.
  EXPECT_THROW(config.message(ConfigKind::kWeeklyReport, 1), std::invalid_argument);
  EXPECT_THROW(config.report(ConfigKind::kWelcome), std::invalid_argument);
  // Holds only if every rejected call above threw before it wrote a byte.
  EXPECT_TRUE(ChangedBytes(config.Image()).empty());
}

}  // namespace
}  // namespace kivo
