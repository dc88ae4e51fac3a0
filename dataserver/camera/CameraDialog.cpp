/*
 * Runs the modeless camera window: it builds its dialog template in code, owns the frame-grabber
 * drivers and keeps one set of camera settings in step between controls, profile and the selected
 * driver. m_configuration is the shared state, and the control bindings write into it.
 * OnBoundValueChanged then passes a single changed value to m_driver, while ApplyToDriver sends
 * the whole set. A new selection runs SelectDriver, UpdateFromDriver, LayoutControls and
 * ApplyToDriver, because the settings must fit the sensor before the driver takes them. Jobs that
 * grab images belong to m_owner, which is asked to stop them before the driver, frame size or
 * binning changes.
 */
#include "dataserver/camera/CameraDialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "dataserver/camera/CameraConfigDialog.h"
#include "dataserver/camera/CameraSetupDialog.h"
#include "dataserver/camera/FrameGrabber.h"
#include "dataserver/camera/drivers/Dt3152Grabber.h"
#include "dataserver/camera/drivers/MeteorIIGrabber.h"
#include "dataserver/camera/drivers/PcisdigGrabber.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CCameraDialog, CExtendedDialog)

namespace {

using D = CCameraDialog;
// Shared by ReadSettings and WriteSettings, so that both work on the same profile section.
constexpr const char* kCameraSection = "Camera";
constexpr DWORD kMsgCameraDialogInit = 3457;
// A COLORREF holds red in its low byte, so this is pure red.
constexpr COLORREF kWindowColour = 0x0000FF;

// A row of the dialog: its label and controls, and when the driver shows it.
enum class Shown { kAlways, kSimMode, kExposure, kGain, kBrightnessContrast, kHueSaturation, kColourBalance, kLevels,
                   kBinning };
// An id of 0 means the row has no such control. EnsureTemplate, RowControls and UpdateFromDriver
// test for it before they use an id.
struct Row {
  const char* label;
  int edit, slider, spin;
  Shown when;
};

// The bound rows in layout order; the first label id of row k is 4100 + k.
const Row kRows[] = {
    {"Mode :", 0, 0, 0, Shown::kSimMode},
    {"Exposure Time :", D::kExposureEdit, D::kExposureSlider, D::kExposureSpin, Shown::kExposure},
    {"SIM Step :", D::kSimStepEdit, D::kSimStepSlider, D::kSimStepSpin, Shown::kSimMode},
    {"SIM Offset :", D::kSimOffsetEdit, D::kSimOffsetSlider, D::kSimOffsetSpin, Shown::kSimMode},
    {"SIM Linearity :", D::kSimLinearityEdit, D::kSimLinearitySlider, D::kSimLinearitySpin, Shown::kSimMode},
    {"Input Gain :", D::kGainEdit, D::kGainSlider, D::kGainSpin, Shown::kGain},
    {"Brightness :", D::kBrightnessEdit, D::kBrightnessSlider, D::kBrightnessSpin, Shown::kBrightnessContrast},
    {"Contrast :", D::kContrastEdit, D::kContrastSlider, D::kContrastSpin, Shown::kBrightnessContrast},
    {"Hue :", D::kHueEdit, D::kHueSlider, D::kHueSpin, Shown::kHueSaturation},
    {"Saturation :", D::kSaturationEdit, D::kSaturationSlider, D::kSaturationSpin, Shown::kHueSaturation},
    {"R-Brightness :", D::kRedBrightnessEdit, 1456, 1457, Shown::kColourBalance},
    {"R-Contrast :", D::kRedContrastEdit, 1545, 1546, Shown::kColourBalance},
    {"G-Brightness :", D::kGreenBrightnessEdit, 1452, 1453, Shown::kColourBalance},
    {"G-Contrast :", D::kGreenContrastEdit, 1540, 1541, Shown::kColourBalance},
    {"B-Brightness :", D::kBlueBrightnessEdit, 1447, 1448, Shown::kColourBalance},
    {"B-Contrast :", D::kBlueContrastEdit, 1535, 1536, Shown::kColourBalance},
    {"Minimum Level :", D::kMinLevelEdit, D::kMinLevelSlider, D::kMinLevelSpin, Shown::kLevels},
    {"Maximum Level :", D::kMaxLevelEdit, D::kMaxLevelSlider, D::kMaxLevelSpin, Shown::kLevels},
    {"Frame Size :", 0, 0, 0, Shown::kAlways},
    {"Binning factor :", D::kBinningEdit, D::kBinningSlider, D::kBinningSpin, Shown::kBinning},
    {"Offset :", 0, 0, 0, Shown::kAlways},
};
// 21 rows, indices 0 to 20. ExtraControls, RowHeight and EnsureTemplate name rows 0, 5, 18 and 20
// by number, so inserting or moving a row means changing those numbers too.
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);
// Row labels take ids 4100 to 4120. The small "X :" and "Y :" captions start at 4200, which leaves
// room for further rows.
constexpr int kFirstLabel = 4100;
// In dialog units. LayoutControls turns it into pixels by measuring the distance between two
// labels.
constexpr int kRowHeight = 16;

// The extra controls of the rows that are not edit, slider and spin.
std::vector<int> ExtraControls(int row) {
  // The row numbers are indices into kRows. The hidden sliders of the Offset row are left out on
  // purpose: listed here, LayoutControls would make them visible again.
  switch (row) {
    case 0: return {D::kNormal, D::kSim, D::kSimIntensity, D::kModeLabel};
    case 5: return {D::kAutoGain};
    case 18: return {D::kSize1, D::kSize2, D::kSize4, D::kSensor1, D::kSensor2, D::kSensor4, D::kWidthEdit,
                     D::kWidthSpin, D::kHeightEdit, D::kHeightSpin, 4200, 4201};
    case 20: return {D::kPreview, D::kOffsetXEdit, D::kOffsetXSpin, D::kOffsetYEdit, D::kOffsetYSpin, 4202, 4203};
    default: return {};
  }
}

// Gives the ids that LayoutControls shows, hides and moves as one unit: the label first, then the
// nonzero ids of the table, then the extras. A control missing here stays put when its row moves.
std::vector<int> RowControls(int row) {
  std::vector<int> ids{kFirstLabel + row};
  const Row& r = kRows[row];
  for (int id : {r.edit, r.slider, r.spin})
    if (id) ids.push_back(id);
  for (int id : ExtraControls(row)) ids.push_back(id);
  return ids;
}

// Frame Size needs three lines of buttons (48 units) and Offset four lines for the preview (64
// units); other rows take 16.
int RowHeight(int row) { return row == 18 ? 3 * kRowHeight : row == 20 ? 4 * kRowHeight : kRowHeight; }

// Registers the template under kTemplate and returns that id. The static initialiser runs once per
// process, so later dialogs reuse the registered template.
UINT EnsureTemplate() {
  static const bool made = [] {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.caption = "Camera";
    t.fontFace = "Helv";
    t.cx = 300;
    // Running top of the next row, in dialog units. The rows add 19 * 16 + 48 + 64 = 416, so it
    // ends at 444 and the template becomes 452 high.
    int y = 28;
    // Adds WS_VISIBLE to whatever it is given. Controls that must start hidden are pushed into
    // t.items directly instead.
    auto add = [&](const char* cls, const char* text, int id, DWORD style, int x, int top, int cx, int cy) {
      t.items.push_back({cls, text, id, static_cast<DWORD>(style | WS_VISIBLE), 0, x, top, cx, cy});
    };
    // The height of 10 is provisional; LayoutControls stretches the box down to the last visible
    // row.
    add(WC_BUTTON, "", D::kGroup, BS_GROUPBOX, 4, 22, 240, 10);
    add(WC_BUTTON, "Setup", D::kSetup, BS_PUSHBUTTON | WS_TABSTOP, 8, 6, 50, 14);
    add(WC_BUTTON, "Config", D::kConfig, BS_PUSHBUTTON | WS_TABSTOP, 62, 6, 50, 14);
    add(WC_BUTTON, "&Close", D::kClose, BS_DEFPUSHBUTTON | WS_TABSTOP, 250, 6, 44, 14);
    add(WC_BUTTON, "New", D::kNew, BS_OWNERDRAW | WS_TABSTOP, 250, 24, 44, 20);
    add(WC_BUTTON, "Single", D::kSingle, BS_OWNERDRAW | WS_TABSTOP, 250, 46, 44, 20);
    add(WC_BUTTON, "Stop", D::kStop, BS_OWNERDRAW | WS_TABSTOP, 250, 68, 44, 20);
    add(WC_BUTTON, "Cont.", D::kContinuous, BS_OWNERDRAW | WS_TABSTOP, 250, 90, 44, 20);
    // Pushed without WS_VISIBLE and with WS_DISABLED, so this button and the next start hidden and
    // disabled.
    t.items.push_back({WC_BUTTON, "Exp.\n&Dark", D::kDark, BS_OWNERDRAW | WS_DISABLED, 0, 250, 112, 44, 20});
    t.items.push_back({WC_BUTTON, "Exp\n&White", D::kWhite, BS_OWNERDRAW | WS_DISABLED, 0, 250, 134, 44, 20});
    for (int row = 0; row < kRowCount; ++row) {
      const Row& r = kRows[row];
      add(WC_STATIC, r.label, kFirstLabel + row, 0, 8, y + 2, 62, 8);
      if (r.slider) add(TRACKBAR_CLASS, "", r.slider, TBS_HORZ | WS_TABSTOP, 72, y, 110, 12);
      if (r.edit) add(WC_EDIT, "", r.edit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 186, y, 44, 12);
      if (r.spin) add(UPDOWN_CLASS, "", r.spin, UDS_ARROWKEYS, 230, y, 8, 12);
      if (row == 0) {
        add(WC_STATIC, "", D::kModeLabel, 0, 60, y + 2, 2, 8);
        add(WC_BUTTON, "Normal", D::kNormal, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 72, y, 50, 12);
        add(WC_BUTTON, "SIM", D::kSim, BS_AUTORADIOBUTTON, 124, y, 40, 12);
        add(WC_BUTTON, "SIM Intensity", D::kSimIntensity, BS_AUTORADIOBUTTON, 166, y, 70, 12);
      }
      if (row == 5) add(WC_BUTTON, "Auto", D::kAutoGain, BS_AUTOCHECKBOX | WS_TABSTOP, 40, y, 30, 12);
      if (row == 18) {
        const int ids[6] = {D::kSize1, D::kSize2, D::kSize4, D::kSensor1, D::kSensor2, D::kSensor4};
        // k / 3 picks the column and k % 3 the line: k = 4 (kSensor2) lands at x = 72 + 58 = 130,
        // one row height below y.
        for (int k = 0; k < 6; ++k)
          add(WC_BUTTON, "", ids[k], BS_PUSHBUTTON | WS_TABSTOP, 72 + (k / 3) * 58, y + (k % 3) * kRowHeight, 56, 14);
        add(WC_STATIC, "X :", 4200, 0, 190, y + 2, 12, 8);
        add(WC_EDIT, "", D::kWidthEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 202, y, 30, 12);
        add(UPDOWN_CLASS, "", D::kWidthSpin, UDS_ARROWKEYS, 232, y, 8, 12);
        add(WC_STATIC, "Y :", 4201, 0, 190, y + kRowHeight + 2, 12, 8);
        add(WC_EDIT, "", D::kHeightEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 202, y + kRowHeight, 30, 12);
        add(UPDOWN_CLASS, "", D::kHeightSpin, UDS_ARROWKEYS, 232, y + kRowHeight, 8, 12);
      }
      if (row == 20) {
        add(WC_STATIC, "", D::kPreview, 0, 72, y, 100, 4 * kRowHeight - 4);
        add(WC_STATIC, "X :", 4202, 0, 190, y + 2, 12, 8);
        add(WC_EDIT, "", D::kOffsetXEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 202, y, 30, 12);
        add(UPDOWN_CLASS, "", D::kOffsetXSpin, UDS_ARROWKEYS, 232, y, 8, 12);
        // A one-unit slider without WS_VISIBLE: it gives BindControls a slider id for the offset,
        // though the user works with the edit, the spin and the preview.
        t.items.push_back({TRACKBAR_CLASS, "", D::kOffsetXSlider, TBS_HORZ, 0, 0, 0, 1, 1});
        add(WC_STATIC, "Y :", 4203, 0, 190, y + kRowHeight + 2, 12, 8);
        add(WC_EDIT, "", D::kOffsetYEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 202, y + kRowHeight, 30, 12);
        add(UPDOWN_CLASS, "", D::kOffsetYSpin, UDS_ARROWKEYS, 232, y + kRowHeight, 8, 12);
        t.items.push_back({TRACKBAR_CLASS, "", D::kOffsetYSlider, TBS_HORZ, 0, 0, 0, 1, 1});
      }
      y += RowHeight(row);
    }
    t.cy = y + 8;
    // Must have happened before a dialog with this id is created, which is why the constructor
    // gets the id through this function.
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(D::kTemplate), t);
    return true;
  }();
  (void)made;
  return D::kTemplate;
}

// Decides from the driver's abilities whether a row has a purpose. d must not be null;
// LayoutControls checks that first.
bool RowShown(const Row& row, CFrameGrabber* d) {
  switch (row.when) {
    case Shown::kAlways: return true;
    case Shown::kSimMode: return d->HasSimMode();
    // With a single exposure time there is nothing to choose, so the row is hidden.
    case Shown::kExposure: return d->GetExposureTimeCount() > 1;
    case Shown::kGain: return d->HasGain();
    case Shown::kBrightnessContrast: return d->HasBrightnessContrast();
    case Shown::kHueSaturation: return d->HasHueSaturation();
    case Shown::kColourBalance: return d->HasColourBalance();
    case Shown::kLevels: return d->HasLevels();
    case Shown::kBinning: return d->HasBinning();
  }
  return true;
}

// The largest power of two from 2 up within both sizes; 1 when none.
int SquareSide(int width, int height) {
  // For 1392 x 1040, b passes 1024 and stops at 2048, giving 1024. Sizes below 2, including the
  // zeros used when there is no driver, give 1.
  int side = 1;
  for (int b = 2; b <= width && b <= height; b *= 2) side = b;
  return side;
}

}  // namespace

// EnsureTemplate is evaluated before the base constructor runs, so the template is registered by
// the time the base gets its id.
CCameraDialog::CCameraDialog() : CExtendedDialog(EnsureTemplate(), nullptr) {}

CCameraDialog::~CCameraDialog() {
  // Drivers exist once OnInitDialog has reached CreateDrivers. A dialog that never opened
  // therefore leaves the stored settings alone instead of overwriting them with defaults.
  if (!m_drivers.empty()) WriteSettings();
  // The grab goes before the drivers do.
  if (m_owner) m_owner->StopCameraJob();
  // Close comes before Release, since m_driver points at one of the objects in m_drivers and has
  // no reference of its own here.
  if (m_driver) m_driver->Close();
  for (CFrameGrabber* driver : m_drivers) driver->Release();
  m_drivers.clear();
  m_driver = nullptr;
}

// The owner is stored before the window is created because OnInitDialog calls SelectDriver and
// ApplyToDriver, which both give up without one. A second call on an open window replaces the
// owner and brings the window to the front.
BOOL CCameraDialog::ShowModeless(ICameraDialogOperations* owner) {
  if (!owner) return FALSE;
  m_owner = owner;
  if (m_hWnd) {
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::BringWindowToTop(m_hWnd);
    return TRUE;
  }
  return CreateModeless();
}

// Fills m_drivers once; later calls keep the existing objects. A driver that could not be
// allocated is left out, so the list may be shorter than three and an index is no fixed driver
// type.
BOOL CCameraDialog::CreateDrivers() {
  if (!m_drivers.empty()) return TRUE;
  for (int k = 0; k < 3; ++k) {
    CFrameGrabber* driver = nullptr;
    switch (k) {
      case 0: driver = new (std::nothrow) CMeteorIIGrabber(); break;
      case 1: driver = new (std::nothrow) CDt3152Grabber(); break;
      default: driver = new (std::nothrow) CPcisdigGrabber(); break;
    }
    if (driver) m_drivers.push_back(driver);
  }
  return TRUE;
}

// An index outside the list gives FALSE, so a caller can count upwards until the call fails.
BOOL CCameraDialog::GetDriverName(CSafeString& out, int index) {
  if (index < 0 || index >= GetDriverCount()) return FALSE;
  return m_drivers[static_cast<size_t>(index)]->GetName(out);
}

// Compares names exactly, including case, and passes over a driver that cannot give its name. The
// pointer returned still belongs to m_drivers, so the caller must not release it.
CFrameGrabber* CCameraDialog::FindDriver(const char* name) {
  if (!name) return nullptr;
  CSafeString driverName;
  for (CFrameGrabber* driver : m_drivers)
    if (driver->GetName(driverName) && std::strcmp(driverName, name) == 0) return driver;
  return nullptr;
}

// Asks the driver with this name, which need not be the selected one, so a choice can be browsed
// without changing m_driver. An unknown grabber name gives FALSE.
BOOL CCameraDialog::GetCameraName(CSafeString& out, const char* grabberName, int index) {
  CFrameGrabber* driver = FindDriver(grabberName);
  return driver ? driver->GetCameraName(index, out) : FALSE;
}

BOOL CCameraDialog::GetChannelName(CSafeString& out, const char* grabberName, const char* cameraName, int index) {
  CFrameGrabber* driver = FindDriver(grabberName);
  return driver ? driver->GetChannelName(index, cameraName, out) : FALSE;
}

// The present grabber and camera names are passed as defaults, so OnInitDialog must set them from
// the first driver beforehand. Key strings must match WriteSettings letter for letter, or stored
// values are no longer found.
void CCameraDialog::ReadSettings() {
  CSafeString text;
  if (GetProfileStringValue(text, kCameraSection, "FrameGrabber", m_grabberName)) m_grabberName = text;
  if (GetProfileStringValue(text, kCameraSection, "Camera", m_cameraName)) m_cameraName = text;
  if (GetProfileStringValue(text, kCameraSection, "Channel", "")) m_channelName = text;
  m_configuration.inputGain = GetProfileDouble(kCameraSection, "IputGain", 0.5, 0.0, 1.0);
  m_configuration.autoGain = GetProfileLong(kCameraSection, "AutoIputGain", 0, 0, 1);
  m_configuration.simMode = GetProfileLong(kCameraSection, "SimMode", 0, 0, 2);
  // The limits here and on the next two lines equal those BindControls gives the same members, so
  // a stored value fits its control.
  m_simStep = GetProfileLong(kCameraSection, "SimStep", 4000, 0, 10000);
  m_simOffset = GetProfileLong(kCameraSection, "SimOffset", 0, -10000, 10000);
  m_simLinearity = GetProfileLong(kCameraSection, "SimLinearity", 0, -2000, 2000);
}

// Stores the selection, gain, SIM mode and SIM tuning. Exposure, frame, offset, level and colour
// values are not kept in the profile by this function.
void CCameraDialog::WriteSettings() {
  // Lives until the function returns, so it spans all the writes below.
  CProfileWriteBatch batch;
  WriteProfileStringValue(kCameraSection, "FrameGrabber", m_grabberName);
  WriteProfileStringValue(kCameraSection, "Camera", m_cameraName);
  WriteProfileStringValue(kCameraSection, "Channel", m_channelName);
  WriteProfileDouble(kCameraSection, "IputGain", m_configuration.inputGain, 2);
  WriteProfileLong(kCameraSection, "AutoIputGain", m_configuration.autoGain);
  WriteProfileLong(kCameraSection, "SimMode", m_configuration.simMode);
  WriteProfileLong(kCameraSection, "SimStep", m_simStep);
  WriteProfileLong(kCameraSection, "SimOffset", m_simOffset);
  WriteProfileLong(kCameraSection, "SimLinearity", m_simLinearity);
}

// Stops the job, closes the old driver, then opens the one named by m_grabberName. The
// configuration takes over the camera and channel names after everything has succeeded; a failure
// leaves its former names. When no driver has the name, m_driver becomes null, which the other
// methods check for.
BOOL CCameraDialog::SelectDriver() {
  if (!m_owner) return FALSE;
  m_owner->StopCameraJob();
  if (m_driver) m_driver->Close();
  m_driver = FindDriver(m_grabberName);
  if (!m_driver) return FALSE;
  // An empty name is passed as a null pointer, so the driver sees "no camera named" rather than an
  // empty string.
  if (!m_driver->Open(m_cameraName.IsEmpty() ? nullptr : static_cast<const char*>(m_cameraName))) return FALSE;
  if (!m_driver->SelectChannel(m_channelName)) return FALSE;
  m_configuration.camera = m_cameraName;
  m_configuration.channel = m_channelName;
  return TRUE;
}

int CCameraDialog::ExposurePosition(double seconds) {
  const int count = m_driver ? m_driver->GetExposureTimeCount() : 0;
  int best = 0;
  double distance = 0;
  for (int k = 0; k < count; ++k) {
    const double d = std::fabs(m_driver->GetExposureTime(k) - seconds);
    // The first entry sets the distance, whatever its size; later ones must be strictly nearer.
    if (k == 0 || d < distance) best = k, distance = d;
  }
  return best;
}

// Ties the controls to the addresses of fields in m_configuration and to the SIM members. New
// settings must therefore be assigned into m_configuration, and RefreshBinding called to show
// them. Runs after ReadSettings, so that the controls start from the stored values.
BOOL CCameraDialog::BindControls() {
  // The exposure's slider and spin step through the driver's table. The
  // binding hands the conversion values in steps of the resolution.
  constexpr double kExposureResolution = 0.0001;
  // The two functions are inverses on table entries. If index 2 holds 0.04 s, position 2 becomes
  // 0.04 / 0.0001 = 400 steps, and 400 steps lead back to index 2. m_driver is read at each call,
  // so a change of driver needs no new binding.
  Helper().SetValueConversion(
      [this](int id, double position) {
        if ((id == kExposureSlider || id == kExposureSpin) && m_driver) {
          // The position is clamped to the table, so one left over from a driver with a longer
          // table picks the last entry.
          const int last = std::max(0, m_driver->GetExposureTimeCount() - 1);
          return m_driver->GetExposureTime(std::clamp(static_cast<int>(position), 0, last)) / kExposureResolution;
        }
        return position;
      },
      [this](int id, double steps) {
        if (id == kExposureSlider || id == kExposureSpin)
          return static_cast<double>(ExposurePosition(steps * kExposureResolution));
        return steps;
      });
  CCameraConfiguration& c = m_configuration;
  bool ok = AddDoubleControl(&c.exposureTime, kExposureEdit, kExposureSlider, kExposureSpin, kExposureResolution, 1, 0,
                             60, 0.001, 0.1);
  // Picture controls that share the range 0 to 1 in steps of 0.01. The slider and spin ids written
  // as numbers must match the rows in kRows.
  struct Unit {
    double* value;
    int edit, slider, spin;
  } units[] = {{&c.inputGain, kGainEdit, kGainSlider, kGainSpin},
               {&c.brightness, kBrightnessEdit, kBrightnessSlider, kBrightnessSpin},
               {&c.contrast, kContrastEdit, kContrastSlider, kContrastSpin},
               {&c.hue, kHueEdit, kHueSlider, kHueSpin},
               {&c.saturation, kSaturationEdit, kSaturationSlider, kSaturationSpin},
               {&c.redBrightness, kRedBrightnessEdit, 1456, 1457},
               {&c.redContrast, kRedContrastEdit, 1545, 1546},
               {&c.greenBrightness, kGreenBrightnessEdit, 1452, 1453},
               {&c.greenContrast, kGreenContrastEdit, 1540, 1541},
               {&c.blueBrightness, kBlueBrightnessEdit, 1447, 1448},
               {&c.blueContrast, kBlueContrastEdit, 1535, 1536}};
  // After the first failure ok stays false and the remaining controls are not bound.
  for (const Unit& u : units) ok = ok && AddDoubleControl(u.value, u.edit, u.slider, u.spin, 0.01, 100, 0, 1, 0.01, 0.1);
  // These limits are wide starting values. UpdateFromDriver replaces those for frame size, offsets
  // and levels with the driver's own.
  ok = ok && AddDoubleControl(&c.minimumLevel, kMinLevelEdit, kMinLevelSlider, kMinLevelSpin, 1, 1, 0, 65535, 1, 10) &&
       AddDoubleControl(&c.maximumLevel, kMaxLevelEdit, kMaxLevelSlider, kMaxLevelSpin, 1, 1, 0, 65535, 1, 10) &&
       AddIntControl(&c.frameWidth, kWidthEdit, 0, kWidthSpin, 1, 1, 1, 4096, 1, 10) &&
       AddIntControl(&c.frameHeight, kHeightEdit, 0, kHeightSpin, 1, 1, 1, 4096, 1, 10) &&
       AddIntControl(&c.offsetX, kOffsetXEdit, kOffsetXSlider, kOffsetXSpin, 1, 1, -4096, 4096, 1, 10) &&
       AddIntControl(&c.offsetY, kOffsetYEdit, kOffsetYSlider, kOffsetYSpin, 1, 1, -4096, 4096, 1, 10) &&
       AddIntControl(&c.binning, kBinningEdit, kBinningSlider, kBinningSpin, 1, 1, 1, 16, 1, 10) &&
       AddIntControl(&m_simStep, kSimStepEdit, kSimStepSlider, kSimStepSpin, 1, 1, 0, 10000, 1, 10) &&
       AddIntControl(&m_simOffset, kSimOffsetEdit, kSimOffsetSlider, kSimOffsetSpin, 1, 1, -10000, 10000, 1, 10) &&
       AddIntControl(&m_simLinearity, kSimLinearityEdit, kSimLinearitySlider, kSimLinearitySpin, 1, 1, -2000, 2000, 1,
                     10);
  // The offset sliders serve the binding and stay out of sight.
  ShowControl(kOffsetXSlider, FALSE);
  ShowControl(kOffsetYSlider, FALSE);
  SetCheck(kAutoGain, c.autoGain ? BST_CHECKED : BST_UNCHECKED);
  SetModeButtons();
  return ok ? TRUE : FALSE;
}

// Checks the button for the current mode and clears the other two. It is called whenever simMode
// changes without a click, as when the driver refuses a mode.
void CCameraDialog::SetModeButtons() {
  SetCheck(kNormal, m_configuration.simMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kSim, m_configuration.simMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kSimIntensity, m_configuration.simMode == 2 ? BST_CHECKED : BST_UNCHECKED);
}

// The order matters: drivers, default names, stored settings, original row places, driver,
// bindings, then the driver's limits and the layout.
BOOL CCameraDialog::OnInitDialog() {
  if (!CExtendedDialog::OnInitDialog()) return FALSE;
  if (!CreateDrivers()) {
    ReportMessage(kMsgCameraDialogInit);
    DestroyWindow();
    return TRUE;
  }
  if (!m_drivers.empty()) {
    // Defaults for ReadSettings, which keeps them when the profile has no entry.
    m_drivers[0]->GetName(m_grabberName);
    m_drivers[0]->GetCameraName(0, m_cameraName);
  }
  ReadSettings();
  // The rows' places in the template, for the layout.
  m_rowRects.clear();
  // Must be recorded before LayoutControls moves anything, because it takes the top of the first
  // row and the row spacing from here.
  for (int row = 0; row < kRowCount; ++row) {
    RECT r{};
    GetControlRect(kFirstLabel + row, &r);
    m_rowRects.push_back(r);
  }
  // The result is ignored so that the dialog still opens when the stored grabber is absent; the
  // user can then choose another through Setup.
  SelectDriver();
  if (!BindControls()) {
    ReportMessage(kMsgCameraDialogInit);
    DestroyWindow();
    return TRUE;
  }
  // Fits the configuration to the sensor first, so that ApplyToDriver sends fitted values.
  UpdateFromDriver(m_driver);
  LayoutControls(m_driver);
  ApplyToDriver(m_driver);
  RestoreWindowPosition(nullptr);
  return TRUE;
}

// Fits the configuration to the driver's sensor, sets the control ranges and shows the result.
// Returns FALSE at the first range that cannot be set, with captions and values then left as they
// were.
BOOL CCameraDialog::UpdateFromDriver(CFrameGrabber* d) {
  if (!d) return FALSE;
  CCameraConfiguration& c = m_configuration;
  const int W = d->GetSensorWidth(), H = d->GetSensorHeight();
  // Gives up offset before size. On a 1392 wide sensor, width 1024 with offset 500 keeps its width
  // and gets offset 368; width 2048 would need a negative offset, so it becomes 1392 with offset
  // 0.
  if (W < c.frameWidth + c.offsetX) {
    c.offsetX = W - c.frameWidth;
    if (c.offsetX < 0) c.frameWidth = W, c.offsetX = 0;
  }
  if (H < c.frameHeight + c.offsetY) {
    c.offsetY = H - c.frameHeight;
    if (c.offsetY < 0) c.frameHeight = H, c.offsetY = 0;
  }
  // The largest sample value: 8 bits give 255, 12 bits 4095.
  const double levelTop = std::ldexp(1.0, d->GetBitsPerSample()) - 1;
  const int count = d->GetExposureTimeCount();
  // max(1, ...) keeps the upper limit from falling below the lower one when the driver reports a
  // size of 0.
  if (!SetBindingRange(kWidthEdit, 1, std::max(1, W)) || !SetBindingRange(kHeightEdit, 1, std::max(1, H)) ||
      !SetBindingRange(kOffsetXEdit, d->GetMinOffsetX(), d->GetMaxOffsetX()) ||
      !SetBindingRange(kOffsetYEdit, d->GetMinOffsetY(), d->GetMaxOffsetY()) ||
      !SetBindingRange(kExposureEdit, 0, d->GetExposureTime(count - 1)) ||
      !SetBindingRange(kMinLevelEdit, 0, levelTop) || !SetBindingRange(kMaxLevelEdit, 0, levelTop))
    return FALSE;
  // The captions must use the same divisions as the size buttons in OnCmdMsg. For a 1392 x 1040
  // sensor they read 1024, 512 and 256 square, then 1392 x 1040, 696 x 520 and 348 x 260.
  const int B = SquareSide(W, H);
  const struct {
    int id, x, y;
  } captions[] = {{kSize1, B, B}, {kSize2, B / 2, B / 2}, {kSize4, B / 4, B / 4},
                  {kSensor1, W, H}, {kSensor2, W / 2, H / 2}, {kSensor4, W / 4, H / 4}};
  for (const auto& caption : captions) {
    CSafeString text;
    text.Format("%ld x %ld", static_cast<long>(caption.x), static_cast<long>(caption.y));
    SetControlText(caption.id, text);
  }
  // The mode is read back because the driver may settle on another one; the buttons then show what
  // it really uses.
  d->SetSimMode(c.simMode);
  c.simMode = d->GetSimMode();
  SetModeButtons();
  for (const Row& row : kRows)
    if (row.edit) RefreshBinding(row.edit);
  // Frame Size and Offset have no edit in kRows, so the loop above misses these four.
  for (int id : {kWidthEdit, kHeightEdit, kOffsetXEdit, kOffsetYEdit}) RefreshBinding(id);
  return TRUE;
}

// Stacks the visible rows without gaps, then fits the group box, window and preview. Rows move by
// the difference from their present place, so it can run again after each change of driver.
BOOL CCameraDialog::LayoutControls(CFrameGrabber* d) {
  if (!d || m_rowRects.size() != static_cast<size_t>(kRowCount)) return FALSE;
  int y = m_rowRects[0].top;
  // Pixels per plain row, measured from the template so that it follows the dialog font. At 26
  // pixels, Frame Size takes 48 * 26 / 16 = 78.
  const int unit = std::max(1, (m_rowRects[1].top - m_rowRects[0].top));
  for (int row = 0; row < kRowCount; ++row) {
    const bool shown = RowShown(kRows[row], d);
    for (int id : RowControls(row)) ShowControl(id, shown ? TRUE : FALSE);
    if (!shown) continue;  // a hidden row takes no room
    RECT label{};
    GetControlRect(kFirstLabel + row, &label);
    if (y != label.top)
      for (int id : RowControls(row)) OffsetControl(id, 0, y - label.top);
    y += RowHeight(row) * unit / kRowHeight;
  }
  const BOOL automatic = m_configuration.autoGain;
  // Must follow the row loop, which shows the Auto box together with the gain row even when the
  // driver has no automatic gain.
  ShowControl(kAutoGain, d->HasGain() && d->HasAutoGain());
  // Manual gain is locked only while the driver has automatic gain and it is switched on.
  for (int id : {kGainEdit, kGainSlider, kGainSpin}) EnableControl(id, !(d->HasAutoGain() && automatic));
  RECT group{};
  if (GetControlRect(kGroup, &group)) {
    group.bottom = y + 4;
    MoveControl(kGroup, group);
  }
  RECT window{}, client{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetClientRect(m_hWnd, &client);
  // Height of caption and borders; SetWindowPos wants the outer size, while y is counted inside
  // the client area.
  const int frame = (window.bottom - window.top) - (client.bottom - client.top);
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, y + 8 + frame, SWP_NOMOVE | SWP_NOZORDER);
  // The preview keeps its width and takes the sensor's aspect.
  RECT preview{};
  if (GetControlRect(kPreview, &preview) && d->GetSensorWidth() >= 1) {
    const int width = preview.right - preview.left;
    // A preview 150 pixels wide for a 1392 x 1040 sensor gets 150 * 1040 / 1392 = 112 pixels of
    // height, but never less than two rows.
    preview.bottom = preview.top + std::max(2 * unit, width * d->GetSensorHeight() / d->GetSensorWidth());
    MoveControl(kPreview, preview);
  }
  return TRUE;
}

// Sends the complete configuration to the driver after stopping the job. If the camera or channel
// cannot be selected, it returns before sending any other value.
BOOL CCameraDialog::ApplyToDriver(CFrameGrabber* d) {
  if (!m_owner || !d) return FALSE;
  m_owner->StopCameraJob();
  CCameraConfiguration& c = m_configuration;
  if (!d->SelectCamera(c.camera) || !d->SelectChannel(c.channel)) return FALSE;
  d->SetExposureTime(c.exposureTime);
  d->SetOffsetX(c.offsetX);
  d->SetOffsetY(c.offsetY);
  d->SetFrameWidth(c.frameWidth);
  d->SetFrameHeight(c.frameHeight);
  d->SetBinningX(c.binning);
  d->SetBinningY(c.binning);
  // The levels are doubles for the binding, while the driver takes whole numbers; the cast drops a
  // fraction.
  d->SetMaxLevel(static_cast<int>(c.maximumLevel));
  d->SetMinLevel(static_cast<int>(c.minimumLevel));
  d->SetRedContrast(c.redContrast);
  d->SetRedBrightness(c.redBrightness);
  d->SetGreenContrast(c.greenContrast);
  d->SetGreenBrightness(c.greenBrightness);
  d->SetBlueContrast(c.blueContrast);
  d->SetBlueBrightness(c.blueBrightness);
  d->SetHue(c.hue);
  d->SetSaturation(c.saturation);
  d->SetContrast(c.contrast);
  d->SetBrightness(c.brightness);
  d->SetAutoGain(c.autoGain);
  d->SetGain(c.inputGain);
  d->SetSimMode(c.simMode);
  // Offset, linearity and step of SIM are members of the dialog rather than of the configuration,
  // so loading a configuration leaves them unchanged.
  d->SetSimOffset(m_simOffset);
  d->SetSimLinearity(m_simLinearity);
  d->SetSimStep(m_simStep);
  return TRUE;
}

// Passes on one dimension and refits its offset. The callers have checked m_owner and m_driver,
// which are used here without a test.
void CCameraDialog::OnWidthOrHeight(bool width) {
  CFrameGrabber* d = m_driver;
  CCameraConfiguration& c = m_configuration;
  m_owner->StopCameraJob();
  if (width) {
    // The size goes first, so that the offset limits read next are those the driver reports for
    // the new size.
    d->SetFrameWidth(c.frameWidth);
    c.offsetX = std::clamp(c.offsetX, d->GetMinOffsetX(), d->GetMaxOffsetX());
    SetBindingRange(kOffsetXEdit, d->GetMinOffsetX(), d->GetMaxOffsetX());
    d->SetOffsetX(c.offsetX);
    RefreshBinding(kOffsetXEdit);
  } else {
    d->SetFrameHeight(c.frameHeight);
    c.offsetY = std::clamp(c.offsetY, d->GetMinOffsetY(), d->GetMaxOffsetY());
    SetBindingRange(kOffsetYEdit, d->GetMinOffsetY(), d->GetMaxOffsetY());
    d->SetOffsetY(c.offsetY);
    RefreshBinding(kOffsetYEdit);
  }
  PaintPreview();
}

// Receives the id of the edit, also when the slider or spin was used, and finds the new value
// already in the bound field. Before a driver is selected the value just stays in the
// configuration.
void CCameraDialog::OnBoundValueChanged(int id) {
  CFrameGrabber* d = m_driver;
  if (!m_owner || !d) return;
  CCameraConfiguration& c = m_configuration;
  switch (id) {
    case kExposureEdit: d->SetExposureTime(c.exposureTime); break;
    case kGainEdit: d->SetGain(c.inputGain); break;
    case kBrightnessEdit: d->SetBrightness(c.brightness); break;
    case kContrastEdit: d->SetContrast(c.contrast); break;
    case kHueEdit: d->SetHue(c.hue); break;
    case kSaturationEdit: d->SetSaturation(c.saturation); break;
    case kRedBrightnessEdit: d->SetRedBrightness(c.redBrightness); break;
    case kRedContrastEdit: d->SetRedContrast(c.redContrast); break;
    case kGreenBrightnessEdit: d->SetGreenBrightness(c.greenBrightness); break;
    case kGreenContrastEdit: d->SetGreenContrast(c.greenContrast); break;
    case kBlueBrightnessEdit: d->SetBlueBrightness(c.blueBrightness); break;
    case kBlueContrastEdit: d->SetBlueContrast(c.blueContrast); break;
    case kMinLevelEdit:
      // The limit being moved pushes the other along, so minimum never exceeds maximum: raising
      // the minimum to 300 with the maximum at 200 makes both 300.
      if (c.minimumLevel > c.maximumLevel) c.maximumLevel = c.minimumLevel;
      d->SetMinLevel(static_cast<int>(c.minimumLevel));
      d->SetMaxLevel(static_cast<int>(c.maximumLevel));
      RefreshBinding(kMaxLevelEdit);
      break;
    case kMaxLevelEdit:
      if (c.minimumLevel > c.maximumLevel) c.minimumLevel = c.maximumLevel;
      d->SetMinLevel(static_cast<int>(c.minimumLevel));
      d->SetMaxLevel(static_cast<int>(c.maximumLevel));
      RefreshBinding(kMinLevelEdit);
      break;
    case kWidthEdit: OnWidthOrHeight(true); break;
    case kHeightEdit: OnWidthOrHeight(false); break;
    case kOffsetXEdit: d->SetOffsetX(c.offsetX), PaintPreview(); break;
    case kOffsetYEdit: d->SetOffsetY(c.offsetY), PaintPreview(); break;
    case kBinningEdit:
      // Binning stops the running job first, as a new frame size does; values such as exposure and
      // gain are sent without stopping it.
      m_owner->StopCameraJob();
      d->SetBinningX(c.binning);
      d->SetBinningY(c.binning);
      break;
    case kSimStepEdit: d->SetSimStep(m_simStep); break;
    case kSimOffsetEdit: d->SetSimOffset(m_simOffset); break;
    case kSimLinearityEdit: d->SetSimLinearity(m_simLinearity); break;
    default: break;
  }
}

// Serves the size buttons. Both fields are set before either dimension is processed, and the edits
// are refreshed because the values changed without them.
void CCameraDialog::SetFrameSize(int width, int height) {
  if (!m_driver || !m_owner) return;
  m_configuration.frameWidth = width;
  m_configuration.frameHeight = height;
  OnWidthOrHeight(true);
  OnWidthOrHeight(false);
  RefreshBinding(kWidthEdit);
  RefreshBinding(kHeightEdit);
}

// Called after Setup or Config was confirmed. The first ApplyToDriver selects camera and channel,
// UpdateFromDriver then fits the configuration to that sensor, and the second ApplyToDriver sends
// the fitted values.
void CCameraDialog::AfterNewSelection() {
  SelectDriver();
  if (m_driver) {
    ApplyToDriver(m_driver);
    UpdateFromDriver(m_driver);
    LayoutControls(m_driver);
    ApplyToDriver(m_driver);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CCameraDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // A non-null handlerInfo means the framework is asking who handles the command, not carrying it
  // out, so such calls go to the base class.
  if (code == BN_CLICKED && !handlerInfo && m_hWnd) {
    CFrameGrabber* d = m_driver;
    // Without a driver the sizes are 0 and B is 1; SetFrameSize ignores them in that case.
    const int W = d ? d->GetSensorWidth() : 0, H = d ? d->GetSensorHeight() : 0, B = SquareSide(W, H);
    switch (static_cast<int>(id)) {
      case kSingle: if (m_owner) m_owner->StartCameraSingle(m_driver); return TRUE;
      case kContinuous: if (m_owner) m_owner->StartCameraContinuous(m_driver); return TRUE;
      case kStop: if (m_owner) m_owner->StopCameraJob(); return TRUE;
      case kNew: if (m_owner) m_owner->NewCameraDocument(); return TRUE;
      case kSetup: {
        CCameraSetupDialog setup;
        if (setup.Run(this)) AfterNewSelection();
        return TRUE;
      }
      case kConfig: {
        CCameraConfigDialog config;
        if (config.Run(m_configuration)) AfterNewSelection();
        return TRUE;
      }
      case kAutoGain:
        // The choice is stored even when the driver lacks automatic gain, so it is still there for
        // a driver that has it.
        m_configuration.autoGain = GetCheck(kAutoGain) == BST_CHECKED ? 1 : 0;
        if (d && d->HasAutoGain()) {
          for (int control : {kGainEdit, kGainSlider, kGainSpin}) EnableControl(control, !m_configuration.autoGain);
          d->SetAutoGain(m_configuration.autoGain);
        }
        return TRUE;
      case kNormal: case kSim: case kSimIntensity:
        // Relies on the ids kNormal, kSim and kSimIntensity being consecutive, giving the modes 0,
        // 1 and 2.
        m_configuration.simMode = static_cast<int>(id) - kNormal;
        if (d) d->SetSimMode(m_configuration.simMode);
        return TRUE;
      case kSize1: SetFrameSize(B, B); return TRUE;
      case kSize2: SetFrameSize(B / 2, B / 2); return TRUE;
      case kSize4: SetFrameSize(B / 4, B / 4); return TRUE;
      case kSensor1: SetFrameSize(W, H); return TRUE;
      case kSensor2: SetFrameSize(W / 2, H / 2); return TRUE;
      case kSensor4: SetFrameSize(W / 4, H / 4); return TRUE;
      // Enter and Escape arrive as IDOK and IDCANCEL and close the window like the button. Nothing
      // touches the dialog after RemoveDialog, whatever the owner does with it there.
      case kClose: case IDOK: case IDCANCEL:
        if (m_owner) m_owner->RemoveDialog(this);
        else DestroyWindow();
        return TRUE;
      default: break;
    }
  }
  return CExtendedDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

// Maps the driver's frame into the preview, with offsets counted from the centred position. For a
// 150 pixel preview, sensor width 1392, frame width 1024 and offset 100, left is 150 * (100 + 184)
// / 1392 = 30 and right 150 * (100 + 1208) / 1392 = 140. Without a driver or a sensor size it
// returns the whole area.
RECT CCameraDialog::PreviewWindowRect() {
  RECT area{};
  GetControlRect(kPreview, &area);
  CFrameGrabber* d = m_driver;
  if (!d || d->GetSensorWidth() <= 0 || d->GetSensorHeight() <= 0) return area;
  const double W = d->GetSensorWidth(), H = d->GetSensorHeight();
  const int w = d->GetFrameWidth(), h = d->GetFrameHeight(), ox = d->GetOffsetX(), oy = d->GetOffsetY();
  const int iw = d->GetSensorWidth(), ih = d->GetSensorHeight();
  RECT r;
  r.left = area.left + static_cast<LONG>((area.right - area.left) * (ox + (iw - w) / 2) / W);
  r.right = area.left + static_cast<LONG>((area.right - area.left) * (ox + (iw + w) / 2) / W);
  r.top = area.top + static_cast<LONG>((area.bottom - area.top) * (oy + (ih - h) / 2) / H);
  r.bottom = area.top + static_cast<LONG>((area.bottom - area.top) * (oy + (ih + h) / 2) / H);
  // Keeps the rectangle inside the preview, so PaintPreview cannot draw over neighbouring
  // controls.
  r.left = std::clamp(r.left, area.left, area.right), r.right = std::clamp(r.right, area.left, area.right);
  r.top = std::clamp(r.top, area.top, area.bottom), r.bottom = std::clamp(r.bottom, area.top, area.bottom);
  return r;
}

// Draws straight to the window rather than waiting for WM_PAINT, so the frame follows the mouse
// during a drag.
void CCameraDialog::PaintPreview() {
  if (!m_hWnd) return;
  RECT area{};
  if (!GetControlRect(kPreview, &area)) return;
  HDC hdc = ::GetDC(m_hWnd);
  if (!hdc) return;
  FrameRectColor(hdc, area, 0x000000);
  RECT inside{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  // Filling the inside wipes the previous frame rectangle before the new one is drawn.
  FillRectFast(hdc, inside, ::GetSysColor(COLOR_BTNFACE));
  FrameRectColor(hdc, PreviewWindowRect(), kWindowColour);
  ::ReleaseDC(m_hWnd, hdc);
}

LRESULT CCameraDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      // The base class paints first; drawn earlier, the preview could be covered by it.
      const LRESULT result = CExtendedDialog::WindowProc(message, wParam, lParam);
      PaintPreview();
      return result;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      // Button id to bitmap id. Owner-drawn buttons not listed here are left to the base class.
      const std::map<UINT, UINT> bitmaps = {{kNew, 1025}, {kSingle, 1026}, {kStop, 1027}, {kContinuous, 1024}};
      if (item && bitmaps.count(item->CtlID)) {
        CDialogControlHelper::DrawButtonItem(item, bitmaps.at(item->CtlID), nullptr, 0);
        return TRUE;
      }
      break;
    }
    case WM_LBUTTONDOWN: {
      // The cast to SHORT keeps the sign: a low word of 65531 means -5, a point left of the client
      // area.
      const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      const RECT window = PreviewWindowRect();
      if (m_driver && ::PtInRect(&window, at)) {
        // A nonzero anchor marks a drag in progress, and the capture keeps mouse messages coming
        // when the pointer leaves the window.
        m_anchorX = at.x, m_anchorY = at.y;
        ::SetCapture(m_hWnd);
        return 0;
      }
      break;
    }
    case WM_MOUSEMOVE:
      if (m_anchorX > 0 && m_anchorY > 0 && m_driver) {
        const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
        RECT area{};
        GetControlRect(kPreview, &area);
        // The border of one pixel on each side does not count, and max avoids a division by zero
        // for a tiny preview.
        const int innerWidth = std::max(1, static_cast<int>(area.right - area.left) - 2);
        const int innerHeight = std::max(1, static_cast<int>(area.bottom - area.top) - 2);
        CCameraConfiguration& c = m_configuration;
        // Converts mouse pixels to sensor pixels: 10 pixels across an inner width of 148 on a 1392
        // wide sensor shift the offset by 13920 / 148 = 94.
        c.offsetX += (x - m_anchorX) * m_driver->GetSensorWidth() / innerWidth;
        c.offsetY += (y - m_anchorY) * m_driver->GetSensorHeight() / innerHeight;
        c.offsetX = std::clamp(c.offsetX, m_driver->GetMinOffsetX(), m_driver->GetMaxOffsetX());
        c.offsetY = std::clamp(c.offsetY, m_driver->GetMinOffsetY(), m_driver->GetMaxOffsetY());
        m_driver->SetOffsetX(c.offsetX);
        m_driver->SetOffsetY(c.offsetY);
        RefreshBinding(kOffsetXEdit);
        RefreshBinding(kOffsetYEdit);
        PaintPreview();
        // The anchor follows the mouse, so each message adds just the distance since the last one.
        m_anchorX = x, m_anchorY = y;
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      if (m_anchorX || m_anchorY) {
        // Cleared before the capture is released, so the drag has ended by the time further mouse
        // messages arrive.
        m_anchorX = m_anchorY = 0;
        ::ReleaseCapture();
        return 0;
      }
      break;
    case WM_DESTROY:
      // Done while the window still exists; OnInitDialog restores this position the next time.
      SaveWindowPosition(nullptr);
      break;
    default: break;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
