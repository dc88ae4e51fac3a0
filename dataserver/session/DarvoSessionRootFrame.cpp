// The session root as the module's main frame serves it: the window order of
// its image windows, the current document, the recent files and the dialogs
// the frame's menu opens.
#include <algorithm>
#include <vector>

#include "dataserver/document/RecentFileLists.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RegionPixelBlock.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/dialogs/TopmostDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DatabaseFileDialogs.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/session/MainFrameCommands.h"
#include "dataserver/session/SessionCommands.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/afx/CmdUI.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr DWORD kMsgInvalidCutStack = 0x00000CE1u;  // "Invalid parameters for cut stack operation."

}  // namespace

// The count starts at 1 for the topmost window. The leading :: in the body is needed because the
// member would otherwise hide the free function of the same name. The cast is unchecked and relies
// on the template holding nothing but recording documents.
CRecordingDocument* CDarvoSessionRoot::NthTopmostDocument(int n) const {
  return static_cast<CRecordingDocument*>(::NthTopmostDocument(m_pRecordingTemplate, n));
}

// Brings the session in line with the window order. The current document is moved first, then the
// dialogs are updated and the event is raised, so code that reacts to either finds the new window
// already in place.
void CDarvoSessionRoot::RefreshCurrentDocument() {
  if (m_closing) return;
  CRecordingDocument* top = NthTopmostDocument(1);
  // With no image window on top, the present document is kept if it still exists. The validity
  // test matters because the stored pointer may belong to a window that has been closed.
  if (!top) top = IsValidRecordingDocument(m_pCurrentDocument) ? m_pCurrentDocument : nullptr;
  MoveCurrentDocument(top);
  // Drops the pointer to a closed window, so that later code does not take it for a live scan
  // destination.
  if (!IsValidRecordingDocument(m_pLastScanDestination)) m_pLastScanDestination = nullptr;
  if (m_pOperations) m_pOperations->UpdateDialogs();
  ThrowEvent(eImageWindowTopLevelWindowChanged, 0);
}

void CDarvoSessionRoot::OnDocumentChanged(CRecordingDocument* document) {
  // Told on activation and after display switches: only the window the user
  // activated takes over, whatever the window order says.
  if (m_closing || !IsValidRecordingDocument(document)) return;
  CFrameWnd* frame = FirstFrameOf(document);
  // Compares the top-level ancestor of the document's frame with the active window, because the
  // frame itself may be a child of it. A frame without a window handle cannot be active and is
  // left out first.
  if (!frame || !frame->m_hWnd || ::GetAncestor(frame->m_hWnd, GA_ROOT) != ::GetActiveWindow()) return;
  SetCurrentDocument(document);
}

// Takes the same count as NthTopmostDocument, from 1. The title is optional and is written only
// when a document was found, so on a null answer the caller's string is unchanged.
HWND CDarvoSessionRoot::GetImageWindowFrame(int n, std::string* title) {
  CRecordingDocument* document = NthTopmostDocument(n);
  if (!document) return nullptr;
  if (title) *title = static_cast<const char*>(document->GetTitle());
  return FirstFrameOf(document)->m_hWnd;
}

void CDarvoSessionRoot::RunOptionsDialog() { OptionsDialog(); }

void CDarvoSessionRoot::RunSpectraDatabaseDialog() {
  // DyeDatabaseDialog is called with a place for its answer, as an automation client would; the
  // frame has no use for the value.
  SHORT shown = 0;
  DyeDatabaseDialog(&shown);
}

// Serves both recent-file menus from one command number. TRUE means the file was opened; FALSE
// covers a foreign command and an empty slot as well as a file that failed, and only the last of
// these changes the list.
BOOL CDarvoSessionRoot::OpenRecentFile(UINT command) {
  if (!m_pRecentFiles) return FALSE;
  const bool recording = command >= kCmdFirstRecentRecording && command <= kCmdLastRecentRecording;
  const bool database = command >= kCmdFirstRecentDatabase && command <= kCmdLastRecentDatabase;
  if (!recording && !database) return FALSE;
  CRecentFileList& list = recording ? m_pRecentFiles->Recordings() : m_pRecentFiles->Databases();
  // The entry is the distance from the first command of its range: kCmdFirstRecentRecording + 2
  // gives index 2, the third recording in the list.
  const int index = static_cast<int>(command - (recording ? kCmdFirstRecentRecording : kCmdFirstRecentDatabase));
  // The command range may be longer than the list, and a slot inside the list may be empty; both
  // are refused before a path is read.
  if (index >= list.GetSize() || list[index].IsEmpty()) return FALSE;
  // Copied out of the list because opening the file may reorder the entries, after which
  // list[index] could name another file.
  const std::string path = static_cast<const char*>(list[index]);
  BOOL opened = FALSE;
  if (recording) {
    CSessionOperations* operations = EnsureOperations();
    opened = operations && operations->ImportRecording(path.c_str()) != nullptr;
  } else {
    opened = !OpenImageDatabase(this, path.c_str()).empty();
  }
  if (opened) return TRUE;
  // A file that cannot be opened leaves the list (the import may have moved it first).
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i].CompareNoCase(path.c_str()) == 0) {
      // The entry is searched by path because its index may have changed during the attempt. The
      // loop ends right after the removal, since the following entries have then moved up by one.
      list.Remove(i);
      break;
    }
  // Only database failures raise the event here; a recording that is removed from its list does
  // not.
  if (database) ThrowEvent(eRootRecentFilelistChanged, 0);
  return FALSE;
}

void CDarvoSessionRoot::UpdateRecentFileCommand(CCmdUI* ui) {
  if (!ui) return;
  if (!m_pRecentFiles) {
    ui->Enable(FALSE);
    return;
  }
  // Acts on the first command of each range only. As in MFC, UpdateMenu fills in the whole list
  // from that one item, so the other numbers of the range need no handling.
  if (ui->m_nID == kCmdFirstRecentRecording)
    m_pRecentFiles->Recordings().UpdateMenu(ui);
  else if (ui->m_nID == kCmdFirstRecentDatabase)
    m_pRecentFiles->Databases().UpdateMenu(ui);
}

// The new window becomes the current one, but only if the extraction produced it; on failure the
// former current window stays.
BOOL CDarvoSessionRoot::CreateSubsetRecording(CRecordingDocument* document, const CGalleryExtractParameters& choice) {
  CSessionOperations* operations = EnsureOperations();
  CRecordingDocument* source = GetRecordingDocument(document, FALSE);
  CRecordingDocument* window = operations && source ? operations->ExtractSlices(source, choice) : nullptr;
  if (window) SetCurrentDocument(window);
  return window != nullptr;
}

BOOL CDarvoSessionRoot::CreateRegionSubStack(CRecordingDocument* document, const RegionMask& region) {
  CSessionOperations* operations = EnsureOperations();
  CRecordingDocument* source = GetRecordingDocument(document, FALSE);
  // An empty region is refused before its bits are read, and without a message. Only a mask that
  // the record does not accept is reported to the user.
  if (!operations || !source || region.Empty()) return FALSE;
  // The overlay's rows of 32-bit words, lowest bit first, are the record's rows.
  CRegionMaskRecord record;
  // The cast from 32-bit words to bytes keeps the pixel order because the platform stores the low
  // byte first: pixel 9 of a row is bit 9 of the first word, which is bit 1 of the second byte.
  if (!record.SetMask(reinterpret_cast<const BYTE*>(region.bits), region.rect.left, region.rect.top,
                      region.rect.right, region.rect.bottom)) {
    ReportUserInputError(kMsgInvalidCutStack);
    return FALSE;
  }
  CRecordingDocument* window = operations->ExtractRegion(source, record);
  if (window) SetCurrentDocument(window);
  return window != nullptr;
}

// Created on first use and kept, so the frame is given the same object each time it is attached.
ISessionCommands& CDarvoSessionRoot::SessionCommands() {
  if (!m_pCommands) m_pCommands = std::make_unique<CSessionCommands>(*this);
  return *m_pCommands;
}

// Without an application or a main frame nothing is attached. The frame receives plain pointers to
// the command object, the options and this session, so DetachFromMainFrame has to run before the
// session is destroyed.
void CDarvoSessionRoot::AttachToMainFrame() {
  CDarvoSessionApp* app = CDarvoSessionApp::Current();
  if (CMainFrame* frame = app ? app->GetMainFrameObject() : nullptr)
    frame->AttachSession(&SessionCommands(), &m_options, this);
}

// Passes this session's own address and makes the same two tests as the attach, so it can be
// called when the frame is already gone.
void CDarvoSessionRoot::DetachFromMainFrame() {
  CDarvoSessionApp* app = CDarvoSessionApp::Current();
  if (CMainFrame* frame = app ? app->GetMainFrameObject() : nullptr) frame->DetachSession(this);
}
