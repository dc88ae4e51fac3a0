/*
 * Adjusts the detector pinholes of one or two channels for a beam path chosen from the method
 * database. Choosing a path reads its stored record, derives from the splitters which channels can
 * be adjusted, fills the controls and then loads the path into the measure parameters. Two beam
 * paths are in play: the one in the measure parameters follows each control at once, while the
 * database record changes only through ResetAdjustment and StoreAdjustment. BeamPathMoveSilent
 * must have put the database on the right record before that one is read or written. When the
 * window is destroyed, Restore brings back the initial beam path and count rate windows.
 */
#include "fcs/methodui/dialogs/PinholeAdjustmentDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/dialogs/LightPathPicture.h"
#include "fcs/methodui/document/FcsDoc.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/base/SystemTime.h"
#include "platform/com/Bstr.h"
#include "platform/com/OleDate.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

// Controls of template 199.
constexpr int kBeamPathCombo = 1011, kLastAdjustment = 1225;
// The event map below repeats 1112, 1113 and the diameter slider's 1256 as plain numbers, so a
// change here has to be made there too.
constexpr int kLineSlider[2] = {1112, 1113}, kLinePercent[2] = {1194, 1195}, kLineLabel[2] = {1150, 1153};
constexpr int kLineCheck[2] = {1047, 1048};
constexpr int kSplitter[2] = {1035, 1036}, kFilter[2] = {1037, 1038}, kDetector[2] = {1226, 1227};
constexpr int kDiameterSlider = 1256, kChannel1 = 1252, kChannel2 = 1253;
constexpr int kCarrierPosition = 1162, kCarrierName = 1176, kCollimatorText = 1265;
// Both arrays are in the order x, y, z; WindowProc turns the index of a spin control straight into
// an Axis.
constexpr int kPositionLabel[3] = {1228, 1229, 1231}, kSpin[3] = {1221, 1222, 1223};
constexpr int kCoarse = 1224;
constexpr int kLaser = 1111, kCarrier = 1126, kCountRate = 1155, kCollimators = 1166;
constexpr int kChannelLabel[2] = {1270, 1271};
constexpr int kAdjustX = 1257, kAdjustY = 1258, kAdjustZ = 1259, kAdjustXyz = 1086, kDummy = 1216;
// The second channel's part of the light path, hidden with one channel.
constexpr int kSecondChannelControls[] = {1031, 1034, 1083, 1102, 1087, 1227, 1220, 1253};
// The order matters: DrawLightPath takes entry 1 of the first array and entry 0 of the second as
// the filters whose rows the splitter's beams leave at.
constexpr int kChannel1Bitmaps[] = {1089, 1088, 1090}, kChannel2Bitmaps[] = {1102, 1087};

constexpr double kLargestDiameter = 0.0002;  // metres
constexpr LONG kNotifyPinholeClosed = 509, kNotifyPinholeStored = 510, kNotifyCarrierPositionClosed = 507;

// Both numbers are always passed; snprintf ignores the second when the format has just one field.
CString Formatted(const char* format, long a, long b = 0) {
  char text[128] = {};
  std::snprintf(text, sizeof text, format, a, b);
  return CString(text);
}

// ShowLightPath compares splitter names with fixed words, which trailing blanks would defeat.
CString TrimmedRight(CString text) { return text.TrimRight(); }

}  // namespace

// The changing and the changed event of a slider share a handler, so the measure parameters follow
// the thumb while it moves and also get its final value.
BEGIN_EVENTSINK_MAP(CPinholeAdjustmentDlg, CHostedDialog)
  ON_EVENT(CPinholeAdjustmentDlg, 1112, outside::kSliderChanging, OnLineTransmission1, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1112, outside::kSliderChanged, OnLineTransmission1, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1113, outside::kSliderChanging, OnLineTransmission2, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1113, outside::kSliderChanged, OnLineTransmission2, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1256, outside::kSliderChanging, OnDiameter, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1256, outside::kSliderChanged, OnDiameter, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1111, outside::kClick, OnClickLaser, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1126, outside::kClick, OnClickCarrier, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1155, outside::kClick, OnClickCountRate, VTS_NONE)
  ON_EVENT(CPinholeAdjustmentDlg, 1166, outside::kClick, OnClickCollimators, VTS_NONE)
END_EVENTSINK_MAP()

CPinholeAdjustmentDlg::CPinholeAdjustmentDlg(CWnd* parent) : CHostedDialog(kTemplate, parent) {}

// The wrappers only borrow controls that belong to the dialog window, so they give up their
// handles before they are destroyed.
CPinholeAdjustmentDlg::~CPinholeAdjustmentDlg() {
  for (CTransmissionSlider& line : m_lines) line.Detach();
  if (m_diameter.m_hWnd) m_diameter.Detach();
}

// ---- small helpers ----

void CPinholeAdjustmentDlg::ShowText(int id, const CString& text) { ::SetDlgItemTextA(m_hWnd, id, text); }

void CPinholeAdjustmentDlg::ShowControl(int id, BOOL show) {
  // An id without a control is passed over silently, so callers can run through id lists
  // unchecked.
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void CPinholeAdjustmentDlg::EnableControl(int id, BOOL enable) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, enable);
}

// ---- start ----

BOOL CPinholeAdjustmentDlg::OnInitDialog() {
  CHostedDialog::OnInitDialog();
  CFcsServerLink* link = GetLink();
  // More than two channels count as two, because the arrays and the control pairs have two
  // entries; a count of 0 counts as one.
  m_channelCount = FcsCall([&] { return link->device.driver.GetNumberChannels(); }) > 1 ? 2 : 1;
  if (m_channelCount < 2)
    for (int id : kSecondChannelControls) ShowControl(id, FALSE);
  // Remembered for Restore, which shows these count rate channels again at the end.
  m_countRateMask = link->GetOpenCountRateChannels();
  // Without an owner, the beam path the measure parameters use now.
  FcsDoc* owner = GetOwnerDocument();
  m_initialBeamPath = owner ? owner->GetCurrentBeamPathName()
                            : FcsCall([&] { return link->parameters.beamPath.driver.get_Name(); });
  // The sliders must be attached before ApplyBeamPath, which sets them from the stored path and
  // reads them back for the measure parameters.
  for (int i = 0; i < 2; ++i) m_lines[i].Attach(m_hWnd, kLineSlider[i], kLinePercent[i]);
  if (HWND slider = ::GetDlgItem(m_hWnd, kDiameterSlider)) m_diameter.Attach(slider);
  // Device limits and collimator defaults are also needed by ApplyBeamPath, for the slider and
  // spin ranges and for the collimator text.
  ReadDevice();
  ReadCollimators();
  FillBeamPathCombo(FALSE, m_initialBeamPath);
  ApplyBeamPath();
  ShowCarrierPosition();
  // Set only now, so that the first ApplyBeamPath leaves open count rate windows as they are.
  m_initialised = TRUE;
  return TRUE;
}

void CPinholeAdjustmentDlg::ReadDevice() {
  CKqvProxy<IFcsDevice>& device = GetLink()->device.driver;
  for (LONG i = 0; i < m_channelCount; ++i) {
    Channel& c = m_channels[i];
    FcsCall([&] {
      c.pinhole = device.GetPinholeName(i);
      c.minimumDiameter = device.GetPinholeMinimumDiameter(i);
      // A device maximum of 0.0005 m is cut to 0.0002 m, so the slider ends at 200 micrometres.
      c.maximumDiameter = std::min(device.GetPinholeMaximumDiameter(i), kLargestDiameter);
      c.minimum[kX] = device.GetPinholeMinimumPositionX(i), c.maximum[kX] = device.GetPinholeMaximumPositionX(i);
      c.minimum[kY] = device.GetPinholeMinimumPositionY(i), c.maximum[kY] = device.GetPinholeMaximumPositionY(i);
      c.minimum[kZ] = device.GetPinholeMinimumPositionZ(i), c.maximum[kZ] = device.GetPinholeMaximumPositionZ(i);
    });
  }
}

void CPinholeAdjustmentDlg::ReadCollimators() {
  CKqvProxy<IFcsDevice>& device = GetLink()->device.driver;
  // Starts from blank entries, so that a collimator no longer reported does not linger when
  // OnCollimators reads again. This drops the stored positions too; ShowCollimatorText has to run
  // afterwards to fill them in.
  m_visible = Collimator{};
  m_ultraviolet = Collimator{};
  FcsCall([&] {
    if (device.IsCollimatorVis()) {
      m_visible.present = TRUE;
      m_visible.name = device.GetCollimatorNameVis();
      m_visible.defaultPosition = device.GetCollimatorDefaultPositionVis();
    }
    if (device.IsCollimatorUv()) {
      m_ultraviolet.present = TRUE;
      m_ultraviolet.name = device.GetCollimatorNameUv();
      m_ultraviolet.defaultPosition = device.GetCollimatorDefaultPositionUv();
    }
  });
}

// ---- the chosen beam path ----

void CPinholeAdjustmentDlg::ApplyBeamPath() {
  CFcsServerLink* link = GetLink();
  CLightOff lightOff(link);
  // A failing call ends this with the light on again and the controls
  // taking input again.
  struct Updating {
    BOOL& flag;
    ~Updating() { flag = FALSE; }
  } updating{m_updating};
  // Setting the sliders below can raise their events. With this flag the handlers write nothing,
  // which would otherwise reach the measure parameters while these still hold the previous path.
  m_updating = TRUE;
  ReadBeamPath();
  ShowLightPath();
  if (m_valid) {
    CKqvProxy<IFcsBeamPath>& stored = link->methodDatabase.beamPath.driver;
    for (LONG i = 0; i < m_channelCount; ++i)
      FcsCall([&] {
        Channel& c = m_channels[i];
        c.diameter = stored.get_DetectorPinholeDiameter(i);
        // The sign is kept as stored, since it tells whether the position is adjusted;
        // ShowChannelControls takes it off for display.
        c.position[kX] = static_cast<LONG>(stored.get_DetectorPinholePositionX(i));
        c.position[kY] = static_cast<LONG>(stored.get_DetectorPinholePositionY(i));
        c.position[kZ] = static_cast<LONG>(stored.get_DetectorPinholePositionZ(i));
      });
  }
  ShowCollimatorText();
  ShowChannelControls();
  m_updating = FALSE;
  // Comes after the controls are filled, because it reads transmission and diameter back from
  // them.
  if (m_valid) SelectForMeasuring();
  // Windows already open are switched to the channels of the new path; if none is open, none is
  // opened.
  if (m_initialised && link->GetOpenCountRateChannels()) link->ShowCountRateWindows(m_adjustable, FALSE);
}

void CPinholeAdjustmentDlg::ReadBeamPath() {
  CString name;
  GetComboText(kBeamPathCombo, name);
  m_beamPathName = name;
  CString lastAdjustment;
  for (int i = 0; i < 2; ++i) {
    // Everything is emptied first, so a path with fewer elements, or one not found, shows nothing
    // of the previous one.
    m_lineText[i].Empty(), m_splitter[i].Empty(), m_filter[i].Empty(), m_detector[i].Empty();
    m_wavelength[i] = 0, m_acquire[i] = FALSE;
  }
  m_valid = FALSE;
  CFcsServerLink* link = GetLink();
  CKqvProxy<IFcsBeamPath>& stored = link->methodDatabase.beamPath.driver;
  FcsCall([&] {
    if (!link->methodDatabase.driver.BeamPathMoveSilent(name)) return;
    const DATE adjusted = stored.get_PinholeAdjustment();
    // A date of 0 stands for no valid adjustment, as ResetAdjustment writes it; the field then
    // stays empty.
    if (adjusted != 0) lastAdjustment = DateText(adjusted);
    const LONG attenuators = stored.get_AttenuatorCount();
    // Three limits apply: what the path holds, what the device has and the two entries of the
    // arrays. With one channel, a path with two attenuators fills entry 0 only.
    for (LONG i = 0; i < attenuators && i < m_channelCount && i < 2; ++i) {
      m_wavelength[i] = stored.get_AttenuatorWavelength(i);
      m_lineText[i] = Formatted("%ld nm", static_cast<long>(m_wavelength[i] * 1e9));
      m_acquire[i] = stored.get_AttenuatorAcquire(i) != 0;
      m_lines[i].SetFraction(stored.get_AttenuatorRelativePower(i));
    }
    const LONG splitters = stored.get_BeamSplitterCount();
    for (LONG i = 0; i < splitters && i < m_channelCount && i < 2; ++i)
      m_splitter[i] = TrimmedRight(stored.get_BeamSplitterFilterName(i));
    const LONG detectors = stored.get_DetectorCount();
    for (LONG i = 0; i < detectors && i < m_channelCount && i < 2; ++i) {
      m_filter[i] = TrimmedRight(stored.get_DetectorFilterName(i));
      m_detector[i] = TrimmedRight(stored.get_DetectorName(i));
    }
    // Set last, so it is true only when the path was found and all reads went through.
    m_valid = TRUE;
  });
  ShowText(kLastAdjustment, lastAdjustment);
}

void CPinholeAdjustmentDlg::ShowLightPath() {
  for (int i = 0; i < 2; ++i) {
    // An empty line text means that the path has no such attenuator, and its check box, slider and
    // percentage are hidden.
    const BOOL shown = !m_lineText[i].IsEmpty();
    ShowText(kLineLabel[i], m_lineText[i]);
    ShowText(kLineCheck[i], m_lineText[i]);
    ::CheckDlgButton(m_hWnd, kLineCheck[i], m_acquire[i] ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {kLineCheck[i], kLineSlider[i], kLinePercent[i]}) ShowControl(id, shown);
    ShowText(kSplitter[i], m_splitter[i]);
    ShowText(kFilter[i], m_filter[i]);
    ShowText(kDetector[i], m_detector[i]);
  }
  // Bit 0 stands for the first channel, bit 1 for the second. With two channels, a second splitter
  // "Mirror" gives 2, "None" or "Plate" gives 1 and another name gives 3. With one channel its
  // name is never read and stays empty, which gives 1. An invalid path gives 0.
  m_adjustable = 0;
  if (m_valid) {
    if (m_splitter[1] != "Mirror") m_adjustable |= 1;
    if (m_channelCount > 1 && m_splitter[1] != "None" && m_splitter[1] != "Plate") m_adjustable |= 2;
  }
  if (m_channelCount > 1) {
    for (int id : kChannel1Bitmaps) ShowControl(id, (m_adjustable & 1) != 0);
    for (int id : kChannel2Bitmaps) ShowControl(id, (m_adjustable & 2) != 0);
  }
}

void CPinholeAdjustmentDlg::ShowChannelControls() {
  // Ranges are set before values, so that a value is not measured against the limits of the
  // channel shown before. Diameters are metres here and micrometres on the slider: 0.00005 is
  // shown as 50.
  const Channel& c = m_channels[m_channel];
  if (m_diameter.m_hWnd)
    FcsCall([&] { m_diameter.Setup(c.minimumDiameter * 1e6, c.maximumDiameter * 1e6, 1.0); });
  for (int axis = 0; axis < 3; ++axis)
    ::SendDlgItemMessageA(m_hWnd, kSpin[axis], UDM_SETRANGE32, static_cast<WPARAM>(c.minimum[axis]),
                          static_cast<LPARAM>(c.maximum[axis]));
  if (m_valid) {
    if (m_diameter.m_hWnd) FcsCall([&] { m_diameter.SetValue(c.diameter * 1e6); });
    // A stored position below 0 is one not adjusted yet; 0 is none at all.
    for (int axis = 0; axis < 3; ++axis) {
      // A stored -120 is shown as 120. A stored 0 starts in the middle: with limits 0 and 249 that
      // is 250 / 2 = 125.
      const LONG stored = std::labs(c.position[axis]);
      m_shown[axis] = stored ? stored : (c.maximum[axis] - c.minimum[axis] + 1) / 2;
    }
  }
  ShowPositions();
  // The mask is 0 for an invalid path, so this also disables the controls when no path could be
  // read.
  const BOOL enabled = (m_adjustable >> m_channel) & 1;
  if (m_diameter.m_hWnd) FcsCall([&] { m_diameter.SetProperty(outside::kEnabled, VT_BOOL, enabled); });
  for (int id : {kAdjustXyz, kAdjustX, kAdjustY, kAdjustZ, kSpin[0], kSpin[1], kSpin[2]}) EnableControl(id, enabled);
  ::CheckRadioButton(m_hWnd, kChannel1, kChannel2, m_channel ? kChannel2 : kChannel1);
  ShowControl(kChannelLabel[0], m_channel == 0 && enabled);
  ShowControl(kChannelLabel[1], m_channel == 1 && enabled);
}

void CPinholeAdjustmentDlg::ShowPositions() {
  for (int axis = 0; axis < 3; ++axis) ShowText(kPositionLabel[axis], Formatted("%ld", m_shown[axis]));
}

void CPinholeAdjustmentDlg::SelectForMeasuring() {
  CFcsServerLink* link = GetLink();
  // Puts the database on the path shown, because the attenuator count further down is read from
  // the stored record.
  if (!FcsCall([&] { return link->methodDatabase.driver.BeamPathMoveSilent(m_beamPathName) != 0; })) {
    ReportInvalidField(nullptr, IDS_FLUX_BEAM_PATH_NOT_FOUND, FALSE);
    return;
  }
  link->SelectBeamPath(m_beamPathName);
  CKqvProxy<IFcsBeamPath>& current = link->parameters.beamPath.driver;
  FcsCall([&] {
    // Overrides the power that came with the path by the slider's step: a stored 0.04 is measured
    // with 0.05, the step SetFraction chose.
    current.put_AttenuatorRelativePower(0L, m_lines[0].Fraction());
    current.put_AttenuatorAcquire(0L, FcsFlag(m_acquire[0]));
    if (link->methodDatabase.beamPath.driver.get_AttenuatorCount() > 1) {
      current.put_AttenuatorRelativePower(1L, m_lines[1].Fraction());
      current.put_AttenuatorAcquire(1L, FcsFlag(m_acquire[1]));
    }
  });
  WriteCurrentChannel();
  FcsCall([&] {
    // Measuring uses the device's default collimator positions, not those stored with the path;
    // StoreAdjustment saves the same defaults.
    if (m_visible.present) current.put_CollimatorPosition(0L, m_visible.defaultPosition);
    if (m_ultraviolet.present) current.put_CollimatorPosition(1L, m_ultraviolet.defaultPosition);
  });
}

void CPinholeAdjustmentDlg::WriteCurrentChannel() {
  if (!m_valid || !((m_adjustable >> m_channel) & 1)) return;
  Channel& c = m_channels[m_channel];
  // The slider holds the valid diameter. Keeping it in the channel, in metres, lets it survive a
  // change to the other channel and back.
  if (m_diameter.m_hWnd) c.diameter = FcsCall([&] { return m_diameter.GetValue(); }) * 1e-6;
  CKqvProxy<IFcsBeamPath>& current = GetLink()->parameters.beamPath.driver;
  const LONG channel = m_channel;
  FcsCall([&] {
    current.put_DetectorPinholeDiameter(channel, c.diameter);
    // Takes the shown positions, not those of the channel, which may be negative or 0 while not
    // adjusted. The channel's own values stay unchanged, so they still count as not adjusted.
    current.put_DetectorPinholePositionX(channel, static_cast<double>(m_shown[kX]));
    current.put_DetectorPinholePositionY(channel, static_cast<double>(m_shown[kY]));
    current.put_DetectorPinholePositionZ(channel, static_cast<double>(m_shown[kZ]));
  });
}

// ---- collimators and adjustment ----

void CPinholeAdjustmentDlg::ShowCollimatorText() {
  // Cleared first, so an invalid path leaves no position of the one before.
  m_visible.position = m_ultraviolet.position = 0;
  CString text;
  if (m_valid) {
    CKqvProxy<IFcsBeamPath>& stored = GetLink()->methodDatabase.beamPath.driver;
    FcsCall([&] {
      const LONG count = stored.get_CollimatorCount();
      if (count > 0 && m_visible.present) {
        m_visible.position = stored.get_CollimatorPosition(0L);
        // With a default of 120, a stored 120 gives "Collimator: 120" and a stored 100 gives
        // "Collimator - Old: 100,  New: 120". The ultraviolet collimator does not appear in the
        // text and counts only in CollimatorsCurrent.
        text = m_visible.position == m_visible.defaultPosition
                   ? Formatted("Collimator: %ld", m_visible.defaultPosition)
                   : Formatted("Collimator - Old: %ld,  New: %ld", m_visible.position, m_visible.defaultPosition);
      }
      if (count > 1 && m_ultraviolet.present) m_ultraviolet.position = stored.get_CollimatorPosition(1L);
    });
  }
  ShowText(kCollimatorText, text);
}

BOOL CPinholeAdjustmentDlg::CollimatorsCurrent() const {
  // A collimator the device lacks is not compared. FALSE makes a step or an automatic run discard
  // the earlier adjustment first.
  if (m_visible.present && m_visible.position != m_visible.defaultPosition) return FALSE;
  if (m_ultraviolet.present && m_ultraviolet.position != m_ultraviolet.defaultPosition) return FALSE;
  return TRUE;
}

void CPinholeAdjustmentDlg::ResetAdjustment() {
  CKqvProxy<IFcsBeamPath>& stored = GetLink()->methodDatabase.beamPath.driver;
  // No record is looked up here: the caller must have the database on the path shown.
  FcsCall([&] { stored.put_PinholeAdjustment(static_cast<DATE>(0)); });
  ShowText(kLastAdjustment, "");
  for (LONG i = 0; i < m_channelCount; ++i) {
    if (!((m_adjustable >> i) & 1)) continue;
    Channel& c = m_channels[i];
    // A minus sign marks a position as not adjusted but keeps its number as a starting point: 140
    // becomes -140 and is still shown as 140. Values that are 0 or negative already stay as they
    // are.
    for (LONG& p : c.position)
      if (p > 0) p = -p;
    FcsCall([&] {
      stored.put_DetectorPinholePositionX(i, static_cast<double>(c.position[kX]));
      stored.put_DetectorPinholePositionY(i, static_cast<double>(c.position[kY]));
      stored.put_DetectorPinholePositionZ(i, static_cast<double>(c.position[kZ]));
    });
  }
}

void CPinholeAdjustmentDlg::StoreAdjustment(BOOL dated) {
  CFcsServerLink* link = GetLink();
  // If the path is no longer in the database, nothing is stored and no notification goes out.
  if (!FcsCall([&] { return link->methodDatabase.driver.BeamPathMoveSilent(m_beamPathName) != 0; })) return;
  CKqvProxy<IFcsBeamPath>& stored = link->methodDatabase.beamPath.driver;
  // The date needs three positive positions in every adjustable channel. After a reset, a run for
  // x alone may leave 140, -90, -60, and the path stays undated until the other axes are done too.
  BOOL allAdjusted = TRUE;
  for (LONG i = 0; i < m_channelCount; ++i)
    if ((m_adjustable >> i) & 1)
      for (LONG p : m_channels[i].position)
        if (p <= 0) allAdjusted = FALSE;
  // A pinhole stepped by hand is no fresh adjustment: only a run dates it.
  if (allAdjusted && dated) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    DOUBLE date = 0;
    SystemTimeToVariantTime(&now, &date);
    FcsCall([&] { stored.put_PinholeAdjustment(date); });
    ShowText(kLastAdjustment, DateText(date));
  }
  // Only the current channel's values are written. Its positions go with their sign, so axes not
  // yet adjusted stay marked in the database.
  const LONG c = m_channel;
  const Channel& channel = m_channels[c];
  FcsCall([&] {
    // The path may hold fewer attenuators or detectors than the device has channels, so each index
    // is checked against the record.
    if (c < stored.get_AttenuatorCount()) {
      stored.put_AttenuatorRelativePower(c, m_lines[c].Fraction());
      stored.put_AttenuatorAcquire(c, FcsFlag(m_acquire[c]));
    }
    if (c < stored.get_DetectorCount()) {
      const double diameter = m_diameter.m_hWnd ? m_diameter.GetValue() * 1e-6 : channel.diameter;
      stored.put_DetectorPinholeDiameter(c, diameter);
      stored.put_DetectorPinholePositionX(c, static_cast<double>(channel.position[kX]));
      stored.put_DetectorPinholePositionY(c, static_cast<double>(channel.position[kY]));
      stored.put_DetectorPinholePositionZ(c, static_cast<double>(channel.position[kZ]));
    }
    const LONG collimators = stored.get_CollimatorCount();
    if (collimators > 0) stored.put_CollimatorPosition(0L, m_visible.defaultPosition);
    if (collimators > 1) stored.put_CollimatorPosition(1L, m_ultraviolet.defaultPosition);
  });
  // Reads back the collimator positions just stored. Where the record holds them,
  // CollimatorsCurrent is then true, and the next step does not reset the adjustment again.
  ShowCollimatorText();
  ShowPositions();
  NotifyAll(kNotifyPinholeStored, m_beamPathName);
}

void CPinholeAdjustmentDlg::StepPosition(Axis axis, int change) {
  if (!m_valid || !((m_adjustable >> m_channel) & 1)) return;
  Channel& c = m_channels[m_channel];
  // Counts from the number shown, so the first step on an unadjusted axis starts at the stored
  // amount or the middle.
  const LONG value = m_shown[axis] + change;
  // A step beyond a limit is refused as a whole, not shortened: at 248 with a maximum of 250, a
  // step of 5 changes nothing.
  if (value < c.minimum[axis] || value > c.maximum[axis]) return;
  // Has to come before the new value is kept, or the reset would turn that value negative as well.
  if (!CollimatorsCurrent()) ResetAdjustment();
  m_shown[axis] = value;
  c.position[axis] = value;
  CKqvProxy<IFcsBeamPath>& current = GetLink()->parameters.beamPath.driver;
  const LONG channel = m_channel;
  FcsCall([&] {
    if (axis == kX) current.put_DetectorPinholePositionX(channel, static_cast<double>(value));
    if (axis == kY) current.put_DetectorPinholePositionY(channel, static_cast<double>(value));
    if (axis == kZ) current.put_DetectorPinholePositionZ(channel, static_cast<double>(value));
  });
  StoreAdjustment(FALSE);
}

BOOL CPinholeAdjustmentDlg::CheckLasers() {
  CKqvProxy<IFcsDevice>& device = GetLink()->device.driver;
  CString unavailable, off;
  // Joins the names with commas, so a single message can name both lasers.
  auto add = [](CString& list, const CString& name) { list += list.IsEmpty() ? name : ", " + name; };
  CString first;
  for (int i = 0; i < 2; ++i) {
    // A wavelength of 0 marks a line the path does not have.
    if (m_wavelength[i] <= 0) continue;
    const CString name = FcsCall([&] { return device.GetLaserNameForWavelength(m_wavelength[i]); });
    // Two lines can come from the same laser; its name is then checked and listed once.
    if (name.IsEmpty() || (i == 1 && name == first)) continue;
    if (i == 0) first = name;
    // A laser that is not available is not asked whether it is on, so it appears in one list only.
    if (!FcsCall([&] { return device.IsLaserAvailable(name) != 0; })) add(unavailable, name);
    else if (!FcsCall([&] { return device.IsLaserOn(name) != 0; })) add(off, name);
  }
  // Just one message is shown, and missing lasers come before those switched off. The comma
  // expression shows it and then returns FALSE.
  if (!unavailable.IsEmpty())
    return ReportInvalidFieldText(nullptr, LoadMessage(IDS_FLUX_LASER_NOT_AVAILABLE, unavailable), FALSE), FALSE;
  if (!off.IsEmpty()) return ReportInvalidFieldText(nullptr, LoadMessage(IDS_FLUX_SWITCH_ON_LASER, off), FALSE), FALSE;
  return TRUE;
}

BOOL CPinholeAdjustmentDlg::AdjustAutomatically(int axis) {
  // An axis below 0 means all three. The lasers are checked and the scan is stopped before the run
  // starts; if either fails, nothing has been changed.
  if (!UpdateData(TRUE) || !CheckLasers()) return FALSE;
  CFcsServerLink* link = GetLink();
  if (!link->EnsureScanStopped()) return FALSE;
  const LONG channel = m_channel;
  // The flag is passed as -1 for true and 0 for false. It applies to x and y; the z run passes -1
  // whatever the check box says.
  const SHORT coarse = m_coarse ? -1 : 0;
  const SHORT adjusted = FcsCall([&]() -> SHORT {
    switch (axis) {
      case kX: return link->corvisto.__StartAutomaticPinholeAdjustX(channel, coarse);
      case kY: return link->corvisto.__StartAutomaticPinholeAdjustY(channel, coarse);
      case kZ: return link->corvisto.__StartAutomaticPinholeAdjustZ(channel, static_cast<SHORT>(-1));
      default: return link->corvisto.__StartAutomaticPinholeAdjustXYZ(channel);
    }
  });
  // A run that reports no success leaves positions, date and database as they were.
  if (!adjusted) return FALSE;
  // As in StepPosition, the reset precedes taking over the new positions, which it would otherwise
  // negate.
  if (!CollimatorsCurrent()) ResetAdjustment();
  CKqvProxy<IFcsBeamPath>& current = link->parameters.beamPath.driver;
  Channel& c = m_channels[m_channel];
  // The positions are taken from the measure parameters after the run, and only for the axes that
  // were run; the others keep their value and sign.
  FcsCall([&] {
    if (axis < 0 || axis == kX) c.position[kX] = static_cast<LONG>(current.get_DetectorPinholePositionX(channel));
    if (axis < 0 || axis == kY) c.position[kY] = static_cast<LONG>(current.get_DetectorPinholePositionY(channel));
    if (axis < 0 || axis == kZ) c.position[kZ] = static_cast<LONG>(current.get_DetectorPinholePositionZ(channel));
  });
  for (int a = 0; a < 3; ++a)
    if (axis < 0 || axis == a) m_shown[a] = c.position[a];
  StoreAdjustment(TRUE);
  return TRUE;
}

// ---- the other controls ----

void CPinholeAdjustmentDlg::SelectChannel(int channel) {
  if (channel == m_channel || channel < 0 || channel >= m_channelCount) return;
  m_channel = channel;
  // Filling the controls for the new channel may raise diameter events; they are held back, and
  // WriteCurrentChannel then writes the finished set once.
  m_updating = TRUE;
  ShowChannelControls();
  m_updating = FALSE;
  WriteCurrentChannel();
}

void CPinholeAdjustmentDlg::ToggleCoarse() {
  // The flag is flipped here and the check box set from it, so the two cannot drift apart. The
  // captions of x and y name the mode; z has none.
  m_coarse = !m_coarse;
  ::CheckDlgButton(m_hWnd, kCoarse, m_coarse ? BST_CHECKED : BST_UNCHECKED);
  ShowText(kAdjustX, m_coarse ? "X  coarse" : "X  fine");
  ShowText(kAdjustY, m_coarse ? "Y  coarse" : "Y  fine");
}

void CPinholeAdjustmentDlg::OnLineAcquire(int line) {
  // Goes to the measure parameters only. The database gets it with the next StoreAdjustment made
  // while the channel of the same index is selected.
  m_acquire[line] = ::IsDlgButtonChecked(m_hWnd, kLineCheck[line]) == BST_CHECKED;
  FcsCall([&] {
    GetLink()->parameters.beamPath.driver.put_AttenuatorAcquire(static_cast<LONG>(line),
                                                                FcsFlag(m_acquire[line]));
  });
}

void CPinholeAdjustmentDlg::OnLineTransmission(int line) {
  // Runs even while the dialog sets the slider itself, so the percentage also follows a newly
  // chosen beam path; only the write below is held back.
  FcsCall([&] { m_lines[line].UpdateLabel(); });
  if (m_updating) return;
  FcsCall([&] {
    GetLink()->parameters.beamPath.driver.put_AttenuatorRelativePower(static_cast<LONG>(line), m_lines[line].Fraction());
  });
}

void CPinholeAdjustmentDlg::OnDiameter() {
  if (!m_updating) WriteCurrentChannel();
}

void CPinholeAdjustmentDlg::OnCountRate() { GetLink()->ShowCountRateWindows(m_adjustable, TRUE); }

void CPinholeAdjustmentDlg::OnCarrier() {
  SHORT done = 0;
  if (FcsDoc* owner = GetOwnerDocument()) owner->Adjust(&done);
}

void CPinholeAdjustmentDlg::OnCollimators() {
  SHORT done = 0;
  if (FcsDoc* owner = GetOwnerDocument()) owner->HardwareSettings(&done);
  // The hardware settings may have changed the default positions, so both collimators are read
  // again before the text compares them with the stored path.
  ReadCollimators();
  ShowCollimatorText();
}

void CPinholeAdjustmentDlg::OnLaser() {
  SHORT done = 0;
  if (FcsDoc* owner = GetOwnerDocument()) owner->Laser(&done);
}

void CPinholeAdjustmentDlg::ShowCarrierPosition() {
  CFcsServerLink* link = GetLink();
  CString position;
  const CString carrier = FcsCall([&] { return link->parameters.sampleCarrier.driver.get_Name(); });
  ShowText(kCarrierName, carrier);
  // The field stays empty if the database lacks the carrier, the stage position cannot be had or
  // no grid position is found.
  if (FcsCall([&] { return link->methodDatabase.driver.SampleCarrierMoveSilent(carrier) != 0; })) {
    m_grid.Load(link);
    if (!m_grid.IsOriented()) {
      position.LoadString(IDS_FLUX_CARRIER_NOT_ORIENTED);
    } else {
      double x = 0, y = 0;
      if (FcsCall([&] { return link->corvisto.GetCurrentStagePosition(&x, &y) != 0; })) {
        const int nearest = m_grid.NearestPosition(x * 1000, y * 1000);
        if (nearest >= 0) position = m_grid.IndexName(nearest);
      }
    }
  }
  ShowText(kCarrierPosition, position);
}

void CPinholeAdjustmentDlg::OnThrowEvent(long eventNumber, VARIANT*) {
  // The notification may arrive while the dialog has no window, and then there is nothing to show
  // it in.
  if (eventNumber == kNotifyCarrierPositionClosed && m_hWnd) ShowCarrierPosition();
}

// ---- messages ----

BOOL CPinholeAdjustmentDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case kBeamPathCombo:
      // Other notifications of the combo box are taken as handled without doing anything.
      if (code == CBN_SELCHANGE) ApplyBeamPath();
      return TRUE;
    case kLineCheck[0]: OnLineAcquire(0); return TRUE;
    case kLineCheck[1]: OnLineAcquire(1); return TRUE;
    case kChannel1: SelectChannel(0); return TRUE;
    case kChannel2: SelectChannel(1); return TRUE;
    case kCoarse: ToggleCoarse(); return TRUE;
    case kAdjustXyz: AdjustAutomatically(-1); return TRUE;
    case kAdjustX: AdjustAutomatically(kX); return TRUE;
    case kAdjustY: AdjustAutomatically(kY); return TRUE;
    case kAdjustZ: AdjustAutomatically(kZ); return TRUE;
    case kDummy: return TRUE;
    default: return CHostedDialog::OnCommand(wParam, lParam);
  }
}

void CPinholeAdjustmentDlg::Restore() {
  // Runs once, however often it is reached.
  if (m_restored) return;
  m_restored = TRUE;
  CFcsServerLink* link = GetLink();
  CString shown;
  GetComboText(kBeamPathCombo, shown);
  // The initial path is selected again only if another one is shown. If it is still the one shown,
  // the measure parameters keep the values set in this dialog.
  if (!m_initialBeamPath.IsEmpty() && m_initialBeamPath != shown) link->SelectBeamPath(m_initialBeamPath);
  // Count rate windows open now go back to the channels open at the start, or close if there were
  // none then. If all are closed by now, none is opened again.
  if (link->GetOpenCountRateChannels()) {
    if (m_countRateMask) link->ShowCountRateWindows(m_countRateMask, FALSE);
    else link->CloseCountRateWindows();
  }
  NotifyAll(kNotifyPinholeClosed, "");
  m_initialised = FALSE;
}

// One element of the light path; the splitter's beam leaves it at the rows
// of the first channel's filter and, with two channels, the second's.
BOOL CPinholeAdjustmentDlg::DrawLightPath(const DRAWITEMSTRUCT& item) {
  static constexpr struct {
    int id;
    LightPathElement element;
  } kElements[] = {{1089, LightPathElement::kSplitter}, {1088, LightPathElement::kFilter1},
                   {1090, LightPathElement::kDetector1}, {1102, LightPathElement::kFilter2},
                   {1087, LightPathElement::kDetector2}};
  for (const auto& e : kElements) {
    if (static_cast<int>(item.CtlID) != e.id) continue;
    auto rowOf = [&](int id) {
      RECT r{}, splitter{};
      HWND control = ::GetDlgItem(m_hWnd, id);
      if (!control || !::GetWindowRect(control, &r) || !::GetWindowRect(item.hwndItem, &splitter)) return -1;
      // The middle of the control, measured from the splitter's top edge: a filter from 200 to 240
      // and a splitter starting at 150 give 70. A missing control gives -1.
      return (r.top + r.bottom) / 2 - splitter.top;
    };
    // Only the splitter needs the rows of the filters; the other elements are drawn with 0 and -1.
    const int first = e.element == LightPathElement::kSplitter ? rowOf(kChannel1Bitmaps[1]) : 0;
    const int second = e.element == LightPathElement::kSplitter && m_channelCount > 1 ? rowOf(kChannel2Bitmaps[0]) : -1;
    DrawLightPathElement(item.hDC, item.rcItem, e.element, first, second);
    return TRUE;
  }
  return FALSE;
}

LRESULT CPinholeAdjustmentDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && lParam && DrawLightPath(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
  if (message == WM_NOTIFY && lParam) {
    // Every WM_NOTIFY structure begins with the header, so its code can be read through this type;
    // iDelta is read only once the code has shown that it is a spin message.
    const NMUPDOWN* step = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (step->hdr.code == UDN_DELTAPOS)
      for (int axis = 0; axis < 3; ++axis)
        if (static_cast<int>(step->hdr.idFrom) == kSpin[axis]) {
          StepPosition(static_cast<Axis>(axis), step->iDelta);
          return TRUE;  // the dialog keeps the position itself
        }
  }
  // Done before the base class handles the message, while the combo box that Restore reads still
  // exists. Without a link there is nothing to restore through.
  if (message == WM_DESTROY && GetLink()) Restore();
  return CHostedDialog::WindowProc(message, wParam, lParam);
}
