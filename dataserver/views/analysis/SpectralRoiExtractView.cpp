/*
 * Lets the user set up spectral channels, ranges of bands with a colour, and run extraction,
 * unmixing, saving or a new scan from them. The parameters object holds the ranges and the sliders
 * mirror it: button and slider commands reach a handler through WindowProc, which stores the
 * change, saves it and has the owner view move its diagram markers. Ranges are half open, from a
 * start band up to but not including the end. OnCreate measures the controls, CalcLayout turns the
 * sizes into rectangles and OnSize places them. Unmixing and saving read the spectra that
 * UpdateSpectra last cached.
 */
#include "dataserver/views/analysis/SpectralRoiExtractView.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/databases/SaveToSpectraDatabaseDialog.h"
#include "dataserver/databases/SelectBackgroundDialog.h"
#include "dataserver/databases/SelectRoiDialog.h"
#include "dataserver/databases/UnmixPropertiesDialog.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"
#include "dataserver/toolbars/controls/ColorPalette.h"
#include "dataserver/toolbars/controls/ToolbarButton.h"
#include "dataserver/toolbars/measure/RoiTableDialogBar.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/jobs/SpectralRoiJob.h"
#include "platform/afx/Dc.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CSpectralRoiExtractView, CRecordingView)

namespace {

constexpr UINT kChannelsLabel = 4125, kParametersText = 4399, kNoneText = 3922;
constexpr UINT kExtractLabel = 3625, kUnmixLabel = 3626, kSaveToDatabaseLabel = 3629, kApplyToHardwareLabel = 3630;
// The swatch size serves both the popup's colour items and the face of the channel button, so the
// chosen colour looks the same in both places.
constexpr int kSwatchWidth = 40, kSwatchHeight = 16, kGap = 4;
// Used as it stands to find the source channels in a track, and with a number counted from 1 for
// captions and new channels: index 0 becomes "ChS1".
constexpr char kChannelName[] = "ChS";

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Gives the first acquired item with exactly this name, or null when there is none or the list is
// null. Items of another class fail the cast and are passed over.
template <class Item>
Item* FindAcquired(COleCollectionCommandTarget* list, const char* name) {
  for (long i = 0; list && i < list->GetCount(); ++i) {
    auto* item = dynamic_cast<Item*>(list->GetItemAt(i));
    if (item && item->GetAcquire() && std::string(static_cast<const char*>(item->GetName())) == name) return item;
  }
  return nullptr;
}

// Calls use(track) for every acquired track in multiplex order; FALSE
// without tracks or when an order is missing.
template <class Use>
BOOL ForEachAcquiredTrack(COleRecording* recording, Use use) {
  COleTracks* tracks = recording ? recording->GetTrackList() : nullptr;
  if (!tracks || tracks->GetCount() < 1) return FALSE;
  // Multiplex orders count from 1, unlike list indices, so the loop runs up to and including the
  // count.
  for (long order = 1; order <= tracks->GetCount(); ++order) {
    COleTrack* track = recording->GetTrackByMultiplexOrder(order);
    if (!track) return FALSE;
    if (!recording->IsTrackChannelAcquired(track, TRUE) || !track->GetAcquire()) continue;
    // A false from the callback ends the walk at once, and what it gathered from earlier tracks
    // stays with the caller.
    if (!use(track)) return FALSE;
  }
  return TRUE;
}

// Gathers the excitation wavelengths in metres, so a 488 nm line is added as 4.88e-7. Lines that
// are not acquired or have no power are left out. There is no check for repeats: a line used in
// two tracks is added twice.
BOOL CollectExcitationLines(CDynArray<double>* lines, COleRecording* recording) {
  return ForEachAcquiredTrack(recording, [&](COleTrack* track) {
    COleIlluminationChannels* list = track->IlluminationChannels();
    for (long i = 0; list && i < list->GetCount(); ++i) {
      auto* line = dynamic_cast<COleIlluminationChannel*>(list->GetItemAt(i));
      if (line && line->GetAcquire() && line->GetPower() > 0.0 && !lines->Add(line->GetWavelength() * 1e-9)) return false;
    }
    return true;
  });
}

// Joins the filter ids of the "HT" splitters in track order, so tracks with filters A and B give
// "A, B". A track without such a splitter or with an empty id adds nothing and does not stop the
// walk.
BOOL CollectMainBeamSplitters(CSafeString* text, COleRecording* recording) {
  return ForEachAcquiredTrack(recording, [&](COleTrack* track) {
    auto* splitter = track->BeamSplitters()
                         ? dynamic_cast<COleBeamSplitter*>(track->BeamSplitters()->FindItemByName("HT"))
                         : nullptr;
    const CSafeString filter = splitter ? splitter->GetIDPotentialFilter() : CSafeString();
    if (filter.IsEmpty()) return true;
    // The separator goes in front of a filter, and just when text is already there, so the result
    // neither starts nor ends with a comma.
    return (text->IsEmpty() || text->Append(", ")) && text->Append(filter);
  });
}

}  // namespace

// Fills tracks in channel order and never returns to an earlier one. With 10 bands and the ranges
// 0..4, 4..8 and 6..10, the first two share a track because they only touch. The third needs bands
// 6 and 7 again, so it opens the next track, and the result is {0, 1}, {2}. The order of the
// channels therefore influences how many tracks are needed.
std::vector<std::vector<int>> PackChannelsIntoTracks(const std::vector<BandRange>& ranges, int bandCount) {
  std::vector<std::vector<int>> tracks;
  std::vector<int> used(static_cast<size_t>(std::max(0, bandCount)), 0);
  std::vector<int> current;
  bool marked = false;
  for (int k = 0; k < static_cast<int>(ranges.size()); ++k) {
    // Clamping keeps the indices inside the band table, whatever range the caller hands in.
    const int first = std::clamp(ranges[k].start, 0, bandCount), last = std::clamp(ranges[k].end, 0, bandCount);
    bool overlaps = false;
    for (int l = first; l < last; ++l) overlaps = overlaps || used[static_cast<size_t>(l)];
    if (overlaps) {
      // The track is full: this channel opens the next.
      tracks.push_back(current);
      current.clear();
      std::fill(used.begin(), used.end(), 0);
      marked = false;
    }
    for (int l = first; l < last; ++l) used[static_cast<size_t>(l)] = 1;
    // An empty range joins the current track but occupies no band, so it cannot cause an overlap,
    // nor does it make the track worth keeping on its own.
    marked = marked || first < last;
    current.push_back(k);
  }
  // A last track of nothing but empty ranges is dropped. Tracks pushed in the loop need no such
  // test, because an overlap proves that they hold a band.
  if (marked) tracks.push_back(current);
  return tracks;
}

CSpectralRoiExtractView::CSpectralRoiExtractView() = default;

// With an owner its store is the answer even when that is null; the view's own recording is asked
// for just when no owner is set.
CImageDataStore* CSpectralRoiExtractView::Recording() const { return m_owner ? m_owner->Store() : QueryRecording(); }
CSpectralRoiExtractView::~CSpectralRoiExtractView() = default;

// ---- what the view asks ----

int CSpectralRoiExtractView::GetChannelCount() const { return m_parameters ? m_parameters->GetRegionCount() : 0; }
// Without parameters this answers 0, as the other channel getters do, so they can be called before
// OnCreate has made the object.
COLORREF CSpectralRoiExtractView::GetChannelColor(int k) const {
  return m_parameters ? static_cast<COLORREF>(m_parameters->GetColor(k)) : 0;
}
int CSpectralRoiExtractView::GetChannelStart(int k) const { return m_parameters ? m_parameters->GetStart(k) : 0; }
int CSpectralRoiExtractView::GetChannelEnd(int k) const { return m_parameters ? m_parameters->GetEnd(k) : 0; }

// Takes a start set from outside the slider. It saves but does not call Notify, so the caller has
// to keep the diagram markers in step itself. An unchanged value returns early, which spares a
// save and a repaint for repeated calls during a drag. The bound protects the slider array; it is
// not the number of channels shown.
void CSpectralRoiExtractView::SetChannelStart(int k, int value) {
  if (!m_parameters || k < 0 || k >= kMaxChannels || value == m_sliders[k].GetLeft()) return;
  m_sliders[k].SetLeft(value);
  m_parameters->SetStart(k, value);
  SaveParameters();
  if (m_sliders[k].m_hWnd) ::InvalidateRect(m_sliders[k].m_hWnd, nullptr, FALSE);
}

// The counterpart for the exclusive end, with the same early return and again without Notify.
void CSpectralRoiExtractView::SetChannelEnd(int k, int value) {
  if (!m_parameters || k < 0 || k >= kMaxChannels || value == m_sliders[k].GetRight()) return;
  m_sliders[k].SetRight(value);
  m_parameters->SetEnd(k, value);
  SaveParameters();
  if (m_sliders[k].m_hWnd) ::InvalidateRect(m_sliders[k].m_hWnd, nullptr, FALSE);
}

// Replaces both caches; a null job leaves its list empty. Each loop stops at the first index the
// job refuses instead of skipping it, so a position in the cache is still the job's own number.
// BuildSpectraList counts its indices on that basis.
void CSpectralRoiExtractView::UpdateSpectra(CSpectralRoiJob* regions, CSpectralRoiJob* components) {
  m_regionSpectra.clear();
  m_componentSpectra.clear();
  std::vector<double> spectrum;
  for (int i = 0; regions && regions->GetRegionMeans(&spectrum, i); ++i) m_regionSpectra.push_back(spectrum);
  const int points = components ? components->GetComponentCount() : 0;
  for (int i = 0; i < points && components->GetComponentSpectrum(&spectrum, i); ++i)
    m_componentSpectra.push_back(spectrum);
}

BOOL CSpectralRoiExtractView::GetRequiredSize(RECT* rect) {
  if (!rect) return FALSE;
  // A pane of no size yields the minimum: the natural action width and one row per present
  // channel. The call also overwrites the member rectangles, hence the second one below.
  const SIZE size = CalcLayout(0, 0);
  *rect = RECT{0, 0, size.cx, size.cy};
  // The layout follows the pane's own size again.
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    CalcLayout(client.right, client.bottom);
  }
  return TRUE;
}

// The x in the pane where the slider's scale starts, one handle width inside the row. The layout
// is worked out first so that the rectangle fits the present window size. Row 0 can stand for the
// others because the rows share their left and right edges.
int CSpectralRoiExtractView::GetScaleLeft() {
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    CalcLayout(client.right, client.bottom);
  }
  return m_sliderRows[0].left + m_sliders[0].GetHandleWidth();
}

int CSpectralRoiExtractView::GetScaleRight() {
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    CalcLayout(client.right, client.bottom);
  }
  return m_sliderRows[0].right - m_sliders[0].GetHandleWidth();
}

// ---- window ----

int CSpectralRoiExtractView::OnCreate() {
  // Parameters that already exist are kept. A -1 from this method is passed on as the answer to
  // WM_CREATE, which makes the window's creation fail.
  if (!m_parameters) m_parameters.reset(new (std::nothrow) CSpectralRoiParameters);
  if (!m_parameters) return -1;
  CSafeString parameters;
  parameters.LoadString(kParametersText);
  // Each action shows its picture above its two-line label.
  struct Action {
    UINT id;
    int picture;
    UINT label;
  } const actions[] = {{kCmdExtract, 1218, kExtractLabel},
                       {kCmdUnmix, 1219, kUnmixLabel},
                       {kCmdApplyToHardware, 1224, kApplyToHardwareLabel},
                       {kCmdSaveToDatabase, 1223, kSaveToDatabaseLabel}};
  for (CKqvToolbarControl* bar : {&m_parametersBar, &m_addRemove, &m_actions})
    if (!bar->CreateInWindow(this, nullptr, 0, nullptr)) return -1;
  if (!m_parametersBar.AddButtonFromHandle(kCmdParameters, nullptr, parameters, 0, kButtonEnabled) ||
      !m_addRemove.AddButtonFromHandle(kCmdAddChannel, nullptr, nullptr, 0, kButtonEnabled) ||
      !m_addRemove.AddButtonFromHandle(kCmdRemoveChannel, nullptr, nullptr, 0, kButtonEnabled))
    return -1;
  m_addRemove.SetButtonBitmapFromResource(kCmdAddChannel, 1217);
  m_addRemove.SetButtonBitmapFromResource(kCmdRemoveChannel, 1221);
  for (const Action& a : actions) {
    CSafeString label;
    label.LoadString(a.label);
    if (!m_actions.AddButtonFromHandle(static_cast<int>(a.id), nullptr, label, 0, kButtonEnabled)) return -1;
    m_actions.SetButtonBitmapFromResource(static_cast<int>(a.id), a.picture);
  }
  m_parametersBar.SetLayout(1, 1, TRUE);
  m_addRemove.SetLayout(1, 2, TRUE);
  m_actions.SetLayout(1, 4, TRUE);
  // Sizes are taken after buttons, pictures and layout are in place, since they depend on them.
  // CalcLayout works from these stored values and does not measure again.
  m_parametersBar.CalcSize(&m_parametersSize);
  m_addRemove.CalcSize(&m_addRemoveSize);
  m_actions.CalcSize(&m_actionsSize);
  m_actionsSize.right += 24;
  RECT buttons{}, sliders{};
  // Controls for the maximum number of channels are created once. OnSize shows the ones in use, so
  // adding or removing a channel needs no window to be made or destroyed.
  for (int k = 0; k < kMaxChannels; ++k) {
    CKqvToolbarControl& bar = m_channelBars[k];
    // The ids run on without a gap from kCmdFirstChannelButton; WindowProc subtracts that base to
    // find the channel.
    const int id = static_cast<int>(kCmdFirstChannelButton) + k;
    // Eight characters hold "ChS", up to four digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%s%d", kChannelName, k + 1);
    if (!bar.CreateInWindow(this, nullptr, 0, nullptr) || !bar.AddButtonFromHandle(id, nullptr, text, 0, kButtonEnabled) ||
        !SetChannelSwatch(k))
      return -1;
    // The palette's colours but its first, each swatch carrying its colour.
    for (int c = 1; c < CColorPalette::kColorCount; ++c)
      if (!bar.AddPopupColorItem(id, id, kSwatchWidth, kSwatchHeight, CColorPalette::kColors[c], FALSE)) return -1;
    bar.SetPopupLayout(id, 0, 4, FALSE);
    bar.SetLayout(1, 1, TRUE);
    RECT size{};
    bar.CalcSize(&size);
    ::UnionRect(&buttons, &buttons, &size);
    // The sliders start from the stored range and colour. Their wavelength scale and step count
    // depend on the recording and follow in ResetDisplay.
    m_sliders[k].SetRangeColor(GetChannelColor(k));
    m_sliders[k].SetLeft(GetChannelStart(k));
    m_sliders[k].SetRight(GetChannelEnd(k));
    const RECT at{0, 0, Width(m_actionsSize) + 24, Height(size)};
    if (!m_sliders[k].Create(this, &at, kCmdRangeSlider)) return -1;
    ::UnionRect(&sliders, &sliders, &at);
  }
  // The union covers the rectangles of all channel bars, so one row height is enough for each of
  // them.
  m_buttonSize = buttons;
  m_sliderSize = sliders;
  CSafeString label;
  label.LoadString(kChannelsLabel);
  MeasureTextInWindow(label, this, &m_labelSize, nullptr, 0);
  // Comes last, when the parameters and sliders exist, so the diagrams get markers for the
  // channels as loaded.
  if (m_owner) m_owner->PushChannelMarkersToDiagrams();
  return 0;
}

// Reads the colour from the parameters, so a new colour must be stored there before this is
// called.
BOOL CSpectralRoiExtractView::SetChannelSwatch(int k) {
  return m_channelBars[k].SetButtonColorSwatch(static_cast<int>(kCmdFirstChannelButton) + k,
                                               RECT{0, 0, kSwatchWidth, kSwatchHeight}, GetChannelColor(k), FALSE);
}

// Lays the strip out from the bottom up and returns the size it takes. Take W = 60, action width
// 200, heights hL 14, hP 22, hA 70, hB 20, two channels, cx = 300 and cy = 0. Then Y = 70 and E =
// 272, and the 28 pixels left over widen the actions to 228. H = 40 + 70 + 12 = 122, the actions
// span 48 to 118, row 0 spans 24 to 44 and row 1 spans 4 to 24.
SIZE CSpectralRoiExtractView::CalcLayout(int cx, int cy) {
  // Without parameters the member rectangles stay as they were and the given size is returned.
  if (!m_parameters) return SIZE{cx, cy};
  const int W = std::max({Width(m_parametersSize), Width(m_addRemoveSize), Width(m_labelSize), Width(m_buttonSize)});
  const int hL = Height(m_labelSize), hP = Height(m_parametersSize), hA = Height(m_actionsSize),
            hB = Height(m_buttonSize);
  const int Y = std::max(hP + 2 * hL, hA);
  int actionWidth = Width(m_actionsSize);
  // The 12 is three gaps of 4: at the left edge, between the two columns and at the right edge.
  int E = actionWidth + W + 12;
  if (cx >= E) {
    actionWidth += cx - E;
    E = cx;
  }
  // This equals the action width after widening, so the sliders line up with the action bar on
  // both sides.
  const int sliderWidth = E - W - 12;
  const int n = GetChannelCount();
  // In a pane higher than needed the surplus ends up above the channels, because everything is
  // placed upwards from H.
  const int H = std::max(cy, n * hB + Y + 12);
  m_parametersRect = RECT{4, H - 4 - hP, 4 + W, H - 4};
  m_addRemoveRect = RECT{4, m_parametersRect.top - Height(m_addRemoveSize), 4 + W, m_parametersRect.top};
  m_labelRect = RECT{4, m_addRemoveRect.top - 4 - hL, 4 + W, m_addRemoveRect.top - 4};
  m_actionsRect = RECT{m_parametersRect.right + 4, m_parametersRect.bottom - Y, m_parametersRect.right + 4 + actionWidth,
                       m_parametersRect.bottom};
  int bottom = m_actionsRect.top - 4;
  // Row 0 is the lowest. Rows beyond the channel count are computed too and may lie above the
  // pane; OnSize does not use them.
  for (int k = 0; k < kMaxChannels; ++k, bottom -= hB) {
    m_buttonRows[k] = RECT{4, bottom - hB, 4 + W, bottom};
    m_sliderRows[k] = RECT{m_buttonRows[k].right + 4, bottom - hB, m_buttonRows[k].right + 4 + sliderWidth, bottom};
  }
  return SIZE{E, H};
}

void CSpectralRoiExtractView::OnSize(int cx, int cy) {
  CalcLayout(cx, cy);
  if (!m_parameters) return;
  m_parametersBar.MoveTo(m_parametersRect, TRUE);
  m_addRemove.MoveTo(m_addRemoveRect, TRUE);
  m_actions.MoveTo(m_actionsRect, TRUE);
  const int n = GetChannelCount();
  for (int k = 0; k < kMaxChannels; ++k) {
    // Channel 1 on top, the last one directly above the actions.
    const bool used = k < n;
    // With three channels, channel 0 takes row 2 at the top and channel 2 takes row 0. For an
    // unused channel the row is negative, so it may be used as an index only when the channel is
    // in use.
    const int row = n - 1 - k;
    m_channelBars[k].MoveTo(used ? m_buttonRows[row] : RECT{}, used);
    if (m_sliders[k].m_hWnd) {
      const RECT r = used ? m_sliderRows[row] : RECT{};
      ::MoveWindow(m_sliders[k].m_hWnd, r.left, r.top, Width(r), Height(r), TRUE);
      ::ShowWindow(m_sliders[k].m_hWnd, used ? SW_SHOW : SW_HIDE);
    }
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSpectralRoiExtractView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  HDC hdc = dc->GetSafeHdc();
  CSafeString label;
  label.LoadString(kChannelsLabel);
  RECT text = m_labelRect;
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  ::SetBkColor(hdc, face);
  ::DrawTextA(hdc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  RECT area{};
  ::GetClientRect(m_hWnd, &area);
  // WM_ERASEBKGND is answered without erasing, so the area around the label has to be filled here.
  // Leaving out the label's rectangle keeps the text from being painted over.
  FillRectAroundInner(hdc, m_labelRect, area, face);
}

// Gives a plain white area for the given rectangle; the controls are not drawn into the context.
BOOL CSpectralRoiExtractView::RenderToDC(HDC dc, int x, int y, int cx, int cy) {
  if (!dc) return FALSE;
  const RECT area{x, y, x + cx, y + cy};
  ::FillRect(dc, &area, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  return TRUE;
}

void CSpectralRoiExtractView::SaveParameters() {
  if (m_parameters) m_parameters->Save();
}

void CSpectralRoiExtractView::Notify() {
  if (m_owner) m_owner->PushChannelMarkersToDiagrams();
}

void CSpectralRoiExtractView::ResetDisplay() {
  CImageDataStore* store = Recording();
  if (!store || !m_parameters) return;
  const int n = static_cast<int>(store->GetGeometry().m_nChannels);
  double a = 0, b = 0, unused = 0;
  if (n > 0) {
    store->GetDetectionRange(0, a, unused);
    store->GetDetectionRange(n - 1, unused, b);
  }
  CRecordingView::ResetDisplay();
  // Runs over the hidden channels as well, so one that is added later already has a scale and a
  // range that fit.
  for (int k = 0; k < kMaxChannels; ++k) {
    // The store gives metres and the slider shows nanometres: 4e-7 becomes 400.
    m_sliders[k].SetMinimum(a * 1e9);
    m_sliders[k].SetMaximum(b * 1e9);
    m_sliders[k].SetStepCount(n);
    const int start = std::clamp(m_parameters->GetStart(k), 0, n), end = std::clamp(m_parameters->GetEnd(k), 0, n);
    m_parameters->SetStart(k, start);
    m_parameters->SetEnd(k, end);
    m_sliders[k].SetLeft(start);
    m_sliders[k].SetRight(end);
    m_sliders[k].SetRangeColor(GetChannelColor(k));
    SetChannelSwatch(k);
    if (m_sliders[k].m_hWnd) ::InvalidateRect(m_sliders[k].m_hWnd, nullptr, FALSE);
  }
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    OnSize(client.right, client.bottom);
  }
  // Follows the clamping, so the diagrams are not given boundaries beyond the last band.
  Notify();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---- channels ----

void CSpectralRoiExtractView::OnAddChannel() {
  if (!m_parameters || GetChannelCount() >= kMaxChannels) return;
  // Just the count changes here. The button and slider for the new index exist already, and OnSize
  // brings them into view.
  m_parameters->SetRegionCount(GetChannelCount() + 1);
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    OnSize(client.right, client.bottom);
  }
  SaveParameters();
  // Posted, not sent, so the parent handles it after this method has saved and notified.
  if (GetParent()) ::PostMessage(GetParent()->m_hWnd, WM_COMMAND, kCmdRoiShowTable, 0);
  Notify();
}

void CSpectralRoiExtractView::OnRemoveChannel() {
  // The last channel cannot be removed, so the strip keeps at least one.
  if (!m_parameters || GetChannelCount() <= 1) return;
  m_parameters->SetRegionCount(GetChannelCount() - 1);
  if (m_hWnd) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    OnSize(client.right, client.bottom);
  }
  SaveParameters();
  if (GetParent()) ::PostMessage(GetParent()->m_hWnd, WM_COMMAND, kCmdRoiShowTable, 0);
  Notify();
}

void CSpectralRoiExtractView::OnSliderChanged() {
  if (!m_parameters) return;
  // The sliders share one command id, which does not tell which of them moved, so the ranges of
  // all shown channels are read back.
  for (int k = 0; k < GetChannelCount(); ++k) {
    m_parameters->SetStart(k, m_sliders[k].GetLeft());
    m_parameters->SetEnd(k, m_sliders[k].GetRight());
  }
  SaveParameters();
  Notify();
}

void CSpectralRoiExtractView::OnChannelColor(int k) {
  if (!m_parameters || k < 0 || k >= kMaxChannels) return;
  const int id = static_cast<int>(kCmdFirstChannelButton) + k;
  const int value = m_channelBars[k].GetPopupSelectedValue(id);
  // A -1 means that no colour was picked. Picking the present colour again is also dropped,
  // without a save.
  if (value == -1 || static_cast<COLORREF>(value) == GetChannelColor(k)) return;
  // Stored first, because SetChannelSwatch fetches the colour from the parameters.
  m_parameters->SetColor(k, value);
  SetChannelSwatch(k);
  m_sliders[k].SetRangeColor(static_cast<COLORREF>(value));
  if (m_sliders[k].m_hWnd) ::InvalidateRect(m_sliders[k].m_hWnd, nullptr, FALSE);
  SaveParameters();
  Notify();
}

// ---- spectra ----

BOOL CSpectralRoiExtractView::BuildSpectraList(std::vector<SpectraListEntry>* list) const {
  CVectorOverlay* overlay = m_owner ? m_owner->Overlay() : nullptr;
  if (!list || !overlay) return FALSE;
  list->clear();
  // Two counters, since regions and component points have separate spectrum caches. They advance
  // for disabled elements too, while the name uses the position in the overlay. For a region, a
  // point, a disabled region and a region, the entries are "ROI 1" with index 0, "ACE 2" with
  // index 0 and "ROI 4" with index 2.
  int regions = 0, points = 0;
  for (int j = 0; j < overlay->GetElementCount(); ++j) {
    const BOOL point = CSpectralRoiView::IsComponentPoint(overlay, j);
    if (overlay->IsElementEnabled(j)) {
      SpectraListEntry entry;
      if (!entry.name.Format(point ? "ACE %ld" : "ROI %ld", static_cast<long>(j + 1))) return FALSE;
      entry.index = point ? points : regions;
      entry.colour = overlay->GetElementColor(j);
      entry.component = point;
      list->push_back(entry);
    }
    (point ? points : regions) += 1;
  }
  return TRUE;
}

// Centre wavelengths in band order. With activeOnly, bands of colour 0 are left out, so a position
// in the result is then no longer the band number.
std::vector<double> CSpectralRoiExtractView::BandCentres(BOOL activeOnly) const {
  std::vector<double> centres;
  for (int band = 0; m_owner && band < m_owner->GetBandCount(); ++band) {
    if (activeOnly && m_owner->GetBandColor(band) == 0) continue;
    double start = 0, end = 0;
    m_owner->GetBand(band, &start, &end);
    centres.push_back((start + end) / 2);
  }
  return centres;
}

void CSpectralRoiExtractView::OnExtractChannels() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = Recording();
  if (!document || !store || !m_parameters) return;
  const int n = static_cast<int>(store->GetGeometry().m_nChannels);
  // The limits are applied to a copy, so extraction leaves the stored ranges and the sliders
  // alone.
  CSpectralRoiParameters copy(*m_parameters);
  for (int k = 0; k < copy.GetRegionCount(); ++k) {
    // The start names a band and stops at n - 1, while the exclusive end may reach n. With 32
    // bands, 40..40 becomes 31..32, the last band.
    copy.SetStart(k, std::clamp(copy.GetStart(k), 0, std::max(0, n - 1)));
    copy.SetEnd(k, std::clamp(copy.GetEnd(k), 0, n));
  }
  document->ExtractChannels(copy);
}

// Turns each enabled element into one reference channel for the unmixing, up to the limit of
// slots. The acquisition data, that is excitation lines, beam splitters and objective, is the same
// for all of them.
void CSpectralRoiExtractView::OnLinearUnmixing() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = Recording();
  std::vector<SpectraListEntry> list;
  if (!document || !store || !BuildSpectraList(&list)) return;
  CDynArray<double> excitation;
  CSafeString mbs, objective;
  COleRecording* recording = nullptr;
  if (store->GetRecording(&recording) && recording) {
    CollectExcitationLines(&excitation, recording);
    CollectMainBeamSplitters(&mbs, recording);
    const BOOL copied = objective.Assign(recording->GetAvailableObjective());
    // The reference is given back before the copy is checked, so the early return does not leak
    // the recording.
    recording->Release();
    if (!copied) return;
  }
  // Switched-off bands are included, because the cached spectra are indexed by band and the two
  // lists have to match.
  const std::vector<double> wavelengths = BandCentres(FALSE);
  // Scales intensities to a fraction of full range: 2048 in 12-bit data and 128 otherwise both
  // give 0.5. The type of channel 0 decides for the whole recording.
  const double f = store->GetGeometry().GetChannelDataType(0) == kImageType12Bit ? 1.0 / 4096 : 1.0 / 256;
  CSpectralDcvParameters set;
  set.LoadFromProfile();
  std::vector<double> lines;
  for (int i = 0; i < excitation.GetSize(); ++i) lines.push_back(excitation.GetAt(i));
  int filled = 0;
  for (size_t i = 0; i < list.size() && filled < CSpectralDcvParameters::kMaxChannels; ++i, ++filled) {
    const auto& spectra = list[i].component ? m_componentSpectra : m_regionSpectra;
    SpectralDcvChannel* slot = set.Channel(filled);
    slot->intensities.clear();
    // The list reflects the overlay as it is now, the caches the last UpdateSpectra, so an element
    // may not have a spectrum yet.
    if (list[i].index < static_cast<int>(spectra.size()))
      for (double v : spectra[static_cast<size_t>(list[i].index)]) slot->intensities.push_back(v * f);
    slot->wavelengths = wavelengths;
    slot->excitation = lines;
    slot->color = list[i].colour;
    slot->dye.Assign(list[i].name);
    slot->beamSplitter.Assign(mbs);
    slot->objective.Assign(objective);
    slot->enabled = TRUE;
  }
  // The set was loaded from the profile, so later slots could still be enabled from there; they
  // are switched off to leave just this list.
  for (int i = filled; i < CSpectralDcvParameters::kMaxChannels; ++i) set.Channel(i)->enabled = FALSE;
  set.SetAce(FALSE);
  if (set.GetAskForBackground()) {
    std::vector<CSafeString> names(1);
    names[0].LoadString(kNoneText);
    for (const SpectraListEntry& e : list) names.push_back(e.name);
    CSelectBackgroundDialog dialog(this);
    // The dialog's entry 0 is "none", so positions are one higher than the stored background. A
    // stored -1 preselects entry 0, and choosing entry 2 stores 1, the second element. A negative
    // answer gives up the whole command.
    const int chosen = dialog.Choose(names, static_cast<int>(set.GetBackground()) + 1);
    if (chosen < 0) return;
    set.SetBackground(chosen - 1);
  }
  document->LinearUnmixing(set);
}

void CSpectralRoiExtractView::OnSaveToSpectraDatabase() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = Recording();
  if (!document || !store || !m_owner) return;
  CDynArray<double> wavelengths, intensities, excitation;
  for (double centre : BandCentres(TRUE)) wavelengths.Add(centre);
  // This reference is released at the very end. From here on failures are carried in ok or skip a
  // block instead of returning, so that the release is reached.
  IUnknown* database = document->QuerySpectraDatabase();
  if (!database) return;
  CSafeString mbs, objective;
  std::vector<SpectraListEntry> list;
  COleRecording* recording = nullptr;
  bool ok = true;
  if (store->GetRecording(&recording) && recording) {
    CollectExcitationLines(&excitation, recording);
    CollectMainBeamSplitters(&mbs, recording);
    ok = objective.Assign(recording->GetAvailableObjective()) != 0;
    recording->Release();
  }
  if (ok && BuildSpectraList(&list) && !list.empty()) {
    // A single element is taken without asking; the dialog appears from two upwards, and a
    // negative answer saves nothing.
    int chosen = 0;
    if (list.size() > 1) {
      std::vector<CSafeString> names;
      for (const SpectraListEntry& e : list) names.push_back(e.name);
      CSelectRoiDialog dialog(this);
      chosen = dialog.Choose(names);
    }
    if (chosen >= 0) {
      const SpectraListEntry& entry = list[static_cast<size_t>(chosen)];
      const auto& spectra = entry.component ? m_componentSpectra : m_regionSpectra;
      const double f = store->GetGeometry().GetChannelDataType(0) == kImageType12Bit ? 1.0 / 4096 : 1.0 / 256;
      for (int band = 0; band < m_owner->GetBandCount(); ++band) {
        // The same test as in BandCentres(TRUE), so intensities and wavelengths stay paired. With
        // band 1 of three switched off, both lists hold two values, for bands 0 and 2. A band
        // without a cached value is stored as 0.0 to keep its place.
        if (m_owner->GetBandColor(band) == 0) continue;
        const std::vector<double>* spectrum =
            entry.index < static_cast<int>(spectra.size()) ? &spectra[static_cast<size_t>(entry.index)] : nullptr;
        intensities.Add(spectrum && band < static_cast<int>(spectrum->size()) ? (*spectrum)[band] * f : 0.0);
      }
      CSaveToSpectraDatabaseDialog dialog(this);
      dialog.ShowSave(database, intensities, wavelengths, excitation, mbs, objective);
    }
  }
  database->Release();
}

// ---- the next scan ----

COleRecording* CSpectralRoiExtractView::BuildHardwareConfiguration(COleRecording* source) {
  // Builds a new recording in which the spectral track is repeated, once per group of channels
  // that do not overlap. The source is not changed. The caller owns the result and must release
  // it; null means that nothing was built.
  CImageDataStore* store = Recording();
  if (!source || !store || !m_parameters) return nullptr;
  const int n = static_cast<int>(store->GetGeometry().m_nChannels);
  // The spectral track: acquired, with acquired "ChS" data and detection channels.
  COleTrack* spectral = nullptr;
  COleDataChannel* dataChS = nullptr;
  COleDetectionChannel* detectionChS = nullptr;
  COleTracks* sourceTracks = source->GetTrackList();
  // The first matching track in multiplex order wins. An order without a track is skipped here,
  // whereas ForEachAcquiredTrack gives up on it.
  for (long order = 1; sourceTracks && !spectral && order <= sourceTracks->GetCount(); ++order) {
    COleTrack* track = source->GetTrackByMultiplexOrder(order);
    if (!track || !source->IsTrackChannelAcquired(track, TRUE)) continue;
    auto* data = FindAcquired<COleDataChannel>(track->DataChannels(), kChannelName);
    auto* detection = FindAcquired<COleDetectionChannel>(track->DetectionChannels(), kChannelName);
    if (data && detection) spectral = track, dataChS = data, detectionChS = detection;
  }
  if (!spectral) {
    ReportMessage(kMsgNoScanParameters);
    return nullptr;
  }
  std::vector<BandRange> ranges;
  for (int k = 0; k < GetChannelCount(); ++k) ranges.push_back({GetChannelStart(k), GetChannelEnd(k)});
  const std::vector<std::vector<int>> tracks = PackChannelsIntoTracks(ranges, n);
  // Checked before anything is allocated, so there is nothing to release on this path.
  if (static_cast<int>(tracks.size()) > kMaxTracks) {
    ReportMessage(kMsgTooManyOverlaps);
    return nullptr;
  }
  auto* config = new (std::nothrow) COleRecording;
  if (!config) {
    ReportMessage(kMsgLowMemory);
    return nullptr;
  }
  COleTracks* list = config->CopyFrom(source) ? config->GetTrackList() : nullptr;
  if (!list) {
    config->Release();
    ReportMessage(kMsgNoScanParameters);
    return nullptr;
  }
  // The copy supplies the settings outside the tracks, and its own tracks make way for the new
  // ones. The templates found above belong to the source, so they outlast this call.
  list->RemoveAll();
  auto fail = [&](DWORD code) {
    // Nothing half built is handed over.
    config->Release();
    ReportMessage(code);
    return nullptr;
  };
  for (size_t u = 0; u < tracks.size(); ++u) {
    auto* track = dynamic_cast<COleTrack*>(list->AppendItem());
    if (!track || !track->CopyParameters(spectral) || !track->CopySettings(spectral)) return fail(kMsgLowMemory);
    // Orders start at 1, to match how tracks are looked up by GetTrackByMultiplexOrder.
    track->SetMultiplexOrder(static_cast<long>(u + 1));
    COleDetectionChannels* detections = track->DetectionChannels();
    COleDataChannels* datas = track->DataChannels();
    if (!detections || !datas) return fail(kMsgLowMemory);
    // Emptied so that the track ends up with just the numbered channels added below.
    detections->RemoveAll();
    datas->RemoveAll();
    for (int k : tracks[u]) {
      // Packing lets empty ranges through, and they are dropped here. The others keep their
      // numbers: with channel 2 empty, the names are "ChS1" and "ChS3".
      if (ranges[static_cast<size_t>(k)].end <= ranges[static_cast<size_t>(k)].start) continue;
      auto* detection = dynamic_cast<COleDetectionChannel*>(detections->AppendItem());
      auto* data = dynamic_cast<COleDataChannel*>(datas->AppendItem());
      if (!detection || !data || !detection->CopyParameters(detectionChS) || !detection->CopySettings(detectionChS) ||
          !data->CopyParameters(dataChS) || !data->CopySettings(dataChS))
        return fail(kMsgLowMemory);
      char name[16];
      std::snprintf(name, sizeof name, "%s%d", kChannelName, k + 1);
      detection->SetName(name);
      data->SetName(name);
      data->SetColorRef(static_cast<long>(GetChannelColor(k)));
      // The exclusive end becomes the last band contained. A range 4..8 runs from the lower limit
      // of band 4 to the upper limit of band 7, converted from metres to nanometres.
      const int first = std::clamp(ranges[static_cast<size_t>(k)].start, 0, n - 1);
      const int last = std::clamp(ranges[static_cast<size_t>(k)].end - 1, 0, n - 1);
      double start = 0, end = 0, unused = 0;
      store->GetDetectionRange(first, start, unused);
      store->GetDetectionRange(last, unused, end);
      detection->SetZovWavelengthStart1(start * 1e9);
      detection->SetZovWavelengthEnd1(end * 1e9);
    }
  }
  return config;
}

void CSpectralRoiExtractView::OnApplyToHardware() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = Recording();
  COleRecording* recording = nullptr;
  if (!document || !store || !store->GetRecording(&recording) || !recording) return;
  IRecordingSession* session = document->GetSession();
  // Asked before the configuration is built, so a session that refuses costs no work. The
  // recording is released on this path as well.
  if (!session || !session->AcceptsReuseRequest()) {
    ReportMessage(kMsgNoScanParameters);
    recording->Release();
    return;
  }
  COleRecording* config = BuildHardwareConfiguration(recording);
  recording->Release();
  if (!config) return;
  // The configuration is handed to the session, then this method's own reference to it is
  // released.
  session->ApplyScanParameters(config);
  config->Release();
}

// Shows options from two places in one dialog: the extraction options come from this view's
// parameters, the unmixing options from the profile. Cancelling leaves both as they were.
void CSpectralRoiExtractView::OnParameters() {
  if (!m_parameters) return;
  CSpectralDcvParameters set;
  set.LoadFromProfile();
  CUnmixPropertiesDialog dialog(this);
  dialog.m_extractSum = m_parameters->GetExtractSum();
  dialog.m_extractAutoscale = m_parameters->GetExtractAutoScale();
  dialog.m_unmixAutoscale = set.GetAutoscale();
  dialog.m_residuals = set.GetResiduals();
  dialog.m_advanced = set.GetIgnoreNeg();
  dialog.m_askBackground = set.GetAskForBackground();
  // The exposure keys are crossed with their labels as in the unmixing dialog.
  dialog.m_ignoreOverexposed = set.GetMaskUnderexposured();
  dialog.m_ignoreUnderexposed = set.GetMaskOverexposured();
  if (dialog.DoModal() != IDOK) return;
  set.SetAutoscale(dialog.m_unmixAutoscale);
  set.SetResiduals(dialog.m_residuals);
  set.SetIgnoreNeg(dialog.m_advanced);
  set.SetAskForBackground(dialog.m_askBackground);
  set.SetMaskUnderexposured(dialog.m_ignoreOverexposed);
  set.SetMaskOverexposured(dialog.m_ignoreUnderexposed);
  m_parameters->SetExtractSum(dialog.m_extractSum);
  m_parameters->SetExtractAutoScale(dialog.m_extractAutoscale);
  // Written when chosen, not at the next change of a channel.
  SaveParameters();
}

LRESULT CSpectralRoiExtractView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      // The children need a properly created base window, so OnCreate is not tried after a
      // failure.
      if (result == -1) return -1;
      return OnCreate();
    }
    case WM_SIZE: {
      const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
      OnSize(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased; OnDraw paints it, which avoids flicker.
      return TRUE;
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      // Tested ahead of the switch, since the channel buttons cover a run of ids and not one fixed
      // value.
      if (id >= kCmdFirstChannelButton && id < kCmdFirstChannelButton + kMaxChannels) {
        OnChannelColor(static_cast<int>(id - kCmdFirstChannelButton));
        return 0;
      }
      switch (id) {
        case kCmdAddChannel: OnAddChannel(); return 0;
        case kCmdRemoveChannel: OnRemoveChannel(); return 0;
        case kCmdRangeSlider: OnSliderChanged(); return 0;
        case kCmdExtract: OnExtractChannels(); return 0;
        case kCmdUnmix: OnLinearUnmixing(); return 0;
        case kCmdApplyToHardware: OnApplyToHardware(); return 0;
        case kCmdSaveToDatabase: OnSaveToSpectraDatabase(); return 0;
        case kCmdParameters: OnParameters(); return 0;
        // These ids need no action, but they are answered here so that the base class does not get
        // them.
        case kCmdColorChosen:
        case 2755:
        case 2757: return 0;
        default: break;
      }
      break;
    }
    default:
      break;
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
