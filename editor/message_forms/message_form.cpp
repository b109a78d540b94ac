/*
 * Runs one message form from opening its slot to putting the record back. A stepper names the next
 * field, the matching step method edits a copy of its value and writes it to the working record if
 * it changed, and the shared flow then tells the stepper whether to go on or jump. Esc in a field
 * ends the loop. It is not a cancel: the record is closed into the configuration either way.
 */
#include "editor/message_forms/message_form.h"

#include <optional>

#include "common/text_utils.h"
#include "editor/message_forms/conditions_dialog.h"
#include "editor/message_forms/cosysop_dialog.h"
#include "editor/message_forms/door_strings_dialog.h"
#include "editor/message_forms/field_editors.h"
#include "editor/message_forms/form_kinds.h"
#include "editor/message_forms/form_steps.h"
#include "editor/message_forms/form_view.h"
#include "editor/message_forms/form_warnings.h"
#include "editor/message_forms/mail_dialogs.h"
#include "editor/message_forms/message_part.h"
#include "editor/message_forms/working_message.h"
#include "editor/template_editor/template_file.h"
#include "platform/shared_file.h"

namespace kivo::editor {

namespace {

constexpr size_t kTemplateNameCapacity = 12;

// Keeps the first 12 characters: "LONGNAME1.TXT" has 13 and becomes "LONGNAME1.TX".
std::string CutTemplateName(std::string name) {
  if (name.size() > kTemplateNameCapacity) name.resize(kTemplateNameCapacity);
  return name;
}

// Holds references to its arguments, so they must outlive it. The record is a view made from the
// work_ member, so work_ has to stay declared before record_.
class FormRunner {
 public:
  FormRunner(EditorContext& context, const FormEnvironment& environment, KivoConfig& config,
             const MessageFormKind& kind, int slot, WorkingMessage& work)
      : context_(context),
        environment_(environment),
        config_(config),
        kind_(kind),
        work_(work),
        record_(work.view()),
        view_(context, kind, LayoutFor(kind, slot), slot) {}

  void Run() {
    view_.Open();
    // The stepper asks through this object, so the answer follows the record as it is at that
    // moment, for example after the message type was changed.
    FormStepper stepper(view_.layout().variant, [this](FormStep step) { return Applies(step); });
    while (!flow_.escaped) {
      const FormStep step = stepper.current();
      // These two steps belong to neither part. The step they were reached from decides which
      // heading is red, so the highlight stays on the part the user came from.
      const bool jump = step == FormStep::kConditions || step == FormStep::kTemplate;
      const FormStep partStep = jump ? stepper.previous() : step;
      view_.DrawValues(work_, config_.main(), HasSysopPart() && IsSysopStep(partStep));
      RunStep(step, stepper.previous());
      // Skipped after Esc, since no further step will run.
      if (!flow_.escaped) stepper.Advance(flow_.state);
    }
    view_.Close();
  }

 private:
  // A row of 0 in the layout marks an element the form does not have; the next method reads the F5
  // box row the same way.
  bool HasSysopPart() const { return view_.layout().sysopRow != 0; }
  bool IsReport() const { return view_.layout().f5BoxRow != 0; }

  MessagePart Part(MessageSide side) { return MessagePart(record_, side); }
  const PartFields& Fields(MessageSide side) const {
    return side == MessageSide::kSysop ? view_.sysop() : view_.user();
  }

  // Answers whether a step makes sense for this kind and record: an echomail user message has no
  // file attach, and a netmail one gets its Post To in the NetMail dialog instead of here.
  bool Applies(FormStep step) const {
    switch (step) {
      case FormStep::kFileAttach:
        return record_.userMsgType() != 'E';
      case FormStep::kKindField:
        return kind_.field != KindField::kNone;
      case FormStep::kPostTo:
        return kind_.hasPostTo && record_.userMsgType() != 'N';
      default:
        return true;
    }
  }

  void RunStep(FormStep step, FormStep previous) {
    using S = FormStep;
    constexpr MessageSide kSysop = MessageSide::kSysop;
    constexpr MessageSide kUser = MessageSide::kUser;
    switch (step) {
      case S::kSysopActive:
        return ActiveStep(kSysop);
      case S::kSysopAreaType:
        return AreaTypeStep(kSysop);
      case S::kSysopMsgType:
        return MsgTypeStep(kSysop);
      case S::kSysopTemplate:
        return TemplateNameStep(kSysop);
      case S::kCoSysop:
        return CoSysopStep();
      case S::kSysopArea:
        return AreaStep(kSysop);
      case S::kUserActive:
        return ActiveStep(kUser);
      case S::kUserAreaType:
        return AreaTypeStep(kUser);
      case S::kUserMsgType:
        return MsgTypeStep(kUser);
      case S::kUserTemplate:
        return TemplateNameStep(kUser);
      case S::kFileAttach:
        return FileAttachStep();
      case S::kUserArea:
        return AreaStep(kUser);
      case S::kKindField:
        return KindFieldStep();
      case S::kPostTo:
        return PostToStep();
      case S::kSubject:
        return SubjectStep();
      case S::kDayOfWeek:
        return EditDayOfWeek(context_, kDayOfWeekRow, kind_.fieldHelp, work_.dayOfWeek, flow_);
      case S::kConditions:
        // The dialog is not given the flow, so leaving it cannot end the form.
        return RunConditionsDialog(context_, record_, kind_.resetCounters);
      case S::kTemplate:
        return TemplateStep(previous);
    }
  }

  void ActiveStep(MessageSide side) {
    MessagePart part = Part(side);
    const SwitchField& field = Fields(side).active;
    bool on = part.active();
    EditSwitch(context_, field, on, flow_);
    // Checked after the edit and whether or not the switch was changed, so a message that was
    // already active is also turned off when its step is run with the directory missing.
    if (on && environment_.templateDirMissing) {
      ShowActivationWarning(context_);
      on = false;
      DrawSwitch(context_, field, on);
    }
    if (on != part.active()) part.setActive(on);
  }

  void AreaTypeStep(MessageSide side) {
    MessagePart part = Part(side);
    std::string area = part.area();
    // This editor reports Esc in its result instead of in the flow, so it is carried over by hand;
    // AreaStep does the same.
    if (EditAreaType(context_, area, Fields(side).area, flow_.state).escaped) flow_.escaped = true;
    if (area != part.area()) part.setArea(area);
  }

  void MsgTypeStep(MessageSide side) {
    MessagePart part = Part(side);
    // Only the user part of a kind with netmail is offered 'N', which is why the NetMail dialog
    // below can take the whole record and no side.
    const MsgTypeChoices types = MsgTypes(side == MessageSide::kUser && kind_.userNetmail);
    int index = MsgTypeIndex(types, part.msgType());
    EditChoice(context_, Fields(side).msgType, index, flow_);
    const char type = types.letters[static_cast<size_t>(index)];
    if (type != part.msgType()) part.setMsgType(type);
    // The file attach step is skipped for echomail, so a flag left on could not be turned off
    // there, and the subject would still be treated as a file name.
    if (type == 'E' && side == MessageSide::kUser && record_.fileAttach()) {
      record_.setFileAttach(false);
    }
    // The chosen type is already stored; Esc only keeps its dialog from opening.
    if (flow_.escaped) return;
    if (type == 'E') RunEchoMailDialog(context_, part, flow_);
    if (type == 'N') RunNetMailDialog(context_, record_, flow_);
  }

  void TemplateNameStep(MessageSide side) {
    MessagePart part = Part(side);
    std::string name = part.templateName();
    EditText(context_, Fields(side).templateName, name, flow_);
    // Cut before the comparison, so that the stored name is compared with what would really be
    // stored.
    name = CutTemplateName(name);
    if (name != part.templateName()) part.setTemplateName(name);
  }

  void CoSysopStep() {
    bool on = record_.coSysopFeature();
    EditSwitch(context_, view_.sysop().extra, on, flow_);
    if (on && !flow_.escaped) RunCoSysopDialog(context_, record_, !IsReport(), flow_);
    // The feature cannot stay on without a name. This is tested after the dialog, where names can
    // be entered, and also when Esc skipped the dialog.
    if (on && NoCoSysopNames(record_)) on = false;
    if (on != record_.coSysopFeature()) record_.setCoSysopFeature(on);
  }

  void FileAttachStep() {
    bool on = record_.fileAttach();
    EditSwitch(context_, view_.user().extra, on, flow_);
    if (on != record_.fileAttach()) record_.setFileAttach(on);
  }

  void AreaStep(MessageSide side) {
    MessagePart part = Part(side);
    std::string area = part.area();
    if (EditArea(context_, area, Fields(side).area, flow_.state).escaped) flow_.escaped = true;
    if (area != part.area()) part.setArea(area);
  }

  void KindFieldStep() {
    switch (kind_.field) {
      // The day of the week has a step of its own, so there is nothing to edit here.
      case KindField::kNone:
      case KindField::kDayOfWeek:
        return;
      case KindField::kDoorFeature: {
        MainBlock& main = config_.main();
        bool on = main.doorFeature();
        EditSwitch(context_, DoorFeatureField(kind_), on, flow_);
        // Stored before the strings dialog opens, so the switch keeps its new value however that
        // dialog is left.
        if (on != main.doorFeature()) main.setDoorFeature(on);
        if (on && !flow_.escaped) RunDoorStringsDialog(context_, main, flow_);
        return;
      }
      case KindField::kKeyword: {
        std::string keyword = record_.keyword();
        EditText(context_, KeywordField(kind_), keyword, flow_);
        if (keyword != record_.keyword()) record_.setKeyword(keyword);
        return;
      }
      case KindField::kNumbers:
        for (int i = 0; i < kind_.numberCount; ++i) {
          const KindNumber& number = kind_.numbers[static_cast<size_t>(i)];
          const long current = (record_.*number.get)();
          const std::optional<long> typed =
              EditNumber(context_, KindNumberField(number), current, flow_);
          // No number came back: the step ends with this one unchanged, while those entered before
          // it are already stored.
          if (!typed) return;
          // The record holds 16-bit numbers, so a field must not admit values outside -32768 to
          // 32767.
          if (*typed != current) (record_.*number.set)(static_cast<int16_t>(*typed));
          if (flow_.state != kFormNormal) return;  // F3 or F5 jumps at once
        }
        return;
    }
  }

  void PostToStep() {
    std::string name = record_.postTo();
    EditText(context_, PostToField(), name, flow_);
    // Also fills in a Post To that the NetMail dialog cleared, once the message is no longer
    // netmail.
    if (name.empty()) name = "All";
    if (name != record_.postTo()) record_.setPostTo(name);
  }

  void SubjectStep() {
    const bool file = record_.fileAttach();
    const TextField field = SubjectField(view_.layout().subjectRow, file);
    std::string text = record_.subject();
    for (;;) {
      EditText(context_, field, text, flow_);
      if (flow_.escaped || !file) break;
      // Trailing blanks would become part of the file name looked up. An empty name is accepted
      // without a lookup.
      text = TrimTrailing(text, ' ');
      // The file is looked up as the engine opens it when it attaches the file.
      if (text.empty() || FileExists(text)) break;
      ShowFileNotFound(context_);
    }
    if (text != record_.subject()) record_.setSubject(text);
  }

  void TemplateStep(FormStep previous) {
    // A report with a sysop part always opens that part's template; other forms go by the step F5
    // was pressed in.
    const bool sysop = HasSysopPart() && (IsReport() || IsSysopStep(previous));
    MessagePart part = Part(sysop ? MessageSide::kSysop : MessageSide::kUser);
    // The two are joined without a separator, so the directory must end with its own.
    const std::string path = config_.main().setup().templateDir() + part.templateName();
    const TemplateSide side = sysop ? TemplateSide::kSysop : TemplateSide::kUser;
    const std::string loaded = environment_.editTemplate
                                   ? environment_.editTemplate(context_, path, side)
                                   : EditTemplate(context_, path, side);
    // The editor may have loaded or saved another file. Its name, without the directory, becomes
    // the part's template.
    const std::string name = CutTemplateName(SplitTemplatePath(loaded).name);
    if (name != part.templateName()) part.setTemplateName(name);
  }

  EditorContext& context_;
  const FormEnvironment& environment_;
  KivoConfig& config_;
  const MessageFormKind& kind_;
  WorkingMessage& work_;
  MessageConfig record_;
  FormView view_;
  FieldFlow flow_;
};

}  // namespace

void RunMessageForm(EditorContext& context, const FormEnvironment& environment, KivoConfig& config,
                    ConfigKind kind, int slot) {
  WorkingMessage work = OpenMessageSlot(config, kind, slot);
  // The runner is a temporary that is gone after this statement; its edits remain in the working
  // message, which the next line puts back into the configuration.
  FormRunner(context, environment, config, FormKind(kind), slot, work).Run();
  CloseMessageSlot(config, kind, slot, work);
}

void RunReportForm(EditorContext& context, const FormEnvironment& environment, KivoConfig& config,
                   ConfigKind kind) {
  // Reports have no slots to choose from, so the runner is given slot 1.
  WorkingMessage work = OpenReport(config, kind);
  FormRunner(context, environment, config, FormKind(kind), 1, work).Run();
  CloseReport(config, kind, work);
}

}  // namespace kivo::editor
