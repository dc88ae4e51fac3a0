#include "uiroot/groups/macro/MacroCommandGroup.h"

#include <strings.h>

#include "platform/base/FileApi.h"
#include "platform/base/Module.h"
#include "uiroot/framework/LateCall.h"

namespace frontis {

namespace {

enum class Shape { kAction, kText, kList, kSwitch, kEditText, kButton, kImageButton, kRequest };

struct MacroCommand {
  const char* name;
  LONG id;
  Shape shape;
};

constexpr MacroCommand kCommands[CMacroCommandGroup::kCommandCount] = {
    {"Macro.Project.New", 0, Shape::kAction},        {"Macro.Project.Load", 1, Shape::kAction},
    {"Macro.Project.Unload", 2, Shape::kAction},     {"Macro.Project.Save", 3, Shape::kAction},
    {"Macro.Project.SaveAs", 4, Shape::kAction},     {"Macro.Project.Info", 11, Shape::kText},
    {"Macro.Editor", 12, Shape::kAction},            {"Macro.Project.Projects", 5, Shape::kList},
    {"Macro.Macro.Macros", 6, Shape::kList},         {"Macro.Macro.Edit", 7, Shape::kAction},
    {"Macro.Macro.Run", 8, Shape::kAction},          {"Macro.Macro.Step", 9, Shape::kAction},
    {"Macro.Macro.Delete", 10, Shape::kAction},      {"Macro.Record.Start", 13, Shape::kAction},
    {"Macro.Record.Stop", 14, Shape::kAction},       {"Macro.Record.Cancel", 15, Shape::kAction},
    {"Macro.Record.EditOnEnd", 17, Shape::kSwitch},  {"Macro.Record.Name", 16, Shape::kEditText},
    {"Macro.Page.Edit", 18, Shape::kSwitch},         {"Macro.Page.Assign", 19, Shape::kSwitch},
    {"Macro.Button.Buttons", 20, Shape::kList},      {"Macro.Button.Name", 21, Shape::kEditText},
    {"Macro.Button.Project", 22, Shape::kText},      {"Macro.Button.Macros", 23, Shape::kList},
    {"Macro.Button.Apply", 24, Shape::kAction},      {"Macro.Button.Delete", 25, Shape::kAction},
    {"Macro.Button.ProjectLoad", 26, Shape::kAction}, {"Macro.Button.Button1", 27, Shape::kButton},
    {"Macro.Button.Button2", 28, Shape::kButton},    {"Macro.Button.Button3", 29, Shape::kButton},
    {"Macro.Button.Button4", 30, Shape::kButton},    {"Macro.Button.Button5", 31, Shape::kButton},
    {"Macro.Button.Button6", 32, Shape::kButton},    {"Macro.Button.Button7", 33, Shape::kButton},
    {"Macro.Button.Button8", 34, Shape::kButton},    {"Macro.Button.Button9", 35, Shape::kButton},
    {"Macro.Button.Button10", 36, Shape::kButton},   {"Macro.Button.Button11", 37, Shape::kButton},
    {"Macro.Button.Button12", 38, Shape::kButton},   {"Macro.Button.Button13", 39, Shape::kButton},
    {"Macro.Button.Button14", 40, Shape::kButton},   {"Macro.Button.Button15", 41, Shape::kButton},
    {"Macro.Button.Button16", 42, Shape::kButton},   {"Macro.Button.ModifyImage", 45, Shape::kImageButton},
    {"Macro.Macro.RunFromFile", 43, Shape::kRequest},
};

constexpr LONG kFirstButton = 27, kLastButton = 42, kModifyImage = 45;
constexpr LONG kEventMacroSaved = 1006;
constexpr LONG kTypeError = 1;

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

std::string Text(BSTR text) { return text ? yrel::com::BstrToUtf8(text) : std::string(); }

// Called as Succeeded(call(&success, ...), success): the flag is taken by
// reference, so it is read after the call whatever order the arguments take.
bool Succeeded(HRESULT hr, const SHORT& success) { return SUCCEEDED(hr) && success; }

// The folder of the program file, with its separator.
std::string ProgramFolder() {
  char path[260] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length < sizeof path ? length : 0);
  const size_t cut = folder.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool CMacroCommandGroup::BuildCommands() {
  using G = CMacroCommandGroup;
  int base = 0;
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    Record* r = BuildRecord(base, k, kCommands[k].name, kCommands[k].id);
    if (!r) return false;
    switch (kCommands[k].shape) {
      case Shape::kAction: r->ExecuteCommand = &G::Execute; break;
      case Shape::kText: r->GetStringValue = &G::GetStringValue; break;
      case Shape::kEditText:
        r->GetStringValue = &G::GetStringValue;
        r->SetStringValue = &G::PutText;
        break;
      case Shape::kList:
        r->GetListSize = &G::GetListSize;
        r->GetListString = &G::GetListString;
        r->GetLongValue = &G::GetLongValue;
        r->ExecuteListSelection = &G::ListSelection;
        break;
      case Shape::kSwitch:
        r->IsChecked = &G::IsChecked;
        r->ExecuteCommand = &G::Execute;
        break;
      case Shape::kImageButton: r->IsVisible = &G::IsVisible; [[fallthrough]];
      case Shape::kButton:
        r->IsEnabled = &G::IsEnabled;
        r->GetStringValue = &G::GetStringValue;
        r->ExecuteCommand = &G::Execute;
        break;
      case Shape::kRequest: r->RequestForServer = &G::RequestRunFromFile; break;
    }
  }
  return true;
}

void CMacroCommandGroup::Announce(std::initializer_list<LONG> ids) {
  for (LONG id : ids) FireCommandChanged(id);
}

// ---------------------------------------------------------------- host values

std::string CMacroCommandGroup::ButtonText(const char16_t* member, LONG button) {
  VARIANT result;
  VariantInit(&result);
  if (FAILED(LateCall(Tools(), member, DISPATCH_PROPERTYGET, {Long(button)}, &result))) return std::string();
  const std::string text = result.vt == VT_BSTR ? Text(result.bstrVal) : std::string();
  VariantClear(&result);
  return text;
}

bool CMacroCommandGroup::PutButtonText(const char16_t* member, LONG button, const std::string& text) {
  CComVariant value(text.c_str());
  return SUCCEEDED(LateCall(Tools(), member, DISPATCH_PROPERTYPUT, {Long(button), value}, nullptr));
}

bool CMacroCommandGroup::DeleteButton(LONG button) {
  VARIANT result;
  VariantInit(&result);
  bool deleted = false;
  if (FAILED(LateCall(Tools(), u"MacroButtonDelete", DISPATCH_METHOD, {Long(button)}, &result))) return false;
  ResultBool(result, deleted);
  VariantClear(&result);
  return deleted;
}

void CMacroCommandGroup::Message(const char* text) {
  CComVariant message(text);
  VARIANT result;
  VariantInit(&result);
  LateCall(Tools(), u"DisplayMessage", DISPATCH_METHOD, {Long(kTypeError), message}, &result);
  VariantClear(&result);
}

// ---------------------------------------------------------------- lists

bool CMacroCommandGroup::RefreshProjects() {
  projects_.clear();
  bool read = false;
  LONG count = 0;
  if (App() && SUCCEEDED(App()->ProjectCount(&count))) {
    read = true;
    for (LONG i = 0; i < count; ++i) {
      SHORT success = 0;
      CComBSTR path;
      if (!Succeeded(App()->ProjectPath(i, &success, &path), success)) {
        read = false;
        break;
      }
      projects_.push_back(Text(path));
    }
  }
  FireCommandListChanged(5);
  FireCommandChanged(5);
  return read;
}

bool CMacroCommandGroup::RefreshMacros() {
  macros_.clear();
  bool read = false;
  if (App() && selectedProject_ >= 0 && selectedProject_ < static_cast<LONG>(projects_.size())) {
    SHORT success = 0;
    CComPtr<IVobrinProject> project;
    LONG count = 0;
    if (Succeeded(App()->get_ProjectObjectByIndex(selectedProject_, &success, &project), success) && project &&
        SUCCEEDED(project->get_MacroNumber(&count))) {
      read = true;
      for (LONG i = 0; i < count; ++i) {
        CComBSTR name;
        if (FAILED(project->get_MacroName(i, &name))) {
          read = false;
          break;
        }
        macros_.push_back(Text(name));
      }
    }
  }
  FireCommandListChanged(6);
  FireCommandChanged(6);
  return read;
}

void CMacroCommandGroup::RefreshButtonMacros() {
  buttonMacros_.clear();
  for (size_t i = 0; i < projects_.size(); ++i) {
    if (projects_[i] != buttonProject_) continue;
    SHORT success = 0;
    CComPtr<IVobrinProject> project;
    LONG count = 0;
    if (Succeeded(App()->get_ProjectObjectByIndex(static_cast<LONG>(i), &success, &project), success) && project &&
        SUCCEEDED(project->get_MacroNumber(&count)))
      for (LONG m = 0; m < count; ++m) {
        CComBSTR name;
        if (FAILED(project->get_MacroName(m, &name))) break;
        buttonMacros_.push_back(Text(name));
      }
    break;
  }
  RefreshMacros();
  FireCommandChanged(6);
}

void CMacroCommandGroup::SelectProjectOf(IVobrinProject* project) {
  CComBSTR path;
  if (project) project->get_ProjectPath(&path);
  const std::string wanted = Text(path);
  RefreshProjects();
  for (size_t i = 0; i < projects_.size(); ++i)
    if (projects_[i] == wanted) {
      selectedProject_ = static_cast<LONG>(i);
      break;
    }
  selectedMacro_ = 0;
  RefreshMacros();
  Announce({5, 11});
}

CComPtr<IVobrinProject> CMacroCommandGroup::SelectedProject() {
  CComPtr<IVobrinProject> project;
  if (!App() || selectedProject_ < 0 || selectedProject_ >= static_cast<LONG>(projects_.size())) return project;
  // The list may be stale: the host's project at that index must still be the one the user chose.
  SHORT success = 0;
  CComBSTR path;
  if (!Succeeded(App()->ProjectPath(selectedProject_, &success, &path), success) ||
      Text(path) != projects_[selectedProject_])
    return project;
  success = 0;
  if (!Succeeded(App()->get_ProjectObjectByIndex(selectedProject_, &success, &project), success)) project.Release();
  return project;
}

bool CMacroCommandGroup::SelectedMacro(IVobrinProject* project, std::string& name) {
  if (!project || selectedMacro_ < 0 || selectedMacro_ >= static_cast<LONG>(macros_.size())) return false;
  CComBSTR current;
  if (FAILED(project->get_MacroName(selectedMacro_, &current)) || Text(current) != macros_[selectedMacro_])
    return false;
  name = macros_[selectedMacro_];
  return true;
}

LONG CMacroCommandGroup::GetListSize(LONG id) {
  switch (id) {
    case 5: return static_cast<LONG>(projects_.size());
    case 6: return static_cast<LONG>(macros_.size());
    case 20: return kButtonCount;
    case 23: return static_cast<LONG>(buttonMacros_.size());
    default: return 0;
  }
}

BOOL CMacroCommandGroup::GetListString(LONG id, LONG index, CCommandText& text) {
  switch (id) {
    case 5: return text.Assign(projects_[index].c_str()) != 0;
    case 6: return text.Assign(macros_[index].c_str()) != 0;
    case 20: return index < kButtonCount && text.Format("Button%d", static_cast<int>(index + 1));
    case 23: return text.Assign(buttonMacros_[index].c_str()) != 0;
    default: return FALSE;
  }
}

LONG CMacroCommandGroup::GetLongValue(LONG id) {
  switch (id) {
    case 5: return selectedProject_;
    case 6: return selectedMacro_;
    case 20: return selectedButton_;
    case 23: return selectedButtonMacro_;
    default: return -1;
  }
}

BOOL CMacroCommandGroup::ListSelection(LONG id, LONG index) {
  switch (id) {
    case 5:
      selectedProject_ = index;
      RefreshMacros();
      Announce({11, 6});
      break;
    case 6: selectedMacro_ = index; break;
    case 23: selectedButtonMacro_ = index; break;
    case 20:
      selectedButton_ = index;
      LoadButton(index);
      FireCommandListChanged(23);
      FireCommandChanged(23);
      break;
    default: break;
  }
  return TRUE;
}

// ---------------------------------------------------------------- texts and states

int CMacroCommandGroup::IsVisible(LONG id) { return id == kModifyImage && IsEnabled(id); }

int CMacroCommandGroup::IsEnabled(LONG id) {
  if (id == kModifyImage) return FileExists(ButtonText(u"MacroButtonPath", kImageButton));
  return id >= kFirstButton && id <= kLastButton && !ButtonText(u"MacroButtonCaption", id - kFirstButton).empty();
}

int CMacroCommandGroup::IsChecked(LONG id) {
  switch (id) {
    case 17: return editOnEnd_;
    case 18: return page_ == 0;
    case 19: return page_ == 1;
    default: return FALSE;
  }
}

BOOL CMacroCommandGroup::ProjectInfo(CCommandText& text) {
  text.Empty();
  CComPtr<IVobrinProject> project = SelectedProject();
  if (!project) return TRUE;
  CComBSTR created, author, modified, modifiedAuthor;
  LONG revision = 0, version = 0;
  if (FAILED(project->get_Created(&created)) || FAILED(project->get_Author(&author)) ||
      FAILED(project->get_Modified(&modified)) || FAILED(project->get_ModifiedAuthor(&modifiedAuthor)) ||
      FAILED(project->get_Revision(&revision)) || FAILED(project->get_Version(&version)))
    return TRUE;
  return text.Format("Created: %s - %s\nModified: %s - %s\nRevision: %d\nVBA Version: %d\n", Text(created).c_str(),
                     Text(author).c_str(), Text(modified).c_str(), Text(modifiedAuthor).c_str(),
                     static_cast<int>(revision), version < 3 ? 5 : 6) != 0;
}

BOOL CMacroCommandGroup::GetStringValue(LONG id, CCommandText& text) {
  text.Empty();
  switch (id) {
    case 11: return ProjectInfo(text);
    case 16: return text.Assign(recordName_.c_str()) != 0;
    case 21: return text.Assign(buttonCaption_.c_str()) != 0;
    case 22: return text.Assign(buttonProject_.c_str()) != 0;
    case kModifyImage: return text.Assign(ButtonText(u"MacroButtonCaption", kImageButton).c_str()) != 0;
    default: {
      if (id < kFirstButton || id > kLastButton) return FALSE;
      const std::string caption = ButtonText(u"MacroButtonCaption", id - kFirstButton);
      return text.Assign(caption.empty() ? "n.n" : caption.c_str()) != 0;
    }
  }
}

BOOL CMacroCommandGroup::PutText(LONG id, const char* text) {
  if (!text) return FALSE;
  if (id == 16) recordName_ = text;
  else if (id == 21) buttonCaption_ = text;
  else return FALSE;
  return TRUE;
}

// ---------------------------------------------------------------- buttons

void CMacroCommandGroup::LoadButton(LONG button) {
  const std::string path = ButtonText(u"MacroButtonPath", button);
  const std::string caption = ButtonText(u"MacroButtonCaption", button);
  const std::string macro = ButtonText(u"MacroButtonName", button);
  SHORT success = 0;
  CComPtr<IVobrinProject> project;
  if (App() && !path.empty() && Succeeded(App()->ProjectLoad(CComBSTR(path), &success, &project), success) && project) {
    buttonProject_ = path;
    buttonCaption_ = caption;
  } else {
    buttonProject_.clear();
    buttonCaption_.clear();
  }
  RefreshProjects();
  RefreshButtonMacros();
  for (size_t i = 0; i < buttonMacros_.size(); ++i)
    if (buttonMacros_[i] == macro) {
      selectedButtonMacro_ = static_cast<LONG>(i);
      break;
    }
  Announce({21, 23, 22});
}

BOOL CMacroCommandGroup::PressButton(LONG button, bool reportMissing) {
  const std::string path = ButtonText(u"MacroButtonPath", button);
  const std::string macro = ButtonText(u"MacroButtonName", button);
  SHORT success = 0;
  CComPtr<IVobrinProject> project;
  if (App() && !path.empty() && Succeeded(App()->ProjectLoad(CComBSTR(path), &success, &project), success) && project) {
    RefreshProjects();
    FireCommandChanged(11);
    VARIANT_BOOL running = VARIANT_FALSE;
    if (SUCCEEDED(App()->get_MacroRunning(&running))) project->MacroRun(CComBSTR(macro));
    return TRUE;
  }
  // The stored definition stays: the project may only be out of reach for now.
  if (reportMissing && !path.empty()) Message("Can't load Macro Project.");
  return TRUE;
}

// ---------------------------------------------------------------- run from file

bool CMacroCommandGroup::ConfinedProjectFile(const std::string& filePart, const std::string& programFolder,
                                             std::string& file) {
  if (filePart.empty() || filePart.find_first_of(":\\/") != std::string::npos ||
      filePart.find("..") != std::string::npos)
    return false;
  std::string name = filePart;
  if (name.find('.') == std::string::npos) name += ".qvb";
  file = programFolder + name;
  if (!FileExists(file)) file = programFolder + "Macros/" + name;
  return true;
}

BOOL CMacroCommandGroup::RequestRunFromFile(LONG, const char* parameters) {
  if (!parameters) return FALSE;
  const std::string text(parameters);
  size_t at = text.find(' ');
  if (at == std::string::npos) return FALSE;
  at = text.find_first_not_of(' ', at);
  if (at == std::string::npos) return FALSE;
  const LONG k = static_cast<LONG>(runFromFile_.size());
  runFromFile_.push_back(text.substr(at));
  int index = -1;
  for (int i = 0; i < Records().GetCount(); ++i)
    if (Records().GetAt(i)->DistributorHandle == 0) {
      index = i;
      break;
    }
  Record* record = index >= 0 ? Records().GetAt(index) : Records().GetAtGrow(Records().GetCount());
  if (!record) return FALSE;
  if (index < 0) index = Records().GetCount() - 1;
  *record = Record();
  if (!record->Name.Assign(parameters)) return FALSE;
  record->CommandId = kFirstRunFromFile + k;
  record->ExecuteCommand = &CMacroCommandGroup::Execute;
  RegisterCommand(index);
  return TRUE;
}

BOOL CMacroCommandGroup::RunFromFile(LONG k) {
  if (k < 0 || k >= static_cast<LONG>(runFromFile_.size()) || !App()) return FALSE;
  const std::string& entry = runFromFile_[k];
  const size_t blank = entry.find(' ');
  const std::string filePart = entry.substr(0, blank);
  std::string macro;
  if (blank != std::string::npos) {
    const size_t start = entry.find_first_not_of(' ', blank);
    if (start != std::string::npos) macro = entry.substr(start);
  }
  std::string file;
  if (!ConfinedProjectFile(filePart, ProgramFolder(), file)) return FALSE;
  CComPtr<IVobrinProject> project;
  for (size_t i = 0; i < projects_.size(); ++i) {
    if (strcasecmp(projects_[i].c_str(), file.c_str()) != 0) continue;
    SHORT success = 0;
    if (!Succeeded(App()->get_ProjectObjectByIndex(static_cast<LONG>(i), &success, &project), success)) return FALSE;
    break;
  }
  if (!project) {
    SHORT success = 0;
    if (!Succeeded(App()->ProjectLoad(CComBSTR(file), &success, &project), success) || !project) return FALSE;
    RefreshProjects();
    FireCommandChanged(11);
  }
  if (macro.empty()) {
    CComBSTR first;
    if (FAILED(project->get_MacroName(0, &first))) return FALSE;
    macro = Text(first);
  }
  return SUCCEEDED(project->MacroRun(CComBSTR(macro)));
}

// ---------------------------------------------------------------- commands

BOOL CMacroCommandGroup::LoadByDialog() {
  SHORT success = 0;
  CComPtr<IVobrinProject> project;
  if (!App() || !Succeeded(App()->ProjectLoadDialog(&success, &project), success)) {
    Message("Can't load Macro Project.");
    return FALSE;
  }
  SelectProjectOf(project);
  return TRUE;
}

BOOL CMacroCommandGroup::Execute(LONG id) {
  if (id >= kFirstButton && id <= kLastButton) return PressButton(id - kFirstButton, true);
  if (id == kModifyImage) return PressButton(kImageButton, false);
  if (id >= kFirstRunFromFile) return RunFromFile(id - kFirstRunFromFile);
  IKqvApplication* app = App();
  if (!app) return FALSE;
  switch (id) {
    case 0: {
      SHORT success = 0;
      CComPtr<IVobrinProject> project;
      if (!Succeeded(app->ProjectNew(&success, &project), success)) return FALSE;
      SelectProjectOf(project);
      return TRUE;
    }
    case 1: return LoadByDialog();
    case 2: {
      if (!SelectedProject()) return FALSE;
      SHORT success = 0;
      CComBSTR title;
      if (!Succeeded(app->ProjectTitle(selectedProject_, &success, &title), success)) return FALSE;
      app->ProjectUnLoad(title);
      selectedProject_ = 0;
      RefreshProjects();
      selectedMacro_ = 0;
      RefreshMacros();
      Announce({5, 11});
      return TRUE;
    }
    case 3: case 4: {
      CComPtr<IVobrinProject> project = SelectedProject();
      VARIANT_BOOL saved = VARIANT_FALSE;
      if (!project || FAILED(id == 3 ? project->Save(&saved) : project->SaveAs(&saved)) || !saved) return FALSE;
      RefreshProjects();
      FireCommandChanged(11);
      return TRUE;
    }
    case 7: case 9: case 8: case 10: {
      CComPtr<IVobrinProject> project = SelectedProject();
      std::string name;
      if (!SelectedMacro(project, name)) return FALSE;
      CComBSTR macro(name);
      if (id == 7) return SUCCEEDED(project->MacroEdit(macro));
      if (id == 9) return SUCCEEDED(project->MacroStep(macro));
      if (id == 8) {
        VARIANT_BOOL running = VARIANT_FALSE;
        return SUCCEEDED(app->get_MacroRunning(&running)) && SUCCEEDED(project->MacroRun(macro));
      }
      if (FAILED(project->MacroDelete(macro))) return FALSE;
      selectedMacro_ = 0;
      return RefreshMacros();
    }
    case 12: {
      VARIANT_BOOL shown = VARIANT_FALSE;
      return SUCCEEDED(app->ShowVBAEditor(TRUE, &shown)) && shown;
    }
    case 13: {
      if (projects_.empty()) {
        Message("No loaded macro projects.");
        return FALSE;
      }
      CComPtr<IVobrinProject> project = SelectedProject();
      VARIANT_BOOL started = VARIANT_FALSE;
      return project && SUCCEEDED(project->MacroRecordStart(CComBSTR(recordName_), CComBSTR(std::string_view("")),
                                                            &started)) &&
             started;
    }
    case 14: {
      CComPtr<IVobrinProject> project = SelectedProject();
      if (!project || FAILED(project->MacroRecordEnd(editOnEnd_ ? -1 : 0))) return FALSE;
      RefreshMacros();
      selectedMacro_ = macros_.empty() ? 0 : static_cast<LONG>(macros_.size()) - 1;
      if (editOnEnd_ && !macros_.empty()) project->MacroEdit(CComBSTR(macros_.back()));
      return TRUE;
    }
    case 15: {
      CComPtr<IVobrinProject> project = SelectedProject();
      return project && SUCCEEDED(project->MacroRecordCancel());
    }
    case 17:
      editOnEnd_ = !editOnEnd_;
      FireCommandChanged(17);
      return TRUE;
    case 18: case 19:
      page_ = id - 18;
      Announce({18, 19});
      return TRUE;
    case 24: {
      const LONG b = selectedButton_;
      bool stored = false;
      if (b >= 0 && selectedButtonMacro_ >= 0 && selectedButtonMacro_ < static_cast<LONG>(buttonMacros_.size()) &&
          !buttonMacros_[selectedButtonMacro_].empty() && !buttonProject_.empty()) {
        if (buttonCaption_.empty()) buttonCaption_ = "macro" + std::to_string(b + 1);
        stored = PutButtonText(u"MacroButtonPath", b, buttonProject_) &&
                 PutButtonText(u"MacroButtonName", b, buttonMacros_[selectedButtonMacro_]) &&
                 PutButtonText(u"MacroButtonCaption", b, buttonCaption_);
      }
      if (b >= 0) {
        LoadButton(b);
        FireCommandChanged(b + kFirstButton);
      }
      return stored;
    }
    case 25: {
      const LONG b = selectedButton_;
      if (b < 0) return FALSE;
      const bool deleted = DeleteButton(b);
      LoadButton(b);
      FireCommandChanged(b + kFirstButton);
      return deleted;
    }
    case 26: {
      if (!LoadByDialog()) return FALSE;
      buttonProject_ = projects_[selectedProject_];
      RefreshButtonMacros();
      selectedButtonMacro_ = 0;
      Announce({21, 23, 22});
      return TRUE;
    }
    default: return FALSE;
  }
}

void CMacroCommandGroup::OnEvent(LONG eventNumber, const VARIANT&) {
  if (eventNumber != kEventMacroSaved) return;
  RefreshProjects();
  // The saved project's macros as they now are: a macro written in the
  // editor is in the list once it is saved.
  RefreshMacros();
  FireCommandChanged(11);
}

}  // namespace frontis
