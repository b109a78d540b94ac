/*
 * Connects a pull-down to the forms of its kinds. One configuration is loaded on entry and shared
 * by every form opened from the menu; it is stored after each form, for reports here and for
 * numbered messages inside the list.
 */
#include "editor/message_forms/message_module.h"

#include "editor/message_forms/field_texts.h"
#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/template_directory.h"
#include "editor/ui/editing_pull_down.h"
#include "editor/ui/working_copy.h"

namespace kivo::editor {

void RunMessageList(EditorContext& context, const FormEnvironment& environment, KivoConfig& config,
                    ConfigKind kind) {
  const NumberListSpec list{"Msg", FormKind(kind).listTopic, std::string(FieldText(5))};
  int number = 1;
  RunNumberList(context, list, number, [&](int slot) {
    RunMessageForm(context, environment, config, kind, slot);
    StoreWorkingCopy(config);
  });
}

MenuExit RunMessageModule(EditorContext& context, const MessageModule& module,
                          const TemplateEditorFunction& editTemplate) {
  KivoConfig config;
  LoadWorkingCopy(config);
  FormEnvironment environment;
  // Needs the loaded configuration. The answer is kept for the whole run of the module, so a
  // directory created meanwhile counts only at the next opening.
  environment.templateDirMissing = TemplateDirectoryMissing(config.main().setup().templateDir());
  environment.editTemplate = editTemplate;
  return RunEditingPullDown(context, module.menu, config, [&](int item) {
    // The menu position is the index, so the kinds must stand in menu order.
    const ConfigKind kind = module.kinds[static_cast<size_t>(item)];
    if (KindInfo(kind).isReport) {
      RunReportForm(context, environment, config, kind);
      StoreWorkingCopy(config);
    } else {
      RunMessageList(context, environment, config, kind);
    }
  });
}

}  // namespace kivo::editor
