// Const-correct record views: a const view reads and never writes. The checks on types are
// made by the compiler (a view that could be written through a const path fails the build);
// the test body shows that the writable and read-only views share their bytes.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "common/kivo_config.h"
#include "common/state_record.h"

namespace kivo {
namespace {

template <class V>
concept CanSetSubject = requires(V& v) {
  v.setSubject("x");
};
template <class V>
concept CanSetSysopName = requires(V& v) {
  v.setSysopName("x");
};
template <class V>
concept CanSetActive = requires(V& v) {
  v.setActive(true);
};
template <class V>
concept CanSetUserName = requires(V& v) {
  v.setUserName("x");
};
template <class V>
concept CanSetDoorFeature = requires(V& v) {
  v.setDoorFeature(true);
};

using ConstConfig = const KivoConfig&;

// A const configuration hands out read-only views, which have no setters at all.
static_assert(std::is_same_v<decltype(std::declval<ConstConfig>().message(ConfigKind::kUpload, 1)),
                             ConstMessageConfig>);
static_assert(std::is_same_v<decltype(std::declval<ConstConfig>().report(ConfigKind::kDailyReport)),
                             ConstReportConfig>);
static_assert(
    std::is_same_v<decltype(std::declval<ConstConfig>().main().setup()), ConstSystemSetup>);
static_assert(std::is_same_v<decltype(std::declval<ConstConfig>().midnight().birthday(1)),
                             ConstMessageConfig>);
static_assert(std::is_same_v<decltype(std::declval<ConstConfig>().externals().regularExternals(1)),
                             ConstExternalConfig>);
static_assert(!CanSetSubject<ConstMessageConfig>);
static_assert(!CanSetSysopName<ConstSystemSetup>);
static_assert(!CanSetActive<ConstReportConfig>);
static_assert(!CanSetActive<ConstExternalConfig>);
// Nothing turns a read-only view back into a writable one.
static_assert(!std::is_constructible_v<MessageConfig, ConstMessageConfig>);
static_assert(!std::is_constructible_v<SystemSetup, ConstSystemSetup>);
// A const reference to any view reads only, the state record and the blocks included.
static_assert(!CanSetSubject<const MessageConfig>);
static_assert(!CanSetUserName<const StateRecord>);
static_assert(!CanSetDoorFeature<const MainBlock>);
// The writable configuration keeps its writable views, under the same names.
static_assert(std::is_same_v<decltype(std::declval<KivoConfig&>().message(ConfigKind::kUpload, 1)),
                             MessageConfig>);
static_assert(CanSetSubject<MessageConfig>);
static_assert(CanSetSysopName<SystemSetup>);
static_assert(CanSetUserName<StateRecord>);
static_assert(CanSetDoorFeature<MainBlock>);

TEST(ConstViews, AWritableViewAndTheReadOnlyViewOfTheSameBytesAgree) {
  KivoConfig config;
  config.SetCreationValues();
  config.message(ConfigKind::kUpload, 3).setSubject("Thanks");
  config.main().setup().setSysopName("The Sysop");
  const KivoConfig& readOnly = config;
  EXPECT_EQ(readOnly.message(ConfigKind::kUpload, 3).subject(), "Thanks");
  EXPECT_EQ(readOnly.main().upload(3).subject(), "Thanks");
  EXPECT_EQ(readOnly.main().setup().sysopName(), "The Sysop");
  // A writable view passes for a read-only one.
  const ConstMessageConfig asRead = config.message(ConfigKind::kUpload, 3);
  EXPECT_EQ(asRead.subject(), "Thanks");
  EXPECT_EQ(asRead.data(), readOnly.message(ConfigKind::kUpload, 3).data());
}

}  // namespace
}  // namespace kivo
