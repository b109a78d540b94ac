#include "editor/system_forms/externals_module.h"

#include <array>

#include "common/kivo_config.h"
#include "editor/system_forms/external_program_form.h"
#include "editor/ui/editing_pull_down.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

namespace {

// The Externals menu's own topic while the pull-down is shown; the lists lead to the programs'
// chapter.
constexpr int kExternalsHelp = 1160;
constexpr int kProgramListHelp = 767;
constexpr std::array<ExternalKind, 3> kKinds = {ExternalKind::kRegular, ExternalKind::kMonthly,
                                                ExternalKind::kYearly};

}  // namespace

MenuExit RunExternalsModule(EditorContext& context) {
  KivoConfig config;
  LoadWorkingCopy(config);
  static const MenuSpec kMenu{{38, 2, 53, 6},
                              {
                                  {" Regular...  ", "Regular program execution...."},
                                  {" Monthly...  ", "Monthly program execution...."},
                                  {" Yearly...   ", "Yearly program execution...."},
                              },
                              kExternalsHelp};
  static const NumberListSpec kList{"Program", kProgramListHelp,
                                    "Select the program number (up, down, Enter = Select)"};
  // Each group's list opens again at the program last chosen in it.
  std::array<int, 3> numbers{1, 1, 1};
  return RunEditingPullDown(context, kMenu, config, [&](int item) {
    const size_t group = static_cast<size_t>(item);
    RunNumberList(context, kList, numbers[group], [&](int number) {
      RunExternalProgramForm(context, config, kKinds[group], number);
      StoreWorkingCopy(config);
    });
  });
}

}  // namespace kivo::editor
