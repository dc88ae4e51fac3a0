// The sources and destination of a calculation dialog: the source list, the
// recording and channel combo boxes and the picks by a click into a window.
#include <algorithm>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationDialog.h"
#include "dataserver/operations/CalculationOperations.h"
#include "dataserver/operations/OperationMessages.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD_PTR kAllItemData = 0xFFFF;

// Keeps a channel number from exceeding kAllChannels; it sets no lower bound.
int Cap(int channel) { return std::min(channel, static_cast<int>(kAllChannels)); }

}  // namespace

// The session decides whether the pointer is still open, and the pointer is not dereferenced here.
// Without a session the answer is null, so the getters built on this find no recording before one
// is set.
CRecordingDocument* CCalculationDialog::IsOpenRecording(CRecordingDocument* recording) {
  return recording && m_session && m_session->IsOpenRecording(recording) ? recording : nullptr;
}

CRecordingDocument* CCalculationDialog::IsOpenRecording(std::uint32_t id) {
  return IsOpenRecording(CRecordingDocument::FromHandleId(id));
}

// Answers 0 for null, closed and empty recordings alike, so callers can use the count without
// checking the recording first.
int CCalculationDialog::GetChannelCount(CRecordingDocument* recording) {
  if (!IsOpenRecording(recording)) return 0;
  CImageDataStore* store = recording->PeekMainStore();
  if (!store || !store->HasData()) return 0;
  return static_cast<int>(store->GetGeometry().m_nChannels);
}

void CCalculationDialog::ClampChannel(std::int32_t& channel, CRecordingDocument* source) {
  const int count = GetChannelCount(source);
  // Channel 3 on a recording with two channels becomes 1, the last one. Without channels the
  // result is 0.
  if (channel >= count) channel = count > 0 ? Cap(count - 1) : 0;
}

// Rebuilds everything that depends on the set of open recordings, in a fixed order: the source
// list, the recording boxes filled from it, the channels clamped to the recordings, the channel
// boxes, and last the change handlers. A failure before the handlers is reported and returns FALSE
// with the boxes possibly half filled.
BOOL CCalculationDialog::RefreshSources() {
  static const std::vector<CDocument*> kNone;
  const std::vector<CDocument*>* documents = m_session ? m_session->GetDocumentList() : nullptr;
  if (!m_session || !m_sources->Rebuild(documents ? *documents : kNone)) {
    ReportMessage(kMsgDialogInitFailed);
    return FALSE;
  }
  BOOL ok = TRUE;
  if (m_useSource1) ok = ok && FillRecordingCombo(kSource1Combo, GetSource1(), FALSE, 0);
  if (m_useSource2) ok = ok && FillRecordingCombo(kSource2Combo, GetSource2(), FALSE, 0);
  if (m_useDestination)
    ok = ok && FillRecordingCombo(kDestinationCombo, GetDestination(), TRUE, m_descriptor.DestinationKind);
  if (!ok) {
    ReportMessage(kMsgDialogInitFailed);
    return FALSE;
  }
  if (!m_allowAllChannels) {
    ClampChannel(m_descriptor.Source1Channel, GetSource1());
    ClampChannel(m_descriptor.Source1SecondChannel, GetSource1());
    ClampChannel(m_descriptor.Source2Channel, GetSource2());
    ClampChannel(m_descriptor.Source2SecondChannel, GetSource2());
  }
  // After every refresh the result goes to a new channel.
  m_descriptor.DestinationChannel = Cap(GetChannelCount(GetDestination()));

  if (m_useSource1) {
    ok = ok && FillChannelCombo(kSource1ChannelCombo, m_descriptor.Source1Channel, GetSource1(), FALSE,
                                m_allowAllChannels);
    if (m_useSecondChannels)
      ok = ok && FillChannelCombo(kSource1SecondChannelCombo, m_descriptor.Source1SecondChannel, GetSource1(), FALSE,
                                  m_allowAllChannels);
  }
  if (m_useSource2) {
    ok = ok && FillChannelCombo(kSource2ChannelCombo, m_descriptor.Source2Channel, GetSource2(), FALSE,
                                m_allowAllChannels);
    if (m_useSecondChannels)
      ok = ok && FillChannelCombo(kSource2SecondChannelCombo, m_descriptor.Source2SecondChannel, GetSource2(), FALSE,
                                  m_allowAllChannels);
  }
  if (m_useDestination)
    ok = ok && FillChannelCombo(kDestinationChannelCombo, m_descriptor.DestinationChannel, GetDestination(), TRUE,
                                FALSE);
  if (!ok) {
    ReportMessage(kMsgDialogInitFailed);
    return FALSE;
  }

  // FillRecordingCombo may have selected another recording than the descriptor names, for instance
  // after a close. The handlers read the boxes back, so that descriptor and display agree.
  OnSource1Changed();
  OnSource2Changed();
  OnDestinationChanged();
  if (m_useSource1) {
    // The channel boxes come after the recording handlers, which refill them. For a source channel
    // this also renews the preview.
    OnChannelSelected(kSource1ChannelCombo);
    if (m_useSecondChannels) OnChannelSelected(kSource1SecondChannelCombo);
  }
  if (m_useSource2) {
    OnChannelSelected(kSource2ChannelCombo);
    if (m_useSecondChannels) OnChannelSelected(kSource2SecondChannelCombo);
  }
  if (m_useDestination) OnChannelSelected(kDestinationChannelCombo);
  return TRUE;
}

int CCalculationDialog::ItemHeight(int comboId) {
  HWND combo = ::GetDlgItem(m_hWnd, comboId);
  HDC dc = combo ? ::GetDC(combo) : nullptr;
  if (!dc) return 84;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageA(combo, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
  SIZE size{};
  const BOOL measured = ::GetTextExtentPoint32A(dc, "C", 1, &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(combo, dc);
  // The 4 pixels are the inset of 2 above and below used when drawing. With a 64-pixel thumbnail
  // and 13-pixel text the item is 81 high, which leaves exactly 64 for the picture.
  return measured && size.cy > 0 ? m_thumbnailSize + size.cy + 4 : 84;
}

BOOL CCalculationDialog::FillRecordingCombo(int comboId, CRecordingDocument* current, BOOL isDestination,
                                            int destinationKind) {
  if (!CDialogControlHelper::ResetCombo(m_hWnd, comboId)) return FALSE;
  const int height = ItemHeight(comboId);
  CDialogControlHelper::SetComboItemHeight(m_hWnd, comboId, 0, height);
  // In a Win32 combo box, item height index -1 means the selection field, which would otherwise
  // keep its own height.
  CDialogControlHelper::SetComboItemHeight(m_hWnd, comboId, -1, height);
  int remembered = -1, added = -1;
  // The list index i doubles as the combo position. Source boxes leave out the new-image entries,
  // so the two agree only while those entries stand at the end of the list.
  for (int i = 0; i < m_sources->GetCount(); ++i) {
    const CCalculationSourceList::Entry* entry = m_sources->GetEntry(i);
    const char* text = nullptr;
    switch (entry->kind) {
      case CCalculationSourceList::kRecording:
        text = entry->recording->GetTitle();
        if (current && entry->recording == current) remembered = i;
        break;
      case CCalculationSourceList::kNew8Bit:
      case CCalculationSourceList::kNew12Bit:
        if (!isDestination) continue;
        text = entry->kind == CCalculationSourceList::kNew8Bit ? "New Image 8-bit" : "New Image 12-bit";
        // Entry kinds and destination kinds share their values; OnDestinationChanged stores one
        // directly as the other.
        if (destinationKind == entry->kind) remembered = i;
        break;
      default:
        return FALSE;
    }
    if (!CDialogControlHelper::AddComboString(m_hWnd, comboId, text, 0)) return FALSE;
    added = i;
  }
  // When the current choice is gone, a source box falls back to the last recording and a
  // destination box to its last entry. An empty box gets no selection.
  const int selected = remembered >= 0 ? remembered : added;
  if (selected >= 0) CDialogControlHelper::SetComboSel(m_hWnd, comboId, selected);
  return TRUE;
}

// Each item carries its channel number as data, and ReadChannel reads that, not the position. The
// "New" and "All" items follow the real channels.
BOOL CCalculationDialog::FillChannelCombo(int comboId, int selected, CRecordingDocument* recording,
                                          BOOL isDestination, BOOL allowAll) {
  if (!CDialogControlHelper::ResetCombo(m_hWnd, comboId)) return FALSE;
  recording = IsOpenRecording(recording);
  const int c = GetChannelCount(recording);
  const int extras = (isDestination ? 1 : 0) + (allowAll ? 1 : 0);
  // The extra items count towards the limit. With 600 channels and "New", n is 500: channels 0 to
  // 498 are listed, and "New" follows at position 499, still carrying 600 as its data.
  const int n = std::min(c + extras, kMaxChannelItems);
  if (!allowAll && selected > kMaxChannelItems - 1) selected = kMaxChannelItems - 1;
  CChannelColorTable* table = nullptr;
  if (CImageDataStore* store = recording ? recording->PeekMainStore() : nullptr) store->GetChannelColorTable(&table);
  BOOL ok = TRUE;
  for (int i = 0; ok && i < n - extras; ++i) {
    CSafeString name;
    // A channel without a name shows its number counted from 1, so channel 0 reads "1".
    if (!table || !table->GetChannelName(name, i)) name.Format("%ld", static_cast<long>(i) + 1);
    ok = CDialogControlHelper::AddComboString(m_hWnd, comboId, name, static_cast<DWORD_PTR>(i));
  }
  // The use of the table is given back before the early return for a failed insertion, so that
  // path does not keep it either.
  if (table) table->DropUse();
  if (ok && isDestination) ok = CDialogControlHelper::AddComboString(m_hWnd, comboId, "New", static_cast<DWORD_PTR>(c));
  if (ok && allowAll) ok = CDialogControlHelper::AddComboString(m_hWnd, comboId, "All", kAllItemData);
  if (!ok) return FALSE;
  // A selection beyond the items lands on the last one, which is how an all-channels value selects
  // "All". With no items, nothing is selected.
  if (n > 0) CDialogControlHelper::SetComboSel(m_hWnd, comboId, selected < n ? selected : n - 1);
  return TRUE;
}

int CCalculationDialog::ReadChannel(int comboId, int fallback) {
  // An empty box or one without a selection must not overwrite the channel, so the caller's
  // present value comes back.
  if (CDialogControlHelper::GetComboSel(m_hWnd, comboId) < 0) return fallback;
  const DWORD_PTR data = CDialogControlHelper::GetComboSelData(m_hWnd, comboId);
  return static_cast<int>(std::min<DWORD_PTR>(data, kAllChannels));
}

void CCalculationDialog::OnChannelSelected(int comboId) {
  switch (comboId) {
    case kSource1ChannelCombo:
      m_descriptor.Source1Channel = ReadChannel(comboId, m_descriptor.Source1Channel);
      break;
    case kSource1SecondChannelCombo:
      m_descriptor.Source1SecondChannel = ReadChannel(comboId, m_descriptor.Source1SecondChannel);
      break;
    case kSource2ChannelCombo:
      m_descriptor.Source2Channel = ReadChannel(comboId, m_descriptor.Source2Channel);
      break;
    case kSource2SecondChannelCombo:
      m_descriptor.Source2SecondChannel = ReadChannel(comboId, m_descriptor.Source2SecondChannel);
      break;
    case kDestinationChannelCombo:
      m_descriptor.DestinationChannel = ReadChannel(comboId, m_descriptor.DestinationChannel);
      // A new destination channel is only recorded; it does not renew the preview as the source
      // channels do.
      return;
    default:
      return;
  }
  UpdatePreview();
}

// Takes the selected recording into the descriptor by id and carries the channel choice over to
// it. The references let sources 1 and 2 share this code.
void CCalculationDialog::OnSourceChanged(int comboId, int channelCombo, int secondCombo, std::uint32_t& source,
                                         std::int32_t& channel, std::int32_t& secondChannel) {
  int i = std::max(0, CDialogControlHelper::GetComboSel(m_hWnd, comboId));
  CRecordingDocument* recording = nullptr;
  // The last two list entries are the new-image ones and cannot be a source. With no recording
  // open the count is 2, so position 0 already fails the test and the source becomes 0.
  if (i < m_sources->GetCount() - 2) recording = m_sources->GetRecording(i);
  else i = -1;
  source = recording ? recording->GetHandleId() : 0;
  const int count = GetChannelCount(recording);
  auto clamp = [&](int c) {
    c = std::max(0, c);
    if (c >= count && !m_allowAllChannels) c = count > 0 ? count - 1 : 0;
    return Cap(c);
  };
  // The channel is read before its box is refilled, because the refill resets the selection.
  // Moving from channel 3 to a recording with two channels gives 1.
  channel = clamp(ReadChannel(channelCombo, channel));
  FillChannelCombo(channelCombo, channel, recording, FALSE, m_allowAllChannels);
  secondChannel = clamp(m_useSecondChannels ? ReadChannel(secondCombo, secondChannel) : secondChannel);
  if (m_useSecondChannels) FillChannelCombo(secondCombo, secondChannel, recording, FALSE, m_allowAllChannels);
}

void CCalculationDialog::OnSource1Changed() {
  // Before the window exists there are no boxes to read, so the descriptor keeps the opening
  // request's values.
  if (!m_useSource1 || !m_hWnd) return;
  OnSourceChanged(kSource1Combo, kSource1ChannelCombo, kSource1SecondChannelCombo, m_descriptor.Source1,
                  m_descriptor.Source1Channel, m_descriptor.Source1SecondChannel);
}

void CCalculationDialog::OnSource2Changed() {
  if (!m_useSource2 || !m_hWnd) return;
  OnSourceChanged(kSource2Combo, kSource2ChannelCombo, kSource2SecondChannelCombo, m_descriptor.Source2,
                  m_descriptor.Source2Channel, m_descriptor.Source2SecondChannel);
}

void CCalculationDialog::OnDestinationChanged() {
  if (!m_useDestination) {
    // Without a destination to choose the result is a new recording: an
    // existing destination that is not there would refuse every run.
    if (!GetDestination()) {
      m_descriptor.Destination = 0;
      if (m_descriptor.DestinationKind != kDestinationNew8Bit && m_descriptor.DestinationKind != kDestinationNew12Bit) {
        CRecordingDocument* source = GetSource1();
        CImageDataStore* store = source ? source->PeekMainStore() : nullptr;
        // The new recording follows source 1's bit depth; without source data it is an 8-bit one.
        m_descriptor.DestinationKind = store && store->HasData() && store->GetLargestDataType() == kImageType12Bit
                                           ? kDestinationNew12Bit
                                           : kDestinationNew8Bit;
      }
    }
    return;
  }
  // Read first, since FillChannelCombo below empties this box.
  int c = ReadChannel(kDestinationChannelCombo, m_descriptor.DestinationChannel);
  const int i = std::max(0, CDialogControlHelper::GetComboSel(m_hWnd, kDestinationCombo));
  const CCalculationSourceList::Entry* entry = m_sources->GetEntry(i);
  if (!entry) return;
  m_descriptor.DestinationKind = entry->kind;
  m_descriptor.Destination = entry->recording ? entry->recording->GetHandleId() : 0;
  // One more choice than channels, for "New". With two channels there are three choices, so a
  // channel of 5 becomes 2, the new one. A new-image entry has no recording and leaves just
  // channel 0.
  const int choices = GetChannelCount(entry->recording) + 1;
  if (c >= choices) c = choices - 1;
  m_descriptor.DestinationChannel = Cap(c);
  FillChannelCombo(kDestinationChannelCombo, m_descriptor.DestinationChannel, entry->recording, TRUE, FALSE);
}

void CCalculationDialog::SelectNewImage(int kind) {
  const int count = CDialogControlHelper::GetComboCount(m_hWnd, kDestinationCombo);
  if (count < 2) return;
  // The destination box ends with the 8-bit entry followed by the 12-bit one. Setting a selection
  // from code sends no CBN_SELCHANGE, so the handler and the preview are called here.
  CDialogControlHelper::SetComboSel(m_hWnd, kDestinationCombo,
                                    kind == CCalculationSourceList::kNew8Bit ? count - 2 : count - 1);
  OnDestinationChanged();
  UpdatePreview();
}

void CCalculationDialog::StartPick(int buttonId) {
  ::SetCapture(m_hWnd);
  // The list is brought up to date first, because OnPickDone looks up the clicked window in it.
  RefreshSources();
  m_pickMode = buttonId;
  // The keys of a dialog holding the mouse are not the dialog manager's:
  // the dialog takes them itself while the pick lasts (Escape ends it).
  ::SetFocus(m_hWnd);
}

void CCalculationDialog::EndPick() {
  if (!m_pickMode) return;
  const int button = m_pickMode;
  // The mode is cleared before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED at once,
  // and an EndPick called from there must return at the first test.
  m_pickMode = 0;
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  // Focus goes back to the button that began the pick, but only if the dialog still has it; focus
  // the user has moved elsewhere stays there.
  if (m_hWnd && ::GetFocus() == m_hWnd) ::SetFocus(::GetDlgItem(m_hWnd, button));
}

HWND CCalculationDialog::DeepestWindowAt(POINT screen) {
  HWND window = ::WindowFromPoint(screen);
  while (window) {
    POINT point = screen;
    ::ScreenToClient(window, &point);
    // ChildWindowFromPoint goes down one level at a time and returns the window itself when no
    // child lies there, which ends the loop.
    HWND child = ::ChildWindowFromPoint(window, point);
    if (!child || child == window) break;
    window = child;
  }
  return window;
}

void CCalculationDialog::OnPickDone(POINT screen) {
  // The click ends the pick wherever it fell: a click over no offered
  // recording changes nothing, and the mouse is the user's again.
  const int mode = m_pickMode;
  // EndPick sets m_pickMode to 0, so the mode had to be copied before this call.
  EndPick();
  HWND window = DeepestWindowAt(screen);
  if (!window) return;
  const int index = m_sources->FindEntryByWindow(window);
  if (index < 0) return;
  const int combo = mode == kPickSource1Button ? kSource1Combo
                    : mode == kPickSource2Button ? kSource2Combo
                                                 : kDestinationCombo;
  CDialogControlHelper::SetComboSel(m_hWnd, combo, index);
  // Sends the choice through the same command path as a selection made by hand, since SetComboSel
  // alone notifies nobody.
  OnCommand(MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, combo)));
}

void CCalculationDialog::OnRecordingsChanged() {
  // The order matters: the plane and time counts come from the refreshed sources, and the preview
  // should run with ranges that already fit them.
  RefreshSources();
  UpdatePreviewControls();
  UpdatePreview();
}
