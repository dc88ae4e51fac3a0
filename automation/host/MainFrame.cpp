/*
 * Runs the host's main window: it translates window messages into calls on the application object
 * and the macro engine, and queues event records for delivery. WindowProc is the entry; it passes
 * records to OnEventRecord and opening menus to UpdatePopup, while OnCommand tries the host's own
 * commands, then project commands, then file commands, then the framework. A record belongs to
 * this window once its message is received, and is freed after delivery, on failure, or when the
 * window or the object goes. Engine and message component are fetched anew for each message and
 * may be null.
 */
#include "automation/host/MainFrame.h"

#include <new>

#include "automation/VobrinResource.h"
#include "automation/host/EventRecord.h"
#include "automation/host/KqvVbaApp.h"
#include "automation/host/KqvVbaDoc.h"
#include "interfaces/automation/IVobrinProject.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/MdiChildWnd.h"
#include "platform/afx/RecentFileList.h"
#include "automation/tools/AboutDlg.h"
#include "platform/vba/Apc.h"
#include "platform/win/Menus.h"
#include "platform/win/WinUser.h"

CMainFrame::CMainFrame(CKqvVbaApp* application) : application_(application) {}

CMainFrame::~CMainFrame() { Discard(); }

void CMainFrame::Discard() {
  // Entries before next_ have been taken by OnEventRecord, which frees them itself; starting at 0
  // would free them twice.
  for (size_t i = next_; i < queue_.size(); ++i) FreeEventRecord(queue_[i].record);
  queue_.clear();
  next_ = 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kEventRecordMessage:
      return OnEventRecord(wParam, lParam);
    case WM_CREATE: {
      const LRESULT created = CMDIFrameWnd::WindowProc(message, wParam, lParam);
      // Returning -1 makes the window's creation fail. A frame without an application therefore
      // never comes to life, and OnEventRecord can use application_ without testing it.
      if (created == -1 || !application_) return -1;
      return 0;
    }
    case WM_ACTIVATE: {
      const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
      if (!application_) return result;
      IApcMessageComponent* component = application_->GetMessageComponent();
      // Only the low word holds the activation state; the high word tells whether the window is
      // minimized.
      if (LOWORD(wParam) != WA_INACTIVE) {
        // Once per activation: a repeated activation message of an active frame tells nothing new.
        if (application_->IsActivated()) return result;
        // The flag is changed before the engine is told, so an activation message arriving during
        // that call already sees the new state and is not reported again.
        application_->SetActivated(TRUE);
        if (component) component->OnActivateHost(VARIANT_TRUE);
      } else if (application_->IsActivated()) {
        // Only a host the engine knows as active is reported inactive.
        application_->SetActivated(FALSE);
        if (component) component->OnActivateHost(VARIANT_FALSE);
      }
      return result;
    }
    case WM_CLOSE: {
      IApcMessageComponent* component = application_ ? application_->GetMessageComponent() : nullptr;
      if (component) {
        // Starts as true, so a component that leaves the value alone lets the window close.
        VARIANT_BOOL mayClose = VARIANT_TRUE;
        component->QueryClose(&mayClose);
        if (!mayClose) return 0;
      }
      DestroyWindow();
      return 0;
    }
    case WM_INITMENUPOPUP:
      UpdatePopup(reinterpret_cast<HMENU>(wParam));
      break;
    case WM_ENABLE: {
      const LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
      IApcMessageComponent* component = application_ ? application_->GetMessageComponent() : nullptr;
      // While modeless suppression is on, the frame's enabling and disabling is not passed on to
      // the engine.
      if (component && !application_->IsModelessSuppressed())
        component->EnableModeless(wParam ? VARIANT_TRUE : VARIANT_FALSE);
      return result;
    }
    case WM_DESTROY: {
      // Records still posted to the frame go with it, undelivered.
      MSG queued;
      // These records exist only as message parameters and have not reached queue_, so Discard
      // could not find them. The equal bounds of the filter leave the window's other messages
      // alone.
      while (PeekMessageA(&queued, m_hWnd, kEventRecordMessage, kEventRecordMessage, PM_REMOVE))
        FreeEventRecord(reinterpret_cast<CEventRecord*>(queued.lParam));
      // A library's frame never ends its client's message loop.
      if (application_) application_->OnMainFrameGone(this);
      break;
    }
  }
  return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (!application_) return FALSE;
  IApc* engine = application_->GetEngine();
  switch (LOWORD(wParam)) {
    case ID_APP_ABOUT: {
      CAboutDlg about(m_hWnd);
      about.DoModal();
      return TRUE;
    }
    case ID_BOOT_HARDWARE:
      application_->GetKqv().LoginEx(0, nullptr);
      return TRUE;
    case ID_BOOT_DUMMY:
      application_->GetKqv().LoginEx(1, nullptr);
      return TRUE;
    case ID_VBA_EDITOR:
      if (engine) engine->put_EditorVisible(VARIANT_TRUE);
      return TRUE;
    case ID_PROPERTIES_WINDOW:
      if (engine) engine->ShowPropertiesWindow();
      return TRUE;
  }
  // A project command that is disabled at the moment is not run here; its id goes on to the file
  // commands and the framework.
  if (application_->IsProjectCommandEnabled(LOWORD(wParam), nullptr))
    return application_->OnProjectCommand(LOWORD(wParam));
  if (OnFileCommand(LOWORD(wParam))) return TRUE;
  return CMDIFrameWnd::OnCommand(wParam, lParam);
}

void CMainFrame::ShowRecentFiles(HMENU popup) {
  int at = -1;
  // Finds the position of the first recent file item; a popup without one keeps at = -1 and is
  // left unchanged.
  for (int i = 0; i < GetMenuItemCount(popup) && at < 0; ++i)
    if (GetMenuItemID(popup, i) == ID_FILE_MRU_FILE1) at = i;
  CRecentFileList* recent = application_->m_pRecentFileList;
  if (at < 0 || !recent) return;
  // The entries of the last showing go; the first item stays as the place.
  for (UINT id = ID_FILE_MRU_FILE1 + 1; id < ID_FILE_MRU_FILE1 + 16; ++id) DeleteMenu(popup, id, MF_BYCOMMAND);
  CString name;
  if (!recent->GetDisplayName(name, 0, nullptr, 0)) {
    ModifyMenuA(popup, static_cast<UINT>(at), MF_BYPOSITION | MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
    return;
  }
  for (int i = 0; i < recent->GetSize() && recent->GetDisplayName(name, i, nullptr, 0); ++i) {
    // A single & in a menu text marks the access key, so those in file names are doubled: "R&D" as
    // the second entry becomes "&2 R&&D" and shows as "2 R&D".
    name.Replace("&", "&&");
    CString text;
    text.Format("&%d %s", i + 1, static_cast<LPCSTR>(name));
    const UINT id = ID_FILE_MRU_FILE1 + static_cast<UINT>(i);
    // The first entry overwrites the item that was kept, which also removes its graying; later
    // ones are inserted behind it, entry i at position at + i with the id ID_FILE_MRU_FILE1 + i.
    if (i == 0) ModifyMenuA(popup, static_cast<UINT>(at), MF_BYPOSITION | MF_STRING, id, text);
    else InsertMenuA(popup, static_cast<UINT>(at + i), MF_BYPOSITION | MF_STRING, id, text);
  }
}

BOOL CMainFrame::OpenRecentFile(UINT id) {
  CRecentFileList* recent = application_->m_pRecentFileList;
  const int index = static_cast<int>(id) - ID_FILE_MRU_FILE1;
  if (!recent || index < 0 || index >= recent->GetSize() || index >= 16) return FALSE;
  const CString path = (*recent)[index];
  // An empty slot counts as handled: TRUE stops the command here although nothing is opened.
  if (path.IsEmpty()) return TRUE;
  SHORT success = 0;
  IVobrinProject* project = application_->ProjectLoad(path, &success);
  if (project) {
    project->Release();
  } else {
    // A file that cannot be opened leaves the list.
    recent->Remove(index);
    // Written at once, so the removal does not wait for a later save of the list.
    recent->WriteList();
  }
  return TRUE;
}

void CMainFrame::UpdatePopup(HMENU popup) {
  if (!application_ || !popup) return;
  // Must come before the loop, because it adds and deletes items and the loop below works by
  // position.
  ShowRecentFiles(popup);
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    const UINT id = GetMenuItemID(popup, i);
    BOOL enabled = FALSE, checked = FALSE;
    switch (id) {
      case ID_VBA_EDITOR:
      case ID_PROPERTIES_WINDOW:
        enabled = application_->GetEngine() != nullptr;
        break;
      case ID_RECORD_MACRO:
      case ID_PAUSE_RECORDING:
      case ID_RESUME_RECORDING:
      case ID_STOP_RECORDING:
      case ID_DESIGN_MODE:
        enabled = application_->IsProjectCommandEnabled(id, &checked);
        break;
      default:
        // Other items, submenus and separators among them, keep the state they have, including the
        // grayed "Recent File" item.
        continue;
    }
    EnableMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(popup, static_cast<UINT>(i), MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
  }
}

BOOL CMainFrame::OnFileCommand(UINT id) {
  SHORT success = 0;
  IVobrinProject* made = nullptr;
  CKqvVbaDoc* project = application_->ActiveProject();
  if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16) return OpenRecentFile(id);
  switch (id) {
    case ID_FILE_NEW:
      made = application_->ProjectNew(&success);
      break;
    case ID_FILE_OPEN:
      made = application_->ProjectLoadDialog(&success);
      break;
    case ID_FILE_SAVE:
      if (project) project->Save();
      return TRUE;
    case ID_FILE_SAVE_AS:
      if (project) project->SaveAs();
      return TRUE;
    case ID_FILE_CLOSE:
      // As the child frame's close: the engine and the document may refuse.
      if (CMDIChildWnd* child = MDIGetActive()) child->SendMessage(WM_CLOSE);
      return TRUE;
    case ID_APP_EXIT:
      // Goes through the WM_CLOSE case above, so the engine can refuse the exit as it can any
      // other close.
      SendMessage(WM_CLOSE);
      return TRUE;
    case ID_WINDOW_NEW:
      // Another frame with a view of the active project.
      if (project && project->GetDocTemplate()) {
        CDocTemplate* projects = project->GetDocTemplate();
        if (CFrameWnd* frame = projects->CreateNewFrame(project, MDIGetActive()))
          projects->InitialUpdateFrame(frame, project, TRUE);
      }
      return TRUE;
    case ID_WINDOW_CASCADE:
      MDICascade();
      return TRUE;
    case ID_WINDOW_TILE_HORZ:
      MDITile(MDITILE_HORIZONTAL);
      return TRUE;
    default:
      return FALSE;
  }
  // The menu has no use for the interface returned for a new or loaded project, so its reference
  // is given back; a null result means there is nothing to release.
  if (made) made->Release();
  return TRUE;
}

LRESULT CMainFrame::OnEventRecord(WPARAM kind, LPARAM lParam) {
  auto* record = reinterpret_cast<CEventRecord*>(lParam);
  if (!record) return 0;
  try {
    queue_.push_back({kind, record});
  } catch (const std::bad_alloc&) {
    // The record never entered the queue, so nothing else would free it.
    FreeEventRecord(record);
    return 0;
  }
  if (delivering_) return 0;  // the running delivery takes it in its turn
  delivering_ = TRUE;
  while (next_ < queue_.size()) {
    // Copied, and next_ moved on, before delivery: a record arriving meanwhile may make the vector
    // reallocate. If B arrives while A is delivered, the inner call appends it and returns 0; size
    // is then 2 and next_ 1, so this loop takes B next.
    const Entry entry = queue_[next_++];
    if (entry.kind == kPlainEventRecord || entry.kind == kPropertyEventRecord) {
      try {
        // An exception must not leave the loop, or the record would leak and delivering_ would
        // stay TRUE, holding back all later records.
        application_->Deliver(entry.kind, *entry.record);
      } catch (...) {
      }
    }
    FreeEventRecord(entry.record);
  }
  queue_.clear();
  next_ = 0;
  delivering_ = FALSE;
  return 1;
}
