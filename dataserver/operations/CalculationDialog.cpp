// The life of a calculation dialog: construction, the modeless and modal
// runs, initialisation, the commands and the deferred release.
#include "dataserver/operations/CalculationDialog.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/OperationMessages.h"
#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CCalculationDialog, CImageOperationDialog)

namespace {

// The window's title, the profile section of its position; empty when none.
CSafeString WindowTitle(HWND window) {
  // A null window leaves the buffer empty, which callers take as having no position to restore or
  // save.
  char text[256] = {};
  if (window) ::GetWindowTextA(window, text, sizeof text);
  CSafeString title;
  title.Assign(text);
  return title;
}

}  // namespace

// Both runs start out with the same template; a derived class that has a separate modeless form
// sets m_modelessTemplate in its own constructor.
CCalculationDialog::CCalculationDialog(UINT templateId, CWnd* parent)
    : CImageOperationDialog(templateId, parent),
      m_sources(std::make_unique<CCalculationSourceList>()),
      m_modelessTemplate(templateId),
      m_modalTemplate(templateId) {
}

CCalculationDialog::~CCalculationDialog() = default;

// The descriptor holds the recording's handle id rather than a pointer, with 0 for no recording.
void CCalculationDialog::SetSource1(CRecordingDocument* recording) {
  m_descriptor.Source1 = recording ? recording->GetHandleId() : 0;
}
void CCalculationDialog::SetSource2(CRecordingDocument* recording) {
  m_descriptor.Source2 = recording ? recording->GetHandleId() : 0;
}
void CCalculationDialog::SetDestination(CRecordingDocument* recording) {
  m_descriptor.Destination = recording ? recording->GetHandleId() : 0;
}

void CCalculationDialog::StartChannels() {
  if (m_allowAllChannels) {
    m_descriptor.Source1Channel = m_descriptor.Source1SecondChannel = kAllChannels;
    m_descriptor.Source2Channel = m_descriptor.Source2SecondChannel = kAllChannels;
  } else {
    // Without the choice of all channels, source 1 starts on channel 0 and source 2 on channel 1.
    m_descriptor.Source1Channel = 0;
    m_descriptor.Source1SecondChannel = m_descriptor.Source2Channel = m_descriptor.Source2SecondChannel = 1;
  }
}

// Creates the window and returns at once, with 1 if it exists. A failed OnInitDialog has destroyed
// it again by then, which gives 0.
int CCalculationDialog::RunModeless(CCalculationOperations* session) {
  m_session = session;
  if (!session) return 0;
  StartChannels();
  m_helper.Reset(m_modelessTemplate);
  // Must be set before the window is created, since OnInitDialog of a derived dialog may read it
  // to decide about the preview.
  m_sessionDialog = TRUE;
  CreateModeless();
  return m_hWnd && ::IsWindow(m_hWnd) ? 1 : 0;
}

int CCalculationDialog::RunModal(CCalculationOperations* session) {
  m_session = session;
  if (!session) return 0;
  StartChannels();
  m_helper.Reset(m_modalTemplate);
  // Marks the dialog as not belonging to the session, so OK and Cancel do not ask the session to
  // remove it.
  m_sessionDialog = FALSE;
  const INT_PTR result = DoModal();
  // Saved after Cancel as well; just the return value tells the two apart.
  SaveSettings();
  return result == IDOK ? 1 : 0;
}

BOOL CCalculationDialog::OnInitDialog() {
  CImageOperationDialog::OnInitDialog();
  m_pickMode = 0;
  // Handles left over from a setter are cleared for operands this dialog does not use.
  if (!m_useSource1) m_descriptor.Source1 = 0;
  if (!m_useSource2) m_descriptor.Source2 = 0;
  if (!m_useDestination) m_descriptor.Destination = 0;
  if (m_firstImagesOption) InitFirstImages();
  // Controls come before sources, and the first preview needs both. If either step fails, the
  // window is given up.
  if (InitPreviewControls() && RefreshSources()) {
    UpdatePreview();
    const CSafeString title = WindowTitle(m_hWnd);
    if (!title.IsEmpty()) RestoreWindowPosition(title);
    return TRUE;
  }
  DestroyWindow();
  return FALSE;
}

// Points the descriptor at a new recording instead of an existing one. Without image data in
// source 1 it reports a message and leaves the descriptor as it was.
BOOL CCalculationDialog::DirectToNewRecording() {
  CRecordingDocument* source = GetSource1();
  CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) {
    ReportMessage(kMsgInvalidSourceOperand);
    return FALSE;
  }
  m_descriptor.Destination = 0;
  m_descriptor.DestinationChannel = 0;
  // The new recording takes its depth from the source: 12 bit if that is the largest type in the
  // store, 8 bit otherwise.
  m_descriptor.DestinationKind =
      store->GetLargestDataType() == kImageType12Bit ? kDestinationNew12Bit : kDestinationNew8Bit;
  return TRUE;
}

void CCalculationDialog::ConfirmAndClose() {
  CImageOperationDialog::OnOK();
  // Comes last, because outside a message handler the release happens at once and this object may
  // be gone afterwards.
  if (m_sessionDialog) ReleaseFromSession();
}

void CCalculationDialog::OnCancel() {
  // Escape during a pick ends the pick, not the dialog.
  if (m_pickMode) {
    EndPick();
    return;
  }
  CImageOperationDialog::OnCancel();
  if (m_sessionDialog) ReleaseFromSession();
}

// Hands the dialog back to the session, which deletes it. During a message the request is just
// noted and WindowProc carries it out; without a session nothing happens.
void CCalculationDialog::ReleaseFromSession() {
  if (!m_session) return;
  // Inside one of our own handlers the session deletes us once it returned.
  if (m_dispatchDepth > 0) {
    m_releasePending = TRUE;
    return;
  }
  m_session->RemoveDialog(this);
}

BOOL CCalculationDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE) {
    switch (id) {
      case kSource1Combo:
        // The new source is taken over first, so that the preview controls and the preview are
        // worked out from it.
        OnSource1Changed();
        UpdatePreviewControls();
        UpdatePreview();
        return TRUE;
      case kSource2Combo:
        OnSource2Changed();
        UpdatePreviewControls();
        UpdatePreview();
        return TRUE;
      case kDestinationCombo:
        OnDestinationChanged();
        UpdatePreview();
        return TRUE;
      case kSource1ChannelCombo:
      case kSource1SecondChannelCombo:
      case kSource2ChannelCombo:
      case kSource2SecondChannelCombo:
      case kDestinationChannelCombo:
        OnChannelSelected(id);
        return TRUE;
      default:
        break;
    }
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kPickSource1Button:
      case kPickSource2Button:
      case kPickDestinationButton:
        StartPick(id);
        return TRUE;
      case kNew8BitButton:
        SelectNewImage(CCalculationSourceList::kNew8Bit);
        return TRUE;
      case kNew12BitButton:
        SelectNewImage(CCalculationSourceList::kNew12Bit);
        return TRUE;
      case kPreviewCheck:
        OnPreviewClicked();
        return TRUE;
      case kFirstImagesCheck:
        // Without the option the click is left to the base class.
        if (!m_firstImagesOption) break;
        OnFirstImagesClicked();
        return TRUE;
      case kCloseButton: {
        // Remembered before the base class destroys the window. The object itself survives that,
        // because the release waits for the outermost WindowProc.
        const BOOL session = m_sessionDialog;
        CImageOperationDialog::OnCommand(wParam, lParam);  // destroys the window
        if (session) {
          SaveSettings();
          ReleaseFromSession();
        }
        return TRUE;
      }
      case kApplyCommand:
        // An invalid field stops the command here; it still counts as handled, and nothing is
        // calculated.
        if (!m_helper.ValidateAll(this)) return TRUE;
        if (m_sessionDialog) {
          Calculate();
          // The calculation may have added a recording, which the source lists then have to offer.
          RefreshSources();
        }
        return TRUE;
      default:
        break;
    }
  }
  return CImageOperationDialog::OnCommand(wParam, lParam);
}

// Counts nested messages so that the object is not deleted while one of its handlers runs. A click
// on Close enters at depth 1, destroying the window sends WM_DESTROY at depth 2, and the release
// waits until the count is back at 0.
LRESULT CCalculationDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ++m_dispatchDepth;
  const LRESULT result = HandleMessage(message, wParam, lParam);
  if (--m_dispatchDepth == 0 && m_releasePending) {
    // Cleared before the call, since the member no longer exists after it.
    m_releasePending = FALSE;
    // The session deletes this object: nothing may touch it afterwards.
    m_session->RemoveDialog(this);
  }
  // A local variable, so it can still be returned after the object is gone.
  return result;
}

// The end of the chain of HandleMessage overrides: what is not handled here goes to the WindowProc
// of the base class.
LRESULT CCalculationDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  bool handled = false;
  switch (message) {
    case WM_DESTROY: {
      // Read before the base class processes the destruction, because the position is saved under
      // this title afterwards.
      const CSafeString title = WindowTitle(m_hWnd);
      result = CImageOperationDialog::WindowProc(message, wParam, lParam);
      handled = true;
      m_previewAvailable = FALSE;
      ClosePreviewRecording();
      if (!title.IsEmpty()) SaveWindowPosition(title);
      break;
    }
    case WM_SETFOCUS:
      // The pick keeps the focus on the dialog itself, not on a control.
      if (m_pickMode) handled = true;
      break;
    case WM_KEYDOWN:
      // A pick under way has the keys (Escape ends it, the mouse is free).
      if (m_pickMode && wParam == VK_ESCAPE) {
        EndPick();
        handled = true;
      }
      break;
    case WM_LBUTTONDOWN:
      // A press over no offered recording's window is not the pick's: it
      // ends the pick and goes where the user made it (a menu, a button).
      m_releasePassed = false;
      if (m_pickMode) {
        // The macros keep the sign, so a point left of or above the client area stays correct when
        // converted to the screen.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(m_hWnd, &point);
        HWND window = DeepestWindowAt(point);
        if (!window || m_sources->FindEntryByWindow(window) < 0) {
          // The pick ends before the press is passed on, so the dialog is no longer in pick mode
          // when the other window reacts.
          EndPick();
          // The window that got the press must get the matching release too; WM_LBUTTONUP looks at
          // this flag.
          m_releasePassed = true;
          yrel::platform::PassMouseOn(WM_LBUTTONDOWN, point, MK_LBUTTON);
        }
        handled = true;
      }
      break;
    case WM_LBUTTONUP:
      // Two cases: a pick under way is completed at the point of release, or the release follows a
      // press that was passed on.
      if (m_pickMode || m_releasePassed) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(m_hWnd, &point);
        if (m_pickMode) OnPickDone(point);
        else yrel::platform::PassMouseOn(WM_LBUTTONUP, point, 0);
        m_releasePassed = false;
        handled = true;
      }
      break;
    case WM_DRAWITEM:
      // For this message wParam is the control's id, so other owner-drawn controls fall through to
      // the base class.
      if (wParam == kSource1Combo || wParam == kSource2Combo || wParam == kDestinationCombo) {
        OnDrawRecordingItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        handled = true;
      }
      break;
    case WM_MEASUREITEM:
      // For owner-drawn combo boxes of fixed height this arrives before WM_INITDIALOG, so
      // ItemHeight cannot count on what OnInitDialog sets up.
      if (wParam == kSource1Combo || wParam == kSource2Combo || wParam == kDestinationCombo) {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item) item->itemHeight = static_cast<UINT>(ItemHeight(static_cast<int>(wParam)));
        result = TRUE;
        handled = true;
      }
      break;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      // In these messages lParam is the handle of the control that is about to be painted.
      const int id = lParam ? ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) : 0;
      if ((id == kSource1Combo || id == kSource2Combo || id == kDestinationCombo) &&
          CDialogControlHelper::GetComboCount(m_hWnd, id) > 0) {
        // A hollow brush leaves the background unpainted. Combo boxes without entries get the base
        // class's answer instead.
        result = reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
        handled = true;
      }
      break;
    }
    default:
      break;
  }
  if (!handled) result = CImageOperationDialog::WindowProc(message, wParam, lParam);
  return result;
}
