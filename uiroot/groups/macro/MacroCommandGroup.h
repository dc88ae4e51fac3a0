#pragma once
// CMacroCommandGroup: the "Macro." commands: loading, creating, saving and
// unloading macro projects, editing, stepping, running and deleting their
// macros, recording, the macro editor, the sixteen macro buttons and the
// image-modification button, and commands that run a macro of a project
// named in their own text. The macro engine is the host's; the group keeps
// the lists and selections the dialogs show, and the host keeps the buttons.
//
// Owner: the root, which creates it after login (one COM reference) and
// releases it at logout. Main thread only.
#include <string>
#include <vector>

#include "interfaces/automation/IVobrinProject.h"
#include "platform/atl/AtlBase.h"
#include "uiroot/framework/AutomationLinks.h"
#include "uiroot/framework/CommandGroup.h"
#include "uiroot/framework/SharedValueListener.h"

namespace frontis {

class CMacroCommandGroup : public CComObjectRootEx<CComSingleThreadModel>,
                           public CSharedValueListener,
                           public CAutomationLinks,
                           public CCommandGroup<CMacroCommandGroup> {
 public:
  BEGIN_COM_MAP(CMacroCommandGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  static constexpr int kCommandCount = 45;
  static constexpr int kButtonCount = 16;
  static constexpr LONG kImageButton = 19;
  static constexpr LONG kFirstRunFromFile = 1000;  // clear of the fixed ids (45 is the image button)

  CMacroCommandGroup() { Rebuild(); }
  void FinalRelease() { SetCommandDistributor(nullptr); }

  bool BuildCommands();

  int IsVisible(LONG id);
  int IsEnabled(LONG id);
  int IsChecked(LONG id);
  LONG GetListSize(LONG id);
  BOOL GetListString(LONG id, LONG index, CCommandText& text);
  LONG GetLongValue(LONG id);
  BOOL ListSelection(LONG id, LONG index);
  BOOL GetStringValue(LONG id, CCommandText& text);
  BOOL PutText(LONG id, const char* text);
  BOOL Execute(LONG id);
  BOOL RequestRunFromFile(LONG id, const char* parameters);

  void OnEvent(LONG eventNumber, const VARIANT& value) override;

  // The project file a run-from-file entry names: its file part confined to
  // the macro folders (the program folder, else its "Macros\"), ".qvb" when
  // it has no extension. False for a drive, a directory or "..".
  static bool ConfinedProjectFile(const std::string& filePart, const std::string& programFolder, std::string& file);

 private:
  IKqvApplication* App() { return Application(); }
  bool RefreshProjects();
  bool RefreshMacros();
  void RefreshButtonMacros();
  void SelectProjectOf(IVobrinProject* project);
  // The selected project, checked against the host's current list by path.
  CComPtr<IVobrinProject> SelectedProject();
  // The selected macro's name, checked against the project's current macros.
  bool SelectedMacro(IVobrinProject* project, std::string& name);
  BOOL ProjectInfo(CCommandText& text);
  BOOL LoadByDialog();
  void LoadButton(LONG button);
  BOOL PressButton(LONG button, bool deleteWhenGone);
  BOOL RunFromFile(LONG k);
  std::string ButtonText(const char16_t* member, LONG button);
  bool PutButtonText(const char16_t* member, LONG button, const std::string& text);
  bool DeleteButton(LONG button);
  void Message(const char* text);
  void Announce(std::initializer_list<LONG> ids);

  std::vector<std::string> projects_;
  LONG selectedProject_ = 0;
  std::vector<std::string> macros_;
  LONG selectedMacro_ = 0;
  std::string recordName_;
  bool editOnEnd_ = false;
  LONG page_ = 0;
  LONG selectedButton_ = -1;
  std::string buttonCaption_, buttonProject_;
  std::vector<std::string> buttonMacros_;
  LONG selectedButtonMacro_ = 0;
  std::vector<std::string> runFromFile_;
};

}  // namespace frontis
