/*
 * Runs the page on which a method's beam path, correlations, pinholes and laser lines are chosen,
 * and writes them into the parameters of the next measurement. Selecting a beam path reads its
 * stored form from the database, works out which channels it can use, loads the sliders and
 * applies the result quietly. Slider moves and some of the controls write their single value at
 * once, while ApplyPage writes the whole page and checks it before a measurement. Line texts,
 * wavelengths, laser names and acquire flags live in the owner dialog. The flags m_updating,
 * m_initialised and m_inNotification tell the shared methods whether the user, the start-up or a
 * broadcast is behind a change.
 */
#include "fcs/methodui/pages/DevelopConf.h"

#include <algorithm>
#include <cstdio>

#include "fcs/methodui/FluxpanelResource.h"
#include "fcs/methodui/document/FcsDoc.h"
#include "fcs/methodui/pages/MethodOptimizationDialog.h"
#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/DataExchange.h"
#include "platform/base/UserName.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

// Controls of template 176.
constexpr int kBeamPathCombo = 1011, kAdjustment = 1225, kMethodName = 1149, kCategory = 1106, kComment = 1108;
// In these pairs index 0 belongs to the first channel or laser line and index 1 to the second.
constexpr int kSplitter[2] = {1035, 1036}, kFilter[2] = {1037, 1038}, kDetector[2] = {1226, 1227};
constexpr int kUse[2] = {1074, 1175}, kCross = 1073;
constexpr int kLineCheck[2] = {1047, 1048}, kLineLabel[2] = {1150, 1153};
constexpr int kLineSlider[2] = {1112, 1113}, kLinePercent[2] = {1194, 1195};
constexpr int kPinholeSlider[2] = {1121, 1122}, kPinholeLabel[2] = {1189, 1190}, kPinholeBitmap[2] = {1272, 1273};
constexpr int kAttenuation = 1278, kExtraShutter = 1280, kLaser = 1111;
// Hidden as a group when the instrument has one channel.
constexpr int kSecondChannelControls[] = {1031, 1034, 1083, 1102, 1087, 1227, 1220, 1175, 1073, 1190, 1122};
constexpr int kSplitterToChannel1[] = {1088, 1089, 1090}, kSplitterToChannel2[] = {1087, 1102};

// The position in this list is the value stored as the AOTF factor: the third entry is written as
// 2, not as 100.
constexpr const char* kAttenuations[] = {"Laser Power /  1", "Laser Power /  10", "Laser Power /  100",
                                         "Laser Power /  1000"};

// Caps the pinhole sliders at 200 micrometres even when the device reports a larger maximum.
constexpr double kLargestDiameter = 0.0002;                     // metres
// Used for a pinhole whose name has no entry in the parameters: 90 micrometres for the first, 70
// for the second.
constexpr double kDefaultDiameter[2] = {90e-6, 70e-6};          // metres
// The fraction a line's slider starts from when the parameters hold no power entry for its
// wavelength.
constexpr double kNoEntryTransmission = 0.01;
constexpr long kNotifyMethodChanged = 17, kNotifyMethodLoaded = 511, kNotifyBeamPathDeleted = 500,
               kNotifyBeamPathChanged = 501, kNotifyBeamPathAdded = 502, kNotifyPinholeClosed = 509,
               kNotifyPinholeStored = 510;

CString Trimmed(CString text) { return text.TrimRight(); }

CString NameOf(const VARIANT* parameter) {
  // A parameter of another type gives an empty name, which OnPageNotify does not take for the
  // selected beam path.
  if (!parameter || parameter->vt != VT_BSTR) return CString();
  return CString(yrel::com::BstrToUtf8(parameter->bstrVal).c_str());
}

}  // namespace

// The changing and the changed event of a slider share one handler, so values are written while
// the slider is dragged and again at its end. The numbers repeat kPinholeSlider, kLineSlider and
// kLaser.
BEGIN_EVENTSINK_MAP(CDevelopConf, CDevelopControlParent)
  ON_EVENT(CDevelopConf, 1121, outside::kSliderChanging, OnPinhole1, VTS_NONE)
  ON_EVENT(CDevelopConf, 1121, outside::kSliderChanged, OnPinhole1, VTS_NONE)
  ON_EVENT(CDevelopConf, 1122, outside::kSliderChanging, OnPinhole2, VTS_NONE)
  ON_EVENT(CDevelopConf, 1122, outside::kSliderChanged, OnPinhole2, VTS_NONE)
  ON_EVENT(CDevelopConf, 1112, outside::kSliderChanging, OnTransmission1, VTS_NONE)
  ON_EVENT(CDevelopConf, 1112, outside::kSliderChanged, OnTransmission1, VTS_NONE)
  ON_EVENT(CDevelopConf, 1113, outside::kSliderChanging, OnTransmission2, VTS_NONE)
  ON_EVENT(CDevelopConf, 1113, outside::kSliderChanged, OnTransmission2, VTS_NONE)
  ON_EVENT(CDevelopConf, 1111, outside::kClick, OnClickLaser, VTS_NONE)
END_EVENTSINK_MAP()

CDevelopConf::~CDevelopConf() {
  // InitPage attached these wrappers to controls of the dialog template, so they let go of the
  // handles here. A pinhole slider that was not found in the template has no handle and is passed
  // over.
  for (CTransmissionSlider& line : m_lines) line.Detach();
  for (CBSlider& slider : m_pinhole)
    if (slider.m_hWnd) slider.Detach();
}

// ---- small helpers ----

void CDevelopConf::ShowControl(int id, BOOL show) {
  // An id without a control is ignored, so callers can pass whole groups of ids.
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void CDevelopConf::EnableControl(int id, BOOL enable) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, enable);
}

// A message of the string table; OK and Cancel for the questions.
BOOL CDevelopConf::Report(UINT stringId, const CString& insert) {
  // The answer matters for the beam path question, where Cancel gives FALSE; for plain messages
  // the callers ignore it.
  const UINT type = stringId == IDS_FLUX_ADJUST_BEAM_PATH ? MB_OKCANCEL : MB_OK;
  return ::MessageBoxA(m_owner ? m_owner->m_hWnd : m_hWnd, CHostedDialog::LoadMessage(stringId, insert), nullptr,
                       type) == IDOK;
}

CString CDevelopConf::AdjustmentText() {
  // Reads the beam path the database stands on, so the database must have been moved to the wanted
  // one before. A date of 0 gives an empty text.
  const DATE adjusted =
      FcsCall([&] { return m_link->methodDatabase.beamPath.driver.get_PinholeAdjustment(); });
  return adjusted != 0 ? CHostedDialog::DateText(adjusted) : CString();
}

void CDevelopConf::DoDataExchange(CDataExchange* dx) {
  DDX_CBStringExact(dx, kBeamPathCombo, m_beamPathName);
  DDX_Text(dx, kMethodName, m_methodName);
  // A longer name makes UpdateData(TRUE) fail, and ApplyPage then stops before it writes anything.
  DDV_MaxChars(dx, m_methodName, 255);
  DDX_Text(dx, kCategory, m_category);
  DDX_Text(dx, kComment, m_comment);
  DDX_Text(dx, kAdjustment, m_adjustmentText);
  for (int i = 0; i < 2; ++i) {
    DDX_Text(dx, kSplitter[i], m_splitter[i]);
    DDX_Text(dx, kFilter[i], m_filter[i]);
    DDX_Text(dx, kDetector[i], m_detector[i]);
    DDX_Check(dx, kUse[i], m_use[i]);
    // The acquire flags and line texts are the owner's, so without an owner these controls are
    // left out of the exchange.
    if (m_owner) {
      DDX_Check(dx, kLineCheck[i], m_owner->m_acquire[i]);
      DDX_Text(dx, kLineLabel[i], m_owner->m_lineText[i]);
    }
  }
  DDX_Check(dx, kCross, m_cross);
  DDX_Check(dx, kExtraShutter, m_extraShutter);
  DDX_CBIndex(dx, kAttenuation, m_attenuation);
}

// ---- start ----

BOOL CDevelopConf::InitPage() {
  CDevelopControlParent::InitPage();
  for (const char* item : kAttenuations)
    ::SendDlgItemMessageA(m_hWnd, kAttenuation, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  if (m_channels == 1)
    for (int id : kSecondChannelControls) ShowControl(id, FALSE);
  // Attaching may raise slider events; while this flag is set, their handlers write nothing to the
  // server.
  m_updating = TRUE;
  for (int i = 0; i < 2; ++i) {
    m_lines[i].Attach(m_hWnd, kLineSlider[i], kLinePercent[i]);
    if (HWND slider = ::GetDlgItem(m_hWnd, kPinholeSlider[i])) m_pinhole[i].Attach(slider);
  }
  m_updating = FALSE;
  // Must be known before OnBeamPathChanged: the combo is filled with it as the selection, and
  // ReadBeamPath compares against it to keep the stored correlations.
  m_appliedBeamPath = m_document ? m_document->GetCurrentBeamPathName()
                                 : FcsCall([&] { return CString(m_link->parameters.beamPath.driver.get_Name()); });
  LoadMethodHeader();
  LoadLaserLines();
  if (m_owner) m_owner->FillBeamPathCombo(FALSE, m_appliedBeamPath, m_hWnd);
  // Runs while m_initialised is still FALSE, so the untouched controls are not read back into the
  // members, the evaluation page is not refreshed and CheckLasers can take over a loaded method's
  // laser powers.
  OnBeamPathChanged();
  CKqvProxy<IFcsMeasureParameters>& parameters = m_link->parameters.driver;
  // These two controls appear only when the server reports the matching hardware.
  ShowControl(kAttenuation, FcsCall([&]() -> BOOL { return parameters.IsStepDAC() != 0; }));
  ShowControl(kExtraShutter, FcsCall([&]() -> BOOL { return parameters.IsAdditionalLaserShutter() != 0; }));
  m_initialised = TRUE;
  return TRUE;
}

void CDevelopConf::LoadMethodHeader() {
  // Takes over what the user has entered first, because the UpdateData(FALSE) below rewrites the
  // page's controls from the members. During start-up the controls hold nothing worth keeping.
  if (m_initialised) UpdateData(TRUE);
  CKqvProxy<IFcsMeasureParameters>& parameters = m_link->parameters.driver;
  FcsCall([&] {
    m_methodName = parameters.get_MethodName();
    m_category = parameters.get_MethodCategory();
    m_comment = parameters.get_MethodComment();
  });
  if (m_owner) m_owner->SetTitleSuffix(m_methodName);
  UpdateData(FALSE);
}

// ---- the beam path ----

void CDevelopConf::OnBeamPathChanged() {
  CLightOff lightOff(m_link);
  // Comes first: it sets m_usable, the line texts and the wavelengths that the loading steps and
  // ApplyPage work from.
  ReadBeamPath();
  m_updating = TRUE;
  LoadPinholeDiameters();
  LoadLaserLines();
  m_updating = FALSE;
  ApplyPage(kApplyQuiet);
  if (m_initialised && m_owner) m_owner->EvaluationPage().RefreshColumns();
  // Bit i of m_usable and of the window mask both mean channel i. If a count rate window is open,
  // the set is matched to the new beam path: with m_usable 1 the first is shown and the second
  // closed.
  if (m_link->GetOpenCountRateChannels()) m_link->ShowCountRateWindows(m_usable, FALSE);
}

void CDevelopConf::ReadBeamPath() {
  if (!m_owner || !::GetDlgItem(m_hWnd, kBeamPathCombo)) return;
  if (m_initialised) UpdateData(TRUE);
  CString name;
  m_owner->GetComboText(kBeamPathCombo, name, m_hWnd);
  m_beamPathName = name;
  // Everything read from the beam path is cleared first, so a beam path that is not found shows
  // empty fields instead of those of the previous one.
  m_adjustmentText.Empty();
  for (int i = 0; i < 2; ++i) {
    m_splitter[i].Empty(), m_filter[i].Empty(), m_detector[i].Empty();
    m_owner->m_lineText[i].Empty(), m_owner->m_laserName[i].Empty();
    m_owner->m_wavelength[i] = 0;
  }
  m_owner->m_beamPathRead = FALSE;
  m_use[0] = m_use[1] = m_cross = FALSE;

  CKqvProxy<IFcsBeamPath>& stored = m_link->methodDatabase.beamPath.driver;
  CKqvProxy<IFcsDevice>& device = m_link->device.driver;
  FcsCall([&] {
    // Leaves the lambda only. The rest of the method still runs, with m_beamPathRead FALSE, and so
    // marks both channels unusable.
    if (!m_link->methodDatabase.driver.BeamPathMoveSilent(name)) return;
    m_adjustmentText = AdjustmentText();
    const LONG attenuators = stored.get_AttenuatorCount();
    // The loop ends at the first of three limits: the stored count, the instrument's channels and
    // the two array places. With one channel only index 0 is read.
    for (LONG i = 0; i < attenuators && i != m_channels && i < 2; ++i) {
      const double wavelength = stored.get_AttenuatorWavelength(i);
      char text[32] = {};
      std::snprintf(text, sizeof text, "%d nm", static_cast<int>(wavelength * 1e9));
      m_owner->m_wavelength[i] = wavelength;
      // A text that is not empty is what LoadLaserLines and ApplyPage take as the sign that the
      // line exists.
      m_owner->m_lineText[i] = text;
      m_owner->m_laserName[i] = device.GetLaserNameForWavelength(wavelength);
    }
    const LONG splitters = stored.get_BeamSplitterCount();
    for (LONG i = 0; i < splitters && i != m_channels && i < 2; ++i)
      m_splitter[i] = Trimmed(stored.get_BeamSplitterFilterName(i));
    const LONG detectors = stored.get_DetectorCount();
    for (LONG i = 0; i < detectors && i != m_channels && i < 2; ++i) {
      m_filter[i] = Trimmed(stored.get_DetectorFilterName(i));
      m_detector[i] = Trimmed(stored.get_DetectorName(i));
    }
    // Set last, so a failed call on the way leaves the flag FALSE.
    m_owner->m_beamPathRead = TRUE;
  });
  if (m_channels == 2) ShowSplitterDrawing();

  // The beam path applied last keeps its correlations; another one
  // proposes all of them.
  BOOL proposed[3] = {TRUE, TRUE, TRUE};  // channel 1, channel 2, cross
  CKqvProxy<IFcsMeasureParameters>& parameters = m_link->parameters.driver;
  const LONG correlations = FcsCall([&] { return parameters.get_CorrelationCount(); });
  // With no stored correlations, even the applied beam path gets the full proposal.
  if (name == m_appliedBeamPath && correlations != 0) {
    proposed[0] = proposed[1] = proposed[2] = FALSE;
    FcsCall([&] {
      for (LONG i = 0; i < correlations; ++i) {
        // The pairs are those ApplyPage writes: 1 and 0 for channel 1, 2 and 0 for channel 2, 1
        // and 2 for the cross correlation. An unused slot holds 0 and 0 and matches none of them.
        const int a = static_cast<int>(parameters.get_CorrelationChannelA(i));
        const int b = static_cast<int>(parameters.get_CorrelationChannelB(i));
        if (a == 1 && b == 0) proposed[0] = TRUE;
        if (a == 1 && b == 2) proposed[2] = TRUE;
        if (a == 2 && b == 0) proposed[1] = TRUE;
      }
    });
  }
  const BOOL read = m_owner->m_beamPathRead;
  // The second splitter decides: "Mirror" rules out channel 1, "None" and "Plate" rule out channel
  // 2. The names were trimmed above because these comparisons are exact.
  const BOOL usable1 = read && m_splitter[1] != "Mirror";
  const BOOL usable2 = m_channels == 2 && read && m_splitter[1] != "None" && m_splitter[1] != "Plate";
  EnableControl(kUse[0], usable1);
  EnableControl(kUse[1], usable2);
  EnableControl(kCross, usable1 && usable2);
  // Bit 0 is channel 1 and bit 1 is channel 2. On a two-channel instrument "Mirror" gives 2,
  // "None" gives 1 and another filter name gives 3.
  m_usable = (usable1 ? 1 : 0) | (usable2 ? 2 : 0);
  // A channel is ticked when it is both usable and proposed, so a stored correlation the beam path
  // cannot serve is dropped.
  m_use[0] = usable1 && proposed[0];
  m_use[1] = usable2 && proposed[1];
  m_cross = usable1 && usable2 && proposed[2];
  // These two come from the current parameters and not from the stored beam path, so changing the
  // beam path keeps them.
  FcsCall([&] {
    m_extraShutter = parameters.get_EnableAdditionalLaserShutter() != 0;
    m_attenuation = static_cast<int>(parameters.get_AOTFFactor());
  });
  UpdateData(FALSE);
}

void CDevelopConf::ShowSplitterDrawing() {
  // Uses the same splitter names as the usable tests in ReadBeamPath, so the drawing and the
  // enabled channels agree.
  for (int id : kSplitterToChannel1) ShowControl(id, m_splitter[1] != "Mirror");
  for (int id : kSplitterToChannel2) ShowControl(id, m_splitter[1] != "None" && m_splitter[1] != "Plate");
}

void CDevelopConf::LoadPinholeDiameters() {
  CKqvProxy<IFcsDevice>& device = m_link->device.driver;
  CKqvProxy<IFcsMeasureParameters>& parameters = m_link->parameters.driver;
  const int channels = m_channels == 2 ? 2 : 1;
  for (int i = 0; i < channels; ++i)
    if (m_pinhole[i].m_hWnd)
      FcsCall([&] {
        const double minimum = device.GetPinholeMinimumDiameter(static_cast<LONG>(i));
        // The device and the parameters work in metres, the sliders in micrometres: a device
        // maximum of 0.001 is capped to 0.0002 and shown as 200.
        const double maximum = std::min(device.GetPinholeMaximumDiameter(static_cast<LONG>(i)), kLargestDiameter);
        m_pinhole[i].Setup(minimum * 1e6, maximum * 1e6, 1.0);
      });
  double diameter[2] = {kDefaultDiameter[0], kDefaultDiameter[1]};
  FcsCall([&] {
    const CString pinhole1 = device.GetPinholeName(0L), pinhole2 = device.GetPinholeName(1L);
    const LONG count = parameters.get_PinholeDiametersCount();
    for (LONG i = 0; i < count; ++i) {
      // Entries are matched by the device's pinhole name, so their order in the list does not
      // matter. If a name occurs twice, the later entry wins.
      const CString name = parameters.get_PinholeDiametersName(i);
      if (name == pinhole1) diameter[0] = parameters.get_PinholeDiametersDiameter(i);
      else if (name == pinhole2) diameter[1] = parameters.get_PinholeDiametersDiameter(i);
    }
  });
  for (int i = 0; i < channels; ++i) {
    const BOOL usable = (m_usable >> i) & 1;
    for (int id : {kPinholeLabel[i], kPinholeBitmap[i], kPinholeSlider[i]}) ShowControl(id, usable);
    // The caller holds m_updating, so setting the slider does not write the value back.
    if (m_pinhole[i].m_hWnd) FcsCall([&] { m_pinhole[i].SetValue(diameter[i] * 1e6); });
  }
}

void CDevelopConf::LoadLaserLines() {
  if (!m_owner) return;
  for (int i = 0; i < 2; ++i) {
    ::SetDlgItemTextA(m_hWnd, kLineCheck[i], m_owner->m_lineText[i]);
    // A line the beam path does not have loses its check box, slider and percent label.
    const BOOL shown = !m_owner->m_lineText[i].IsEmpty();
    for (int id : {kLineCheck[i], kLineSlider[i], kLinePercent[i]}) ShowControl(id, shown);
  }
  if (m_owner->m_beamPathRead) {
    for (int i = 0; i < 2; ++i) {
      double transmission = kNoEntryTransmission;
      if (!m_owner->m_lineText[i].IsEmpty()) {
        // Searched by wavelength, because the index of a line in the beam path need not be its
        // index in the power list.
        const LONG entry = m_link->parameters.FindAttenuatorPowerEntry(m_owner->m_wavelength[i]);
        if (entry >= 0)
          FcsCall([&] {
            transmission = m_link->parameters.driver.get_AttenuatorPowersPower(entry);
            m_owner->m_acquire[i] = m_link->parameters.driver.get_AttenuatorPowersAcquire(entry) != 0;
          });
      }
      // Saved and restored instead of simply cleared: OnBeamPathChanged calls with the flag
      // already set and needs it to stay set.
      const BOOL updating = m_updating;
      m_updating = TRUE;
      FcsCall([&] { m_lines[i].SetFraction(transmission); });
      m_updating = updating;
    }
  }
  // Brings the acquire flags just read into the check boxes.
  UpdateData(FALSE);
}

// ---- applying ----

BOOL CDevelopConf::ApplyPage(int mode) {
  if (!UpdateData(TRUE)) return FALSE;
  CFcsServerLink* link = m_link;
  CKqvProxy<IFcsMeasureParameters>& parameters = link->parameters.driver;
  if (m_beamPathName.IsEmpty()) {
    m_appliedBeamPath.Empty();
    // In quiet mode an empty selection is no error: the correlations are set to none without a
    // message. The other modes tell the user.
    if (mode == kApplyQuiet) FcsCall([&] { parameters.put_CorrelationCount(0L); });
    else Report(IDS_FLUX_NO_BEAM_PATH_NAME);
    return FALSE;
  }
  // Also moves the database to this beam path, whose stored adjustment the next check reads.
  if (!FcsCall([&]() -> BOOL { return link->methodDatabase.driver.BeamPathMoveSilent(m_beamPathName) != 0; }))
    return Report(IDS_FLUX_BEAM_PATH_NOT_FOUND), FALSE;
  if (mode == kApplyBeforeMeasure && !link->methodDatabase.beamPath.IsBeamPathAdjusted()) {
    // OK opens the pinhole adjustment through the document. The answer is FALSE either way, so the
    // measurement has to be started again.
    if (Report(IDS_FLUX_ADJUST_BEAM_PATH) && m_document) {
      SHORT done = 0;
      m_document->Pinhole(&done);
    }
    return FALSE;
  }
  // Applies in quiet mode too: a beam path that leaves no correlation ticked brings up the message
  // and is not applied.
  if (!m_use[0] && !m_use[1] && !m_cross) return Report(IDS_FLUX_NO_CORRELATION), FALSE;
  char user[256] = {};
  DWORD size = sizeof user;
  CString userName = GetUserName(user, &size) ? CString(user) : CString();
  if (userName.IsEmpty()) userName = "(noname)";
  FcsCall([&] {
    parameters.put_MethodName(m_methodName);
    parameters.put_MethodCategory(m_category);
    parameters.put_MethodComment(m_comment);
    parameters.put_EnableAdditionalLaserShutter(FcsFlag(m_extraShutter));
    parameters.put_AOTFFactor(static_cast<LONG>(m_attenuation));
    parameters.put_MethodUser(userName);
  });
  // Must come before the pinhole, transmission and acquire writes below. They change the beam path
  // inside the parameters, and setting the stored one afterwards would put its values over them.
  if (!link->SelectBeamPath(m_beamPathName)) return FALSE;
  FcsCall([&] {
    // Three fixed slots: channel 1, channel 2 and cross. With channel 1 and cross ticked they hold
    // 1 and 0, then 0 and 0, then 1 and 2.
    parameters.put_CorrelationCount(3L);
    parameters.put_CorrelationChannelA(0L, m_use[0] ? 1L : 0L);
    parameters.put_CorrelationChannelB(0L, 0L);
    parameters.put_CorrelationChannelA(1L, m_use[1] ? 2L : 0L);
    parameters.put_CorrelationChannelB(1L, 0L);
    parameters.put_CorrelationChannelA(2L, m_cross ? 1L : 0L);
    parameters.put_CorrelationChannelB(2L, m_cross ? 2L : 0L);
  });
  for (int i = 0; i < 2; ++i)
    if ((m_usable >> i) & 1) WritePinholeDiameter(i, FALSE);
  // The check runs in both cases, but a failed one stops the page only before a measurement. It
  // comes before the powers are read below, because it may set the lasers to a loaded method's
  // powers.
  if (!CheckLasers(mode) && mode == kApplyBeforeMeasure) return FALSE;

  CKqvProxy<IFcsDevice>& device = link->device.driver;
  const CString* names = m_owner ? m_owner->m_laserName : nullptr;
  // Stays 0 for a laser without a name, so its power fields are written as 0.
  double maximum[2] = {}, relative[2] = {};
  LONG lasers = 1;
  WriteTransmission(0, FALSE);
  WriteAcquire(0, FALSE);
  auto powers = [&](int laser) {
    if (!names[laser].IsEmpty())
      FcsCall([&] {
        maximum[laser] = device.GetMaximumLaserPower(names[laser]);
        relative[laser] = device.GetRelativeLaserPower(names[laser]);
      });
  };
  if (names) {
    powers(0);
    if (!m_owner->m_lineText[1].IsEmpty()) {
      WriteTransmission(1, FALSE);
      WriteAcquire(1, FALSE);
      // Two lines of the same laser are one entry: with equal names the count stays 1, although
      // both lines have had their transmission and acquire flag written.
      if (names[1] != names[0]) {
        lasers = 2;
        powers(1);
      }
    }
  }
  FcsCall([&] {
    parameters.put_LaserCount(lasers);
    for (LONG i = 0; i < lasers; ++i) {
      parameters.put_LaserName(i, names ? names[i] : CString());
      parameters.put_LaserAcquire(i, static_cast<SHORT>(1));
      parameters.put_LaserPower(i, maximum[i]);
      parameters.put_LaserRelativePower(i, relative[i]);
    }
  });
  // Recorded once everything is written, so that reading this beam path again keeps its
  // correlations.
  m_appliedBeamPath = m_beamPathName;
  return TRUE;
}

BOOL CDevelopConf::CheckLasers(int mode) {
  // While a broadcast is handled the check is skipped and passes, so no laser message appears
  // then.
  if (m_inNotification || !m_owner) return TRUE;
  // Reloading a stored method: its own lasers, set to its powers.
  const BOOL takeOver = !m_initialised && m_owner->m_methodLoaded;
  const CString* names = m_owner->m_laserName;
  // The second line adds a laser only when it has one and it differs from the first line's.
  const int count = !names[1].IsEmpty() && names[1] != names[0] ? 2 : 1;
  CKqvProxy<IFcsDevice>& device = m_link->device.driver;
  CKqvProxy<IFcsMeasureParameters>& parameters = m_link->parameters.driver;
  CString missing, off;
  auto append = [](CString& list, const CString& name) {
    if (!list.IsEmpty()) list += ", ";
    list += name;
  };
  for (LONG i = 0; i < count; ++i) {
    // When a loaded method is taken over, the names come from its parameters instead of the lines
    // of the beam path.
    const CString name = takeOver ? FcsCall([&] { return CString(parameters.get_LaserName(i)); }) : names[i];
    // A line the instrument has no laser for has no name; the server's
    // lookup is not asked about an empty one.
    if (name.IsEmpty() || !FcsCall([&]() -> BOOL { return device.IsLaserAvailable(name) != 0; })) {
      append(missing, name);
      continue;
    }
    if (!FcsCall([&]() -> BOOL { return device.IsLaserOn(name) != 0; })) append(off, name);
    // Gives an available laser the relative power stored with the method, even if it is switched
    // off or another laser is missing.
    if (takeOver)
      FcsCall([&] { device.SetRelativeLaserPower(name, parameters.get_LaserRelativePower(i)); });
  }
  if (!missing.IsEmpty()) return Report(IDS_FLUX_LASER_NOT_AVAILABLE, missing), FALSE;
  // Lasers that are off matter only before a measurement; a missing laser is reported in the other
  // modes as well.
  if (mode == kApplyBeforeMeasure && !off.IsEmpty()) return Report(IDS_FLUX_SWITCH_ON_LASER, off), FALSE;
  return TRUE;
}

void CDevelopConf::WritePinholeDiameter(int channel, BOOL withParameters) {
  if (!m_pinhole[channel].m_hWnd) return;
  const LONG index = channel;
  FcsCall([&] {
    // Slider micrometres to metres: 90 is written as 90e-6.
    const double diameter = m_pinhole[channel].GetValue() * 1e-6;
    m_link->parameters.beamPath.driver.put_DetectorPinholeDiameter(index, diameter);
    // Slider moves also update the diameter list of the parameters, which LoadPinholeDiameters
    // reads when the beam path is loaded again.
    if (withParameters) m_link->parameters.driver.put_PinholeDiametersDiameter(index, diameter);
  });
}

void CDevelopConf::WriteTransmission(int line, BOOL withParameters) {
  const double value = FcsCall([&] { return m_lines[line].Fraction(); });
  const LONG index = line;
  // The beam path takes the value by line index, the power list further down by wavelength.
  // Without an entry for the wavelength only the beam path is written.
  FcsCall([&] { m_link->parameters.beamPath.driver.put_AttenuatorRelativePower(index, value); });
  if (!withParameters || !m_owner) return;
  const LONG entry = m_link->parameters.FindAttenuatorPowerEntry(m_owner->m_wavelength[line]);
  if (entry >= 0) FcsCall([&] { m_link->parameters.driver.put_AttenuatorPowersPower(entry, value); });
}

void CDevelopConf::WriteAcquire(int line, BOOL withParameters) {
  if (!m_owner) return;
  const SHORT acquire = FcsFlag(m_owner->m_acquire[line]);
  const LONG index = line;
  FcsCall([&] { m_link->parameters.beamPath.driver.put_AttenuatorAcquire(index, acquire); });
  // ApplyPage stops here; a click on the check box goes on to the power list, so the flag survives
  // the next LoadLaserLines.
  if (!withParameters) return;
  const LONG entry = m_link->parameters.FindAttenuatorPowerEntry(m_owner->m_wavelength[line]);
  if (entry >= 0) FcsCall([&] { m_link->parameters.driver.put_AttenuatorPowersAcquire(entry, acquire); });
}

void CDevelopConf::ReloadStoredMethodName() {
  CKqvProxy<IFcsMeasureParameters>& parameters = m_link->parameters.driver;
  FcsCall([&] {
    // Takes the name back as the database gives it after the move. If the method is not stored,
    // the name stays as it was.
    if (m_link->methodDatabase.driver.MethodMoveSilent(parameters.get_MethodName()))
      parameters.put_MethodName(m_link->methodDatabase.driver.MethodName());
  });
  LoadMethodHeader();
  LoadLaserLines();
}

// ---- notifications ----

void CDevelopConf::OnPageNotify(long code, VARIANT* parameter) {
  // Restored at the end, so a notification that arrives inside another does not clear the flag
  // early.
  const BOOL outer = m_inNotification;
  m_inNotification = TRUE;
  const CString name = NameOf(parameter);
  CString shown;
  if (m_owner) m_owner->GetComboText(kBeamPathCombo, shown, m_hWnd);
  const BOOL selected = !shown.IsEmpty() && shown == name;
  HWND combo = ::GetDlgItem(m_hWnd, kBeamPathCombo);
  switch (code) {
    case kNotifyMethodChanged:
    case kNotifyMethodLoaded: {
      // The controls still show the previous method. Cleared, the flag keeps LoadMethodHeader and
      // ReadBeamPath from reading them back over the new one.
      m_initialised = FALSE;
      LoadMethodHeader();
      LoadLaserLines();
      m_appliedBeamPath = m_document ? m_document->GetCurrentBeamPathName()
                                     : FcsCall([&] { return CString(m_link->parameters.beamPath.driver.get_Name()); });
      // Searches the whole list for the exact name. If it is not there, the selection stays and
      // OnBeamPathChanged works with that one.
      const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_appliedBeamPath)));
      if (index != CB_ERR) ::SendMessageA(combo, CB_SETCURSEL, index, 0);
      OnBeamPathChanged();
      m_initialised = TRUE;
      break;
    }
    case kNotifyBeamPathDeleted: {
      const LRESULT index = ::SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
      if (index != CB_ERR) ::SendMessageA(combo, CB_DELETESTRING, index, 0);
      // If the deleted beam path was the one shown, the first remaining entry takes its place;
      // otherwise the page's values do not change.
      if (selected) {
        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
        OnBeamPathChanged();
      }
      break;
    }
    case kNotifyBeamPathChanged:
      if (selected) {
        // With the applied name gone, ReadBeamPath treats the changed beam path as a new one and
        // proposes its usable correlations afresh.
        m_appliedBeamPath.Empty();
        OnBeamPathChanged();
      }
      break;
    case kNotifyBeamPathAdded:
      ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
      // The first beam path of an empty list is selected at once; a later one just joins the list.
      if (::SendMessageA(combo, CB_GETCOUNT, 0, 0) == 1) {
        ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
        OnBeamPathChanged();
      }
      break;
    case kNotifyPinholeClosed: OnBeamPathChanged(); break;
    case kNotifyPinholeStored:
      // A stored adjustment changes the date shown and nothing else here, so the control is set
      // directly and the user's other entries are not touched.
      m_adjustmentText = AdjustmentText();
      ::SetDlgItemTextA(m_hWnd, kAdjustment, m_adjustmentText);
      break;
    default: break;
  }
  m_inNotification = outer;
}

// ---- controls ----

void CDevelopConf::OnPinholeChanged(int channel) {
  if (!m_updating) WritePinholeDiameter(channel, TRUE);
}

void CDevelopConf::OnTransmissionChanged(int line) {
  // The percent label follows the slider even while the page loads; only the write to the server
  // is held back.
  m_lines[line].UpdateLabel();
  if (!m_updating) WriteTransmission(line, TRUE);
}

void CDevelopConf::OnClickLaser() {
  SHORT raised = 0;
  if (m_document) m_document->Laser(&raised);
}

BOOL CDevelopConf::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  auto checked = [&] { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; };
  switch (id) {
    case kBeamPathCombo:
      if (code == CBN_SELCHANGE) OnBeamPathChanged();
      return TRUE;
    // The three correlation boxes are only remembered here and reach the server with ApplyPage.
    // The line, attenuation and shutter controls below write at once.
    case kUse[0]: m_use[0] = checked(); return TRUE;
    case kUse[1]: m_use[1] = checked(); return TRUE;
    case kCross: m_cross = checked(); return TRUE;
    case kLineCheck[0]:
    case kLineCheck[1]: {
      const int line = id == kLineCheck[0] ? 0 : 1;
      if (m_owner) m_owner->m_acquire[line] = checked();
      WriteAcquire(line, TRUE);
      return TRUE;
    }
    case kAttenuation:
      if (code == CBN_SELCHANGE) {
        const LRESULT index = ::SendDlgItemMessageA(m_hWnd, kAttenuation, CB_GETCURSEL, 0, 0);
        // Without a selection the first entry, index 0, is taken.
        m_attenuation = index == CB_ERR ? 0 : static_cast<int>(index);
        FcsCall([&] { m_link->parameters.driver.put_AOTFFactor(static_cast<LONG>(m_attenuation)); });
      }
      return TRUE;
    case kExtraShutter:
      m_extraShutter = checked();
      FcsCall([&] { m_link->parameters.driver.put_EnableAdditionalLaserShutter(FcsFlag(m_extraShutter)); });
      return TRUE;
    default: return CDevelopControlParent::OnCommand(wParam, lParam);
  }
}
