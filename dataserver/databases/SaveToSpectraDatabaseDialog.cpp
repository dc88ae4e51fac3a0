/*
 * Runs one modal dialog over a dye tree and a single record that the fields and the diagram show.
 * ShowManager or ShowSave sets the mode and blocks in DoModal; OnInitDialog builds the tree and
 * the database access, after which OnCommand turns tree notifications, clicks and lost focus into
 * operations. In manager mode a selected dye is read into the record, while in save mode the
 * record stays the measured spectrum until OnOK stores it. A cut only marks its entries; the paste
 * stores the copies first and deletes the sources afterwards.
 */
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"

#include <string>

#include "dataserver/databases/DyeDatabaseTexts.h"
#include "dataserver/databases/ExcitationText.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/databases/FolderNameDialog.h"
#include "platform/base/Module.h"
#include "platform/win/Resources.h"
#include "dataserver/databases/SplineMenu.h"
#include "dataserver/databases/dyedb/core/FolderPath.h"
#include "platform/afx/Edit.h"
#include "platform/atl/AtlBase.h"
#include "platform/afx/WinApp.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Controls.h"
#include "platform/win/Menus.h"
#include "platform/win/Dialogs.h"

namespace {

// The numbers must match the literals in kTemplate, where these names cannot be used; a button id
// changed in one place alone would lose its clicks and its drawing.
constexpr int kTreePlace = 2647, kNewButton = 2651, kRenameButton = 2653, kDeleteButton = 2646, kCutButton = 2645,
              kCopyButton = 2644, kPasteButton = 2652;
constexpr int kNameEdit = 2650, kCommentEdit = 2643, kExcitationEdit = 2648, kMbsEdit = 2649, kObjectiveEdit = 4410;
constexpr int kSpectrum = 2654;
constexpr int kNameLimit = 50;

// Group box 2647 marks where the tree goes: OnInitDialog reads its rectangle and creates the tree
// there. The six command buttons and the spectrum area are owner-drawn, so they depend on the
// WM_DRAWITEM branches of WindowProc. Buttons 1 and 2 are IDOK and IDCANCEL, which manager mode
// relabels and hides.
const char kTemplate[] = R"(3129 DIALOGEX 0, 0, 400, 230
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Save to Spectra Database"
FONT 8, "MS Sans Serif"
BEGIN
    GROUPBOX        "", 2647, 7, 7, 150, 170
    CONTROL         "Ne&w", 2651, "Button", BS_OWNERDRAW | WS_TABSTOP, 7, 182, 48, 14
    CONTROL         "&Rename", 2653, "Button", BS_OWNERDRAW | WS_TABSTOP, 58, 182, 48, 14
    CONTROL         "&Delete", 2646, "Button", BS_OWNERDRAW | WS_TABSTOP, 109, 182, 48, 14
    CONTROL         "Cu&t", 2645, "Button", BS_OWNERDRAW | WS_TABSTOP, 7, 200, 48, 14
    CONTROL         "&Copy", 2644, "Button", BS_OWNERDRAW | WS_TABSTOP, 58, 200, 48, 14
    CONTROL         "&Paste", 2652, "Button", BS_OWNERDRAW | WS_TABSTOP, 109, 200, 48, 14
    LTEXT           "&Name", -1, 165, 9, 40, 8
    EDITTEXT        2650, 210, 7, 130, 14, ES_AUTOHSCROLL
    LTEXT           "&Comment", -1, 165, 27, 40, 8
    EDITTEXT        2643, 210, 25, 130, 28, ES_MULTILINE | ES_AUTOVSCROLL
    LTEXT           "&Excitation", -1, 165, 59, 40, 8
    EDITTEXT        2648, 210, 57, 130, 14, ES_AUTOHSCROLL
    LTEXT           "MBS", -1, 165, 77, 40, 8
    EDITTEXT        2649, 210, 75, 130, 14, ES_AUTOHSCROLL
    LTEXT           "&Objective", -1, 165, 95, 40, 8
    EDITTEXT        4410, 210, 93, 130, 14, ES_AUTOHSCROLL
    LTEXT           "Spectrum", -1, 165, 113, 40, 8
    CONTROL         "", 2654, "Button", BS_OWNERDRAW, 165, 123, 228, 100
    DEFPUSHBUTTON   "&Save", 1, 345, 7, 48, 14
    PUSHBUTTON      "&Cancel", 2, 345, 25, 48, 14
END
)";

// The static initialiser runs once per process, so a second dialog does not add the script again.
// The constructor calls this, which puts the template in place before DoModal needs it.
void EnsureTemplate() {
  static const bool entered = [] {
    yrel::platform::AddDialogScript(AfxGetResourceHandle(), kTemplate);
    return true;
  }();
  (void)entered;
}

std::string Text(const CSafeString& text) { return static_cast<const char*>(text); }

// The bitmap of a command button; 0 for the other controls.
UINT ButtonBitmap(int id) {
  switch (id) {
    case kCopyButton: return 1069;
    case kCutButton: return 1070;
    case kDeleteButton: return 1071;
    case kNewButton: return 1072;
    case kPasteButton: return 1073;
    case kRenameButton: return 1074;
    default: return 0;
  }
}

}  // namespace

CSaveToSpectraDatabaseDialog::CSaveToSpectraDatabaseDialog(CWnd* parent)
    : CExtendedDialog(kSpectraDatabaseTemplate, parent) {
  EnsureTemplate();
}

CSaveToSpectraDatabaseDialog::~CSaveToSpectraDatabaseDialog() = default;

BOOL CSaveToSpectraDatabaseDialog::ShowManager(IUnknown* database) {
  if (!database) return FALSE;
  m_pDatabase = database;
  m_bSaveMode = FALSE;
  DoModal();
  return TRUE;
}

BOOL CSaveToSpectraDatabaseDialog::ShowSave(IUnknown* database, const CDynArray<double>& intensities,
                                            const CDynArray<double>& wavelengths, const CDynArray<double>& excitation,
                                            const char* mbs, const char* objective) {
  if (!database) return FALSE;
  m_record.Empty();
  // Each single wavelength becomes a range of zero width: an excitation of 4.88e-7 m is stored as
  // from 4.88e-7 to 4.88e-7, the paired form that FormatExcitation takes.
  if (!m_record.intensities.CopyFrom(intensities) || !m_record.wavelengths.CopyFrom(wavelengths) ||
      !m_record.excitationFrom.CopyFrom(excitation) || !m_record.excitationTo.CopyFrom(excitation) ||
      !m_record.mbs.Assign(mbs ? mbs : "") || !m_record.objective.Assign(objective ? objective : ""))
    return FALSE;
  m_pDatabase = database;
  m_bSaveMode = TRUE;
  DoModal();
  return TRUE;
}

BOOL CSaveToSpectraDatabaseDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  m_spline = GetSplineDiagramSetting();
  ::SendDlgItemMessageA(m_hWnd, kNameEdit, EM_LIMITTEXT, kNameLimit, 0);
  // The control's procedure is read before SubclassDlgItem replaces it, because WindowProc puts
  // this value back at WM_DESTROY.
  if (HWND spectrum = ::GetDlgItem(m_hWnd, kSpectrum)) {
    m_spectrumProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(spectrum, GWLP_WNDPROC));
    m_spectrumButton = std::make_unique<CButton>();
    if (!m_spectrumButton->SubclassDlgItem(kSpectrum, this)) m_spectrumButton.reset();
  }
  // Manager mode has no record to confirm or discard, so IDOK becomes the close button. Cancel is
  // disabled as well as hidden, since the keyboard mnemonic of a hidden button works while it is
  // enabled.
  if (!m_bSaveMode) {
    CSafeString close, caption;
    if (LoadDyeText(close, kTextClose)) SetDlgItemText(IDOK, close);
    EnableControl(IDCANCEL, FALSE);
    ShowControl(IDCANCEL, FALSE);
    if (LoadDyeText(caption, kTextSpectraDatabase)) SetWindowText(caption);
  }
  RECT place{};
  ::GetWindowRect(::GetDlgItem(m_hWnd, kTreePlace), &place);
  ScreenToClient(&place);
  m_pTree = std::make_unique<CKqvDyeTreeControl>();
  if (!m_pTree->Create(this, place, kDyeTreeControlId)) {
    EndDialog(0);
    return TRUE;
  }
  ::SetWindowPos(m_pTree->m_hWnd, ::GetDlgItem(m_hWnd, kTreePlace), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The access gets the tree control before LoadDyeTree, which fills it. The buttons come last
  // because their state depends on the current node of the loaded tree.
  m_access = std::make_unique<CSpectraDatabaseAccess>(m_pDatabase);
  m_access->SetTreeControl(m_pTree.get());
  UpdateFields();
  m_access->LoadDyeTree();
  UpdateButtons();
  return TRUE;
}

// Shows m_record as it stands and rebuilds the diagram from the same record. In manager mode the
// controls are usable only on a dye; in save mode they stay enabled, since the record there
// belongs to no tree node.
void CSaveToSpectraDatabaseDialog::UpdateFields() {
  CSafeString excitation;
  FormatExcitation(excitation, m_record.excitationFrom, m_record.excitationTo);
  SetDlgItemText(kExcitationEdit, excitation);
  SetDlgItemText(kObjectiveEdit, m_record.objective);
  SetDlgItemText(kMbsEdit, m_record.mbs);
  SetDlgItemText(kNameEdit, m_record.name);
  SetDlgItemText(kCommentEdit, m_record.comment);
  BuildSpectrumDiagram(m_diagram, m_record, m_spline, TRUE);
  RedrawControl(kSpectrum, FALSE);
  if (!m_bSaveMode) {
    const CDyeTreeNode* current = m_pTree ? m_pTree->GetCurrentNode() : nullptr;
    const BOOL dye = current && current->isDye;
    for (int id : {kNameEdit, kCommentEdit, kExcitationEdit, kMbsEdit, kObjectiveEdit, kSpectrum})
      EnableControl(id, dye);
  }
}

void CSaveToSpectraDatabaseDialog::UpdateButtons() {
  const CDyeTreeNode* current = m_pTree ? m_pTree->GetCurrentNode() : nullptr;
  // The root is the node without a parent, so it can be neither deleted, renamed, copied nor cut.
  // Paste depends on the clipboard alone; OnPaste works out the target itself.
  const BOOL entry = current && current->parent;
  EnableControl(kNewButton, TRUE);
  for (int id : {kDeleteButton, kRenameButton, kCopyButton, kCutButton}) EnableControl(id, entry);
  EnableControl(kPasteButton, HasClipboard());
}

void CSaveToSpectraDatabaseDialog::OnTreeChanged() {
  const CDyeTreeNode* current = m_pTree->GetCurrentNode();
  // Save mode skips this branch, because reading the clicked dye would overwrite the measured
  // spectrum waiting in m_record.
  if (!m_bSaveMode && current && current->isDye) {
    CSafeString folder;
    current->GetFolderPath(folder);
    m_access->ReadDyeRecord(m_record, folder, current->name);
    UpdateFields();
  } else if (!m_bSaveMode) {
    UpdateFields();
  }
  UpdateButtons();
}

void CSaveToSpectraDatabaseDialog::OnDelete() {
  if (!m_pTree) return;
  m_pTree->ClearGreyed();
  // The lists run in parallel: entry i is the dye names[i] in folders[i], or the folder folders[i]
  // itself when names[i] is empty.
  std::vector<CSafeString> folders, relative, names;
  CSafeString description;
  if (!m_pTree->GetSelection(folders, relative, names, description)) {
    ReportDyeMessage(kTextLowOnMemory);
    return;
  }
  long done = 0;
  if (!folders.empty()) m_access->DeleteEntries(folders, names, description, TRUE, done);
  UpdateButtons();
}

void CSaveToSpectraDatabaseDialog::EmptyClipboard() {
  m_clipboard.clear();
  m_sourceFolders.clear();
  m_relativePaths.clear();
  m_names.clear();
  m_clipboardDescription.Empty();
}

// Reads the selected dyes into memory, so the paste does not read the sources again. A cut deletes
// nothing here: it greys the nodes and keeps m_sourceFolders, from which OnPaste removes the
// sources once their copies are stored.
void CSaveToSpectraDatabaseDialog::CopyOrCut(bool cut) {
  if (!m_pTree) return;
  m_pTree->ClearGreyed();
  EmptyClipboard();
  if (!m_pTree->GetSelection(m_sourceFolders, m_relativePaths, m_names, m_clipboardDescription)) {
    EmptyClipboard();
    ReportDyeMessage(kTextLowOnMemory);
    return;
  }
  bool ok = true;
  try {
    for (size_t i = 0; ok && i < m_names.size(); ++i) {
      // A folder gets an empty record too; leaving it out would shift m_clipboard against the name
      // and path lists.
      m_clipboard.push_back(std::make_unique<CDyeSpectrumRecord>());
      if (!m_names[i].IsEmpty())
        ok = m_access->ReadDyeRecord(*m_clipboard.back(), m_sourceFolders[i], m_names[i]) != FALSE;
      if (ok && cut) {
        const std::string path = Text(m_sourceFolders[i]) + (m_names[i].IsEmpty() ? "\\" : "\\" + Text(m_names[i]));
        CDyeTreeNode* node = m_pTree->FindNode(m_sourceFolders[i].IsEmpty() ? Text(m_names[i]).c_str() : path.c_str());
        if (!node) {
          ReportDyeMessage(kTextLowOnMemory);
          ok = false;
        } else {
          node->greyed = TRUE;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    ReportDyeMessage(kTextLowOnMemory);
    ok = false;
  }
  // All or nothing: after a failure the half-filled clipboard is dropped and the grey marks go, so
  // a paste cannot move just a part of the selection.
  if (!ok) {
    EmptyClipboard();
    m_pTree->ClearGreyed();
  } else if (!cut) {
    m_sourceFolders.clear();  // a copy never deletes its sources
  }
  UpdateButtons();
  m_pTree->Invalidate(FALSE);
}

void CSaveToSpectraDatabaseDialog::OnCopy() { CopyOrCut(false); }

void CSaveToSpectraDatabaseDialog::OnCut() { CopyOrCut(true); }

void CSaveToSpectraDatabaseDialog::OnPaste() {
  const CDyeTreeNode* current = m_pTree ? m_pTree->GetCurrentNode() : nullptr;
  if (!current || m_clipboard.empty()) return;
  const CDyeTreeNode* target = current->isDye ? current->parent : current;
  // A greyed target is itself part of the cut; the deletion that follows the paste would take the
  // new copies with it.
  if (target->greyed) {
    ReportDyeMessage(kTextCannotMoveIntoItself);
    return;
  }
  // The path is kept as text because the tree is reloaded inside the loop; target is not used
  // again after that.
  CSafeString targetPath;
  if (!target->GetFolderPath(targetPath)) {
    ReportDyeMessage(kTextLowOnMemory);
    return;
  }
  // Which entries arrived: a cut removes only those sources.
  std::vector<bool> written(m_clipboard.size(), false);
  bool all = true;
  for (size_t i = 0; all && i < m_clipboard.size(); ++i) {
    // The relative path rebuilds the selection's folders below the target: target Mine and
    // relative path Set\Red give Mine\Set\Red, and at the root, whose path is empty, Set\Red
    // alone.
    std::string destination = Text(targetPath);
    if (!m_relativePaths[i].IsEmpty())
      destination = destination.empty() ? Text(m_relativePaths[i]) : destination + "\\" + Text(m_relativePaths[i]);
    // For a folder entry this is the whole paste, so arrived stays TRUE; a dye needs its folder to
    // exist before SaveDyeRecord.
    if (!m_access->EnsureFolder(destination.c_str())) {
      ReportDyeMessage(kTextCannotCreateFolder, destination.c_str());
      all = false;
      break;
    }
    BOOL arrived = TRUE;
    if (!m_names[i].IsEmpty()) {
      // Two outcomes are kept apart: a FALSE result ends the paste with the remaining entries
      // unwritten, while arrived set to FALSE marks this one entry as not stored and lets the loop
      // go on.
      if (!m_access->SaveDyeRecord(*m_clipboard[i], destination.c_str(), &arrived)) {
        all = false;
        break;
      }
      m_access->LoadDyeTree();
    }
    // A dye the user chose not to overwrite is done but did not arrive.
    written[i] = arrived != FALSE;
  }
  // Filled only after a cut, and then as long as the other lists, so the indexing below stays in
  // range.
  if (!m_sourceFolders.empty()) {
    // A source folder goes only when everything in it arrived.
    std::vector<CSafeString> folders, names;
    for (size_t i = 0; i < written.size(); ++i) {
      // Cutting folder A with its dyes x and y gives the entries A, x and y. If the user keeps an
      // existing y at the target, written is 1, 1, 0: x is deleted, y stays, and A stays too,
      // since the source folder of y is A itself. Deleting A would have removed y with it.
      bool whole = written[i];
      if (whole && m_names[i].IsEmpty())
        for (size_t j = 0; j < written.size() && whole; ++j)
          if (!written[j] && yrel::dyedb::IsSameOrBelow(Text(m_sourceFolders[j]), Text(m_sourceFolders[i])))
            whole = false;
      if (!whole) continue;
      folders.push_back(m_sourceFolders[i]);
      names.push_back(m_names[i]);
    }
    long done = 0;
    // If all entries were handled but the deletion fails, or there was nothing to delete, neither
    // branch runs and the cut stays pending for the next paste.
    if (!folders.empty() && m_access->DeleteEntries(folders, names, done) && all) {
      m_pTree->ClearGreyed();
      m_sourceFolders.clear();  // a second paste copies
    } else if (!all) {
      // What did not arrive stays where it was; a later paste copies it.
      m_pTree->ClearGreyed();
      m_sourceFolders.clear();
    }
  }
  m_access->LoadDyeTree();
  m_pTree->Invalidate(FALSE);
  UpdateButtons();
}

BOOL CSaveToSpectraDatabaseDialog::IsDyeDatabase() const {
  IDyeDatabase* database = nullptr;
  if (!m_pDatabase || FAILED(m_pDatabase->QueryInterface(IID_IDyeDatabase, reinterpret_cast<void**>(&database))) ||
      !database)
    return FALSE;
  database->Release();
  return TRUE;
}

void CSaveToSpectraDatabaseDialog::OnNewFolder() {
  if (!m_pTree || !IsDyeDatabase()) return;
  m_pTree->ClearGreyed();
  m_pTree->ClearSelection();
  CFolderNameDialog ask(kNewFolderTemplate, this);
  if (ask.DoModal() != IDOK) return;
  if (ask.m_name.IsEmpty()) {
    ReportDyeMessage(kTextNoFolderName);
    return;
  }
  const CDyeTreeNode* current = m_pTree->GetCurrentNode();
  // Without a current node the new folder goes below the root, and on a dye it goes beside that
  // dye.
  const CDyeTreeNode* target = !current ? m_pTree->GetRoot() : current->isDye ? current->parent : current;
  const std::string name = Text(ask.m_name);
  if (target->FindPath((name + "\\").c_str())) {
    ReportDyeMessage(kTextFolderExists, (name + "\\").c_str());
    return;
  }
  CSafeString targetPath;
  target->GetFolderPath(targetPath);
  const std::string path = targetPath.IsEmpty() ? name : Text(targetPath) + "\\" + name;
  if (!m_access->EnsureFolder(path.c_str())) {
    ReportDyeMessage(kTextCannotCreateFolder, path.c_str());
    return;
  }
  m_access->LoadDyeTree();
  UpdateButtons();
  // The lookup follows the reload, because the new folder has no node in the tree until then.
  if (CDyeTreeNode* made = m_pTree->FindNode((path + "\\").c_str())) {
    for (CDyeTreeNode* up = made->parent; up; up = up->parent) up->expanded = TRUE;  // so that its row shows
    m_pTree->SelectRow(m_pTree->GetRowOfNode(made));
  }
  m_pTree->Invalidate(FALSE);
}

void CSaveToSpectraDatabaseDialog::OnRename() {
  if (!m_pTree) return;
  m_pTree->ClearGreyed();
  m_pTree->ClearSelection();
  m_pTree->UpdateWindow();
  RenameNode(m_pTree->GetCurrentNode(), nullptr);
}

void CSaveToSpectraDatabaseDialog::OnTreeContextMenu() {
  const CDyeTreeNode* current = m_pTree ? m_pTree->GetCurrentNode() : nullptr;
  POINT cursor{};
  if (!current || !::GetCursorPos(&cursor)) return;
  // The text id of an item doubles as its menu command id, so the id that TrackPopupMenu returns
  // finds the operation. The enabled flags are stored, not read from the node again, which lets
  // the last loop finish after an operation has reloaded the tree.
  struct Item {
    UINT text;
    bool enabled;
    void (CSaveToSpectraDatabaseDialog::*run)();
  } items[] = {
      {kTextMenuNewFolder, true, &CSaveToSpectraDatabaseDialog::OnNewFolder},
      {kTextMenuRename, current->parent != nullptr, &CSaveToSpectraDatabaseDialog::OnRename},
      {kTextMenuDelete, current->parent != nullptr, &CSaveToSpectraDatabaseDialog::OnDelete},
      {kTextMenuCut, current->parent != nullptr, &CSaveToSpectraDatabaseDialog::OnCut},
      {kTextMenuCopy, current->parent != nullptr, &CSaveToSpectraDatabaseDialog::OnCopy},
      {kTextMenuPaste, HasClipboard() != FALSE, &CSaveToSpectraDatabaseDialog::OnPaste},
  };
  HMENU menu = ::CreatePopupMenu();
  bool ok = menu != nullptr;
  for (const Item& item : items) {
    CSafeString text;
    ok = ok && LoadDyeText(text, item.text) &&
         ::AppendMenuA(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED | MF_DISABLED), item.text, text);
  }
  if (!ok) {
    if (menu) ::DestroyMenu(menu);
    ReportDyeMessage(kTextLowOnMemory);
    return;
  }
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, instead of
  // sending WM_COMMAND, so the operation is run by the loop below.
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  for (const Item& item : items)
    if (item.text == chosen && item.enabled) (this->*item.run)();
}

// A name given by the caller is confirmed with a question; a null or empty one is asked for in a
// dialog. An unchanged name, a declined question and a cancelled dialog return TRUE without
// touching the database, so TRUE does not prove that a rename took place.
BOOL CSaveToSpectraDatabaseDialog::RenameNode(CDyeTreeNode* node, const char* newName) {
  if (!m_pTree || !m_access || !IsDyeDatabase()) return FALSE;
  if (!node || !node->parent) {
    ReportDyeMessage(kTextNothingSelected);
    return FALSE;
  }
  const std::string oldName = Text(node->name);
  CSafeString parentFolderText;
  node->parent->GetFolderPath(parentFolderText);
  const std::string folderName = node->parent->parent ? Text(node->parent->name) : std::string();
  std::string name = newName ? newName : "";
  if (!name.empty()) {
    if (CDyeTreeNode::SameName(name.c_str(), oldName.c_str())) return TRUE;
    CSafeString format, question;
    const bool made = node->isDye ? LoadDyeText(format, kTextRenameDyeQuestion) &&
                                        question.Format(format, oldName.c_str(), folderName.c_str(), name.c_str())
                                  : LoadDyeText(format, kTextRenameFolderQuestion) &&
                                        question.Format(format, oldName.c_str(), name.c_str());
    if (!made || AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return TRUE;
  } else {
    CSafeString format, prompt;
    if (node->isDye ? !(LoadDyeText(format, kTextRenameDyePrompt) &&
                        prompt.Format(format, oldName.c_str(), folderName.c_str()))
                    : !(LoadDyeText(format, kTextRenameFolderPrompt) && prompt.Format(format, oldName.c_str())))
      return TRUE;
    CFolderNameDialog ask(kRenameTemplate, this, prompt, oldName.c_str());
    if (ask.DoModal() != IDOK) return TRUE;
    name = Text(ask.m_name);
    if (CDyeTreeNode::SameName(name.c_str(), oldName.c_str())) return TRUE;
  }
  BOOL result = FALSE;
  if (node->isDye) {
    if (name.empty()) {
      ReportDyeMessage(kTextNoDyeName);
      return FALSE;
    }
    if (node->parent->FindChild(name.c_str(), TRUE)) {
      ReportDyeMessage(kTextDyeExists, name.c_str(), folderName.c_str());
    } else {
      IDyeDatabase* database = nullptr;
      if (SUCCEEDED(m_pDatabase->QueryInterface(IID_IDyeDatabase, reinterpret_cast<void**>(&database)))) {
        CComBSTR folder(static_cast<const char*>(parentFolderText)), from(oldName.c_str()), to(name.c_str());
        result = SUCCEEDED(database->RenameDye(folder, from, to));
        database->Release();
      }
      if (!result) ReportDyeMessage(kTextCannotRenameDye, oldName.c_str(), name.c_str());
    }
  } else {
    if (name.empty()) {
      ReportDyeMessage(kTextNoFolderName);
      return FALSE;
    }
    // The new path keeps the parent: renaming A\B to C gives A\C, and a folder directly below the
    // root becomes just C.
    const std::string path = parentFolderText.IsEmpty() ? name : Text(parentFolderText) + "\\" + name;
    if (m_pTree->FindNode((path + "\\").c_str())) {
      ReportDyeMessage(kTextFolderNameExists, name.c_str());
    } else {
      result = m_access->RenameFolderTree(node, path.c_str());
      if (result) node->name.Assign(name.c_str());
    }
  }
  // Reached after a failed rename as well, so the tree is read afresh from the database either
  // way; node is not used after this.
  m_access->LoadDyeTree();
  UpdateButtons();
  m_pTree->Invalidate(FALSE);
  return result;
}

// Takes over one edit control when it loses the focus, and again from OnOK in save mode. Save mode
// changes only m_record; in manager mode the fields other than the name are written to the
// database first and reach the record when that succeeds. The modified flag is cleared at the end,
// so leaving such a field untouched later writes nothing.
void CSaveToSpectraDatabaseDialog::OnFieldEdited(int id) {
  CSafeString text;
  GetControlText(id, text);
  const BOOL modified = ::SendDlgItemMessageA(m_hWnd, id, EM_GETMODIFY, 0, 0) != 0;
  const CDyeTreeNode* current = m_pTree ? m_pTree->GetCurrentNode() : nullptr;
  const BOOL dye = current && current->isDye;
  switch (id) {
    case kNameEdit:
      // The name needs no modified test: in manager mode RenameNode returns at once when it equals
      // the old one, and an emptied field makes it ask for a name.
      if (m_bSaveMode) m_record.name.Assign(text);
      else RenameNode(m_pTree ? m_pTree->GetCurrentNode() : nullptr, text);
      break;
    case kCommentEdit:
      if (m_bSaveMode) {
        m_record.comment.Assign(text);
      } else if (dye && modified) {
        if (m_access->SetDyeComment(current, text)) m_record.comment.Assign(text);
        else ReportDyeMessage(kTextCannotSaveComment);
        // Shown from the record in both cases, so a comment that could not be saved gives way to
        // the old one.
        SetDlgItemText(kCommentEdit, m_record.comment);
      }
      break;
    case kExcitationEdit:
      if (modified) {
        CDynArray<double> from, to;
        // Text that cannot be parsed changes nothing, and the lines below replace it by the
        // excitation the record still holds. After a success the same lines show the new one as
        // FormatExcitation writes it.
        if (ParseExcitation(text, from, to)) {
          if (m_bSaveMode) {
            m_record.excitationFrom.CopyFrom(from);
            m_record.excitationTo.CopyFrom(to);
          } else if (dye) {
            if (m_access->SetDyeExcitation(current, from, to)) {
              m_record.excitationFrom.CopyFrom(from);
              m_record.excitationTo.CopyFrom(to);
            } else {
              ReportDyeMessage(kTextCannotSaveExcitation);
            }
          }
        }
        CSafeString shown;
        FormatExcitation(shown, m_record.excitationFrom, m_record.excitationTo);
        SetDlgItemText(kExcitationEdit, shown);
      }
      break;
    case kMbsEdit:
    case kObjectiveEdit:
      if (modified) {
        CSafeString& field = id == kMbsEdit ? m_record.mbs : m_record.objective;
        if (m_bSaveMode) field.Assign(text);
        else if (dye && (id == kMbsEdit ? m_access->SetDyeMbs(current, text) : m_access->SetDyeObjective(current, text)))
          field.Assign(text);
      }
      break;
    default:
      break;
  }
  ::SendDlgItemMessageA(m_hWnd, id, EM_SETMODIFY, FALSE, 0);
}

void CSaveToSpectraDatabaseDialog::OnOK() {
  if (!m_bSaveMode) {
    CExtendedDialog::OnOK();
    return;
  }
  const CDyeTreeNode* current = m_pTree ? m_pTree->GetCurrentNode() : nullptr;
  // The root is no folder of the database: a dye cannot be stored there.
  if (!current || !current->parent) {
    ReportDyeMessage(kTextSelectTargetFolder);
    return;
  }
  // Pressing Enter triggers the default button without moving the focus, so the field being edited
  // has sent no EN_KILLFOCUS. Reading all five here keeps its text from being lost.
  for (int id : {kNameEdit, kCommentEdit, kExcitationEdit, kMbsEdit, kObjectiveEdit}) OnFieldEdited(id);
  CSafeString target;
  current->GetFolderPath(target);
  if (m_access->SaveDyeRecord(m_record, target)) EndDialog(IDOK);
}

BOOL CSaveToSpectraDatabaseDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == static_cast<int>(kDyeTreeControlId) && m_pTree && reinterpret_cast<HWND>(lParam) == m_pTree->m_hWnd) {
    switch (code) {
      case kDyeTreeChanged: OnTreeChanged(); break;
      case kDyeTreeCopy: OnCopy(); break;
      case kDyeTreePaste: OnPaste(); break;
      case kDyeTreeCut: OnCut(); break;
      case kDyeTreeDelete: OnDelete(); break;
      case kDyeTreeContextMenu: OnTreeContextMenu(); break;
      default: break;
    }
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kCopyButton: OnCopy(); return TRUE;
      case kPasteButton: OnPaste(); return TRUE;
      case kCutButton: OnCut(); return TRUE;
      case kDeleteButton: OnDelete(); return TRUE;
      case kNewButton: OnNewFolder(); return TRUE;
      case kRenameButton: OnRename(); return TRUE;
      default: break;
    }
  }
  if (code == EN_KILLFOCUS &&
      (id == kNameEdit || id == kCommentEdit || id == kExcitationEdit || id == kMbsEdit || id == kObjectiveEdit)) {
    OnFieldEdited(id);
    return TRUE;
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}

LRESULT CSaveToSpectraDatabaseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The former procedure goes back before Detach, because after it the object no longer knows the
  // window, and the control must not call into a button object that is gone.
  if (message == WM_DESTROY && m_spectrumButton) {
    if (HWND spectrum = m_spectrumButton->m_hWnd; spectrum && m_spectrumProc)
      ::SetWindowLongPtrA(spectrum, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_spectrumProc));
    m_spectrumButton->Detach();
    m_spectrumButton.reset();
  }
  if (message == WM_DRAWITEM && wParam == static_cast<WPARAM>(kSpectrum)) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    DrawSpectrumArea(item->hDC, item->rcItem, m_diagram.get());
    return TRUE;
  }
  if (message == WM_DRAWITEM && ButtonBitmap(static_cast<int>(wParam))) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const BOOL disabled = (item->itemState & ODS_DISABLED) != 0;
    // LoadBitmapA makes a new bitmap on each call, so greying it for a disabled button alters no
    // shared image, and it has to be deleted after the drawing.
    HBITMAP bitmap = LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(ButtonBitmap(static_cast<int>(wParam))));
    if (bitmap && disabled) MakeBitmapDisabled(bitmap, item->hDC);
    char text[32] = {};
    ::GetWindowTextA(item->hwndItem, text, sizeof text);
    DrawButtonFace(item->hwndItem, item->hDC, item->rcItem, text,
                   ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT), bitmap, 0, 0,
                   (item->itemState & ODS_FOCUS) != 0, (item->itemState & ODS_SELECTED) != 0, 1);
    if (bitmap) ::DeleteObject(bitmap);
    return TRUE;
  }
  // A right click on an enabled child reaches the dialog as WM_PARENTNOTIFY, and one on a disabled
  // child, such as the spectrum while a folder is selected, as WM_RBUTTONDOWN. Both carry the
  // position in the dialog's client coordinates, so one test against the spectrum's rectangle
  // serves both.
  if (message == WM_RBUTTONDOWN || (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_RBUTTONDOWN)) {
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT area{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kSpectrum), &area);
    ScreenToClient(&area);
    if (::PtInRect(&area, point) && TrackSplineMenu(m_hWnd, point, m_spline)) {
      BuildSpectrumDiagram(m_diagram, m_record, m_spline, TRUE);
      RedrawControl(kSpectrum, FALSE);
    }
    if (message == WM_RBUTTONDOWN) return 0;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
