#include "configtool/mainwindow/Form1.h"

#include "configtool/tools/SystemDatabase.h"
#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace yrel::setarn {

using forms::CheckBox;
using forms::ComboBox;
using forms::CommandButton;
using forms::Label;
using forms::OptionButton;
using forms::TabControl;
using forms::TextBox;

Form1::Form1(Form1Options options) : Form(kCaption), options_(std::move(options)) {
  if (!options_.wait) options_.wait = [](long ms) { Sleep(static_cast<DWORD>(ms)); };
  BuildLayout();
  BindHandlers();
}

Form1::~Form1() {
  CloseDatabases();
  if (instance_) CloseHandle(instance_);
}

void Form1::BuildLayout() {
  Add<TabControl>("SSTab1", std::vector<std::string>{"Configuration", "Microscope", "Laser Modul", "Scan Head", "FCS",
                                                     "NDD", "Firmware"});
  Add<TextBox>("LMsg");
  Add<CommandButton>("CmdRestore").SetCaption("   Restore from History");
  Add<ComboBox>("ComboHistory", ComboBox::Style::DropDownList);
  Add<CommandButton>("CmdStore").SetCaption("Store All Changes");
  Add<CommandButton>("CmdCancel").SetCaption("Exit");
  Add<CommandButton>("mnuSaveas").SetCaption("SaveAs");
  Add<CommandButton>("mnuExit").SetCaption("Exit");
  Add<CommandButton>("mnuAbout").SetCaption("About");
  Add<Label>("LVersion");
  Add<TextBox>("LDatabasePath");

  // Configuration page.
  for (const char* label : {"LConfiguration", "LIDMicroscope", "LIDLasermodul", "LIDFCS", "Frame2", "LabelPort"})
    Add<Label>(label);
  Add<CommandButton>("CmdClearHistory").SetCaption("Clear History");
  Add<CommandButton>("CmdEditConf").SetCaption("Edit Conf.");
  Add<CommandButton>("CmdSetSCSI");
  Add<CommandButton>("CmdFocusStep");
  Add<TextBox>("EScsi").SetVisible(false);
  Add<ComboBox>("ComboMicroscops", ComboBox::Style::DropDownList);
  Add<ComboBox>("ComboConnection", ComboBox::Style::DropDownList);
  for (const char* combo : {"ComboConnectionUVLaser", "ComboConnectionNLOLaser", "ComboConnectionAOTF",
                            "ComboConnectionAOM", "ComboConnectionPiezo", "ComboCamera"})
    Add<ComboBox>(combo, ComboBox::Style::DropDownCombo);
  Add<ComboBox>("ComboBrixType", ComboBox::Style::DropDownList).SetVisible(false);
  for (const char* box : {"CheckImageFlip", "CheckBRIX", "CheckNDD", "CheckStage", "CheckPiezo", "CheckPiezo1",
                          "CheckTransmissionMirror", "CheckTransmissionPmt", "CheckNDD1", "CheckNDD2", "CheckLineIR"})
    Add<CheckBox>(box);
  Check("CheckPiezo").SetVisible(false);
  for (const char* option : {"OptionButtonHeadNone", "OptionButtonHeadSideport", "OptionButtonHeadBasePort",
                             "OptionButtonHeadUpright"})
    Add<OptionButton>(option, &Group("Head"));
  for (const char* option : {"OptionButtonFCSNone", "OptionButtonFCSSideport", "OptionButtonFCSBaseport"})
    Add<OptionButton>(option, &Group("FCS Head"));
  Add<OptionButton>("OptionHandwheelyes", &Group("Hand Wheel"));
  Add<OptionButton>("OptionHandwheelno", &Group("Hand Wheel"));
  Add<OptionButton>("OptionTransmMirrorMot", &Group("Transmission Mirror"));
  Add<OptionButton>("OptionTransmMirrorMan", &Group("Transmission Mirror"));

  // The NDD, FCS and Microscope pages' controls that this window's start-up and store use.
  Add<ComboBox>("ComboNDDTransm", ComboBox::Style::DropDownList);
  Add<ComboBox>("ComboNDDRefl", ComboBox::Style::DropDownList);
  const std::pair<const char*, const char*> dampening[] = {{"EU100", "10.0"}, {"EU10", "3.8"}, {"EU1", "2.5"},
                                                           {"EU01", "1.3"}};
  for (const auto& [box, text] : dampening) Add<TextBox>(box).SetText(text);
  for (const char* combo : {"ComboOptovar", "ComboBaseport", "ComboSideport", "ComboCameraPort"})
    Add<ComboBox>(combo, ComboBox::Style::DropDownList);

  // The pages the controls sit on; the rest lies outside the tabs.
  static const char* const kOutside[] = {"SSTab1", "LMsg", "CmdRestore", "ComboHistory", "CmdStore", "CmdCancel",
                                         "mnuSaveas", "mnuExit", "mnuAbout"};
  const std::pair<std::vector<const char*>, int> pages[] = {
      {{"LIDMicroscope", "ComboOptovar", "ComboBaseport", "ComboSideport", "ComboCameraPort", "LabelPort"}, 1},
      {{"LIDLasermodul", "ComboConnectionUVLaser", "ComboConnectionNLOLaser", "ComboConnectionAOTF",
        "ComboConnectionAOM", "CheckLineIR"}, 2},
      {{"LIDFCS", "ComboConnectionPiezo", "CheckPiezo1", "EU100", "EU10", "EU1", "EU01"}, 4},
      {{"ComboNDDTransm", "ComboNDDRefl", "CheckNDD1", "CheckNDD2"}, 5},
      {{"CmdSetSCSI"}, 6}};
  for (const std::string& name : Order()) {
    bool outside = false;
    for (const char* other : kOutside) outside = outside || name == other;
    if (!outside) Get<forms::Control>(name).SetPage(0);
  }
  for (const auto& [names, page] : pages)
    for (const char* name : names) Get<forms::Control>(name).SetPage(page);
}

void Form1::BindHandlers() {
  // Loaders of the pages; those of pages not built yet are absent and skipped.
  loaders_ = {{"LoadConfigurationPage", [this] { LoadConfigurationPage(); }}};
  Bind("SSTab1", [this] { TabClick(); }, false);
  Bind("CmdEditConf", [this] { EditConfClick(); }, false);
  Bind("CheckNDD", [this] { CheckNddClick(); }, true);
  // Store, restore, history, save-as and leaving close and reopen the
  // databases themselves, so they run outside a user transaction.
  Button("CmdStore").OnClick([this] { StoreClick(); });
  Button("CmdRestore").OnClick([this] { RestoreClick(); });
  Button("CmdClearHistory").OnClick([this] { ClearHistoryClick(); });
  Button("mnuSaveas").OnClick([this] { SaveAsClick(); });
  Button("CmdCancel").OnClick([this] { ExitClick(); });
  Button("mnuExit").OnClick([this] { ExitClick(); });
  Button("mnuAbout").OnClick([this] { AboutClick(); });
}

void Form1::Bind(const std::string& control, std::function<void()> handler, bool edits) {
  handlers_[control] = handler;
  Get<forms::Control>(control).OnClick([this, handler, edits] { UserAction(handler, edits); });
}

void Form1::RunLoader(const std::string& name) {
  const auto found = loaders_.find(name);
  if (found != loaders_.end()) found->second();
}

void Form1::RunHandler(const std::string& name) {
  const auto found = handlers_.find(name);
  if (found != handlers_.end()) found->second();
}

void Form1::UserAction(const std::function<void()>& handler, bool edits) {
  // A handler run by a loader or by another handler belongs to its action.
  if (actionDepth_ > 0 || !system_ || !system_->IsOpen()) {
    handler();
    return;
  }
  CDaoWorkspace* workspace = CDaoWorkspace::Default();
  ++actionDepth_;
  const bool wasActive = HandlersActive;
  const int pointer = MousePointer();
  workspace->BeginTrans();
  try {
    handler();
    workspace->CommitTrans();
    if (edits && wasActive) UnsavedEdits = true;
  } catch (CDaoException* e) {
    workspace->Rollback();
    HandlersActive = wasActive;
    SetMousePointer(pointer);
    ReportFailure("The change was undone", e);
  }
  --actionDepth_;
}

void Form1::ShowMessage(const std::string& text) { Text("LMsg").SetText(text); }

void Form1::Beep() { MessageBeep(MB_OK); }

void Form1::ReportFailure(const std::string& what, CDaoException* e) {
  const std::string text = what + ": " + (e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : std::string());
  e->Delete();
  Beep();
  ShowMessage(text);
  MessageBoxA(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
}

bool Form1::Ask(const std::string& question) {
  return MessageBoxA(nullptr, question.c_str(), kTitle, MB_YESNO | MB_SETFOREGROUND) == IDYES;
}

bool Form1::ConfirmDiscard() {
  return !UnsavedEdits || Ask("The changes made since the last store are not stored. Discard them ?");
}

void Form1::LockWindow() {
  Tabs().SetEnabled(false);
  Button("CmdRestore").SetEnabled(false);
  Combo("ComboHistory").SetEnabled(false);
  Button("CmdClearHistory").SetEnabled(false);
  Button("CmdStore").SetEnabled(false);
  Button("mnuSaveas").SetEnabled(false);
}

void Form1::CloseDatabases() {
  if (SystemDatabase() == system_.get()) SetSystemDatabase(nullptr);
  if (system_ && system_->IsOpen()) system_->Close();
  system_.reset();
  if (template_ && template_->IsOpen()) template_->Close();
  template_.reset();
}

void Form1::Unload() {
  CloseDatabases();
  flash_.Unload();
  unloaded_ = true;
}

bool Form1::QueryClose() {
  if (!ConfirmDiscard()) return false;
  Unload();
  return true;
}

void Form1::ExitClick() { QueryClose(); }

void Form1::AboutClick() {
  frmAbout about(kTitle, options_.version);
  about.ShowModal();
}

}  // namespace yrel::setarn
