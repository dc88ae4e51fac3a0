#include "dataserver/camera/drivers/PcisdigGrabber.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "dataserver/camera/FrameGrabberJob.h"
#include "dataserver/camera/drivers/HamamatsuCamera.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/Clock.h"

namespace {
constexpr const char* kCameraName = "Hamamatsu C4742-95";
constexpr int kSensorWidth = 1280, kSensorHeight = 1024;
}  // namespace

CPcisdigGrabber::CPcisdigGrabber() : CFrameGrabberCommon(1, 1) {}

CPcisdigGrabber::~CPcisdigGrabber() { Close(); }

BOOL CPcisdigGrabber::BuildCameraTable() {
  return m_cameraNames.Cell(0, 0)->Assign(kCameraName) && m_cameraNames.Cell(1, 0)->Assign(kCameraName);
}

BOOL CPcisdigGrabber::GetName(CSafeString& out) { return out.Assign("Matrix Vision PCISDIG") ? TRUE : FALSE; }

int CPcisdigGrabber::GetExposureTimeCount() { return hamamatsu::kExposureCount; }
double CPcisdigGrabber::GetExposureTime(int index) { return hamamatsu::ExposureTime(index); }

bool CPcisdigGrabber::StopAsked(CFrameGrabberJob* job) { return job && job->IsStopRequested(); }

void CPcisdigGrabber::ReleaseTables() {
  for (Window& window : m_windows) window.table.Restore();
}

BOOL CPcisdigGrabber::Open(const char* camera) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (camera) {
    if (!SelectCamera(camera)) return FALSE;
    m_camera.Assign(camera);
  }
  ReleaseTables();
  m_output.Close();
  m_library.Port().ClosePort();
  m_library.Unload();
  if (!m_output.Open() || !m_library.Port().OpenPort(2) || !m_library.Load()) return FALSE;
  if (!CameraSetUp()) return FALSE;
  return EnsureCameraTable();
}

void CPcisdigGrabber::Close() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  ReleaseTables();
  for (Window& window : m_windows) window.address = nullptr;
  m_output.Close();
  m_library.Port().ClosePort();
  m_library.Unload();
}

BOOL CPcisdigGrabber::CameraSetUp() {
  if (m_camera.IsEmpty()) return TRUE;
  if (m_camera.Compare(kCameraName) != 0) return FALSE;
  SdigDevice* device = m_library.Device();
  if (!device) return FALSE;
  m_sensorWidth = kSensorWidth, m_sensorHeight = kSensorHeight;
  m_library.bytesPerSample = 2;
  m_modeSent = -1;
  m_library.twoFrames = device->reserveMemory(device, 0x500000) ? TRUE : FALSE;
  if (!m_library.twoFrames && !device->reserveMemory(device, kSensorHeight * 2 * kSensorWidth)) return FALSE;
  CCameraSerialPort& port = m_library.Port();
  if (!port.Command("INI\r") || !port.Command("AMD N\r") || !port.Command("SHA F\r") || !SendBinning() ||
      !SendExposure() || !port.Command("SFD F\r"))
    return FALSE;
  std::vector<uint16_t> table(65536);
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint16_t>(i >> 4);
  if (device->loadTable(device, 15, 0, 32768, table.data()) != 0 ||
      device->loadTable(device, 15, 32768, 32768, table.data() + 32768) != 0)
    return FALSE;
  FitWindowToSensor();
  return TRUE;
}

BOOL CPcisdigGrabber::SendBinning() {
  SdigDevice* device = m_library.Device();
  if (!device) return FALSE;
  const hamamatsu::BinningMode mode = hamamatsu::ModeOf(m_binningX, m_binningY);
  if (mode.mode != m_modeSent && !m_library.Port().Command(hamamatsu::ModeCommand(mode.mode))) return FALSE;
  const int d = kSensorWidth / mode.mode, lines = kSensorHeight / mode.mode;
  char pitch[40];
  std::snprintf(pitch, sizeof pitch, "SetInputPitch %ldL", static_cast<long>(d));
  m_library.Interpret()(device, pitch);
  device->setup162(device, 273);
  device->setup170(device, 18);
  SdigParameters block{};
  device->readParameters(device, &block);
  block.flags |= 0x03;
  block.linesPerPixel = static_cast<uint16_t>(1024 / d + 2);
  block.verticalBin = static_cast<uint16_t>(mode.residualY);
  block.mode14 = 1;
  block.value32 = 0;
  block.lineLength = static_cast<uint16_t>(d);
  block.lines = static_cast<uint16_t>(lines);
  block.value88 = 0;
  device->writeParameters(device, &block);
  device->setup470(device, 0, 0, 4095, 1, 32, 0);
  device->setup470(device, 0, 0, (d - 1) * mode.residualX, mode.residualX, 32, 1);
  device->setup470(device, 1, 0, 4095, 1, 32, 0);
  device->setup470(device, 1, 0, lines - 1, 1, 32, 1);
  device->setup470(device, 1, 0, 4095, 1, 128, 0);
  device->setup470(device, 0, 0, 4095, 1, 2, 0);
  device->setup470(device, 0, 0, 4095, 1, 1, 0);
  device->setup470(device, 0, 0, 4095, 1, 8, 0);
  device->setup466(device);
  device->setup182(device, 1);
  m_modeSent = mode.mode;
  return TRUE;
}

BOOL CPcisdigGrabber::SendExposure() {
  const hamamatsu::BinningMode mode = hamamatsu::ModeOf(m_binningX, m_binningY);
  for (const std::string& command : hamamatsu::ExposureCommands(m_exposure, mode.mode, m_stack.GetMode() != 0))
    if (!m_library.Port().Command(command.c_str())) return FALSE;
  return TRUE;
}

void CPcisdigGrabber::SetExposureTime(double seconds) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_exposure = seconds;
  if (m_library.Device()) SendExposure();
}

void CPcisdigGrabber::SetSimMode(int mode) {
  m_simMode = mode;
  const int current = m_stack.GetMode();
  // Between sectioned and intensity images the stack switches at once.
  if ((current == 1 && mode == 2) || (current == 2 && mode == 1)) m_stack.SetMode(mode);
}

BOOL CPcisdigGrabber::PrepareGrab(CImageDataStore*, BOOL) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  SdigDevice* device = m_library.Device();
  if (!device || !device->frameMemory) return FALSE;
  m_stack.SetMode(m_simMode);
  if (!SendBinning() || !SendExposure()) return FALSE;
  ReleaseTables();
  const int width = m_sensorWidth / m_binningX, height = m_sensorHeight / m_binningY;
  for (int k = 0; k < 2; ++k) {
    Window& window = m_windows[k];
    window.width = width, window.height = height, window.pitch = width;
    window.address = k == 0 ? device->frameMemory
                            : m_library.twoFrames ? device->frameMemory + static_cast<size_t>(height) * width * 2
                                                  : nullptr;
  }
  if (m_stack.GetMode() != 0) {
    if (!m_stack.Allocate(width, height, 3, 12)) return FALSE;
    m_output.SetPosition(m_simOffset + (m_stack.GetCount() - 2) * m_simStep);
    Sleep(10);
  }
  m_frames = 0;
  return TRUE;
}

BOOL CPcisdigGrabber::IsAcquiring() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  SdigDevice* device = m_library.Device();
  return device && device->isBusy(device, 11, 0, 0) != 0;
}

int CPcisdigGrabber::FrameEndPolls(double exposureSeconds) {
  return 1 + static_cast<int>((1200 * exposureSeconds + 200) * 0.2);
}

BOOL CPcisdigGrabber::WaitForFrameEnd(CFrameGrabberJob* job) {
  if (!IsAcquiring()) return TRUE;
  const int polls = FrameEndPolls(m_exposure);
  for (int poll = 0; poll < polls; ++poll) {
    if (StopAsked(job)) return FALSE;
    Sleep(5);
    if (!IsAcquiring()) return TRUE;
  }
  AbortGrab();
  return FALSE;
}

BOOL CPcisdigGrabber::StartInto(Window& window, int argument) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  SdigDevice* device = m_library.Device();
  if (!device || !window.address) return FALSE;
  SdigParameters block{};
  device->readParameters(device, &block);
  block.windowOffset = static_cast<uint32_t>(window.address - device->frameMemory);
  device->writeParameters(device, &block);
  return device->startAcquisition(device, argument) == 0;
}

GrabFrame CPcisdigGrabber::FrameOf(const Window& window) const {
  return GrabFrame{window.address, window.width, window.height, static_cast<size_t>(window.pitch) * 2, 2};
}

BOOL CPcisdigGrabber::SimPhases(CFrameGrabberJob* job, Window& window, BOOL single) {
  for (;;) {
    const int k = m_stack.GetNextPhase();
    if (!StartInto(window, 0)) return FALSE;
    Sleep(2);
    while (m_output.IsBusy()) {
      if (StopAsked(job)) return FALSE;
      Sleep(10);
    }
    const int position = m_simOffset + (k - 1) * m_simStep + (k == 2 ? m_simLinearity.load() : 0);
    if (!m_output.MoveTo(position, static_cast<DWORD>(m_exposure * 1000), 10)) return FALSE;
    if (single && !WaitForFrameEnd(job)) return FALSE;
    if (k >= m_stack.GetCount() - 1) break;
    if (!single && !WaitForFrameEnd(job)) return FALSE;
    // An intermediate phase goes into the stack.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_stack.Process(nullptr, FrameOf(window))) return FALSE;
  }
  ++m_frames;
  return TRUE;
}

BOOL CPcisdigGrabber::StartSingleGrab(CFrameGrabberJob* job) {
  m_toggle = FALSE;
  m_lastWindow = 0;
  Window& window = m_windows[0];
  if (!window.address) return FALSE;
  if (m_stack.GetMode() != 0) return SimPhases(job, window, TRUE);
  if (!StartInto(window, 1000)) return FALSE;
  ++m_frames;
  return TRUE;
}

BOOL CPcisdigGrabber::StartNextGrab(CFrameGrabberJob* job) {
  m_lastWindow = 0;
  if (m_library.twoFrames) {
    m_lastWindow = m_toggle ? 1 : 0;
    m_toggle = !m_toggle;
  }
  Window* window = &m_windows[m_lastWindow];
  if (!window->address) return FALSE;
  if (m_stack.GetMode() != 0) return SimPhases(job, *window, FALSE);
  if (!StartInto(*window, 0)) return FALSE;
  ++m_frames;
  return TRUE;
}

BOOL CPcisdigGrabber::CopyFrame(CImageDataStore* store, BOOL continuous) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // Phases are read from the window they were taken into; a live frame from
  // the window completed before the last start (B while the toggle is set).
  if (m_stack.GetMode() != 0) return m_stack.Process(store, FrameOf(m_windows[m_lastWindow]));
  Window& current = m_windows[m_library.twoFrames && m_toggle && m_windows[1].address ? 1 : 0];
  if (!store) return FALSE;
  const CImageGeometry* geometry = nullptr;
  ImageWord* root = store->LockData(&geometry);
  if (!root) return FALSE;
  ReleaseTables();
  const int x0 = WindowLeft() / m_binningX, y0 = WindowTop() / m_binningY;
  const int width = m_frameWidth / m_binningX, height = m_frameHeight / m_binningY;
  BOOL ok = FALSE;
  if (current.address && x0 >= 0 && y0 >= 0 && x0 + width <= current.width && y0 + height <= current.height) {
    GrabFrame area{current.address + (static_cast<size_t>(y0) * current.pitch + x0) * 2, width, height,
                   static_cast<size_t>(current.pitch) * 2, 2};
    const int channel = store->GetCameraChannel(CImageDataStore::kCameraGrey);
    ok = continuous && current.table.Install(store, root, *geometry, channel, area);
    if (!ok) ok = CopyGrabFrame(root, *geometry, channel, area);
  }
  store->UnlockData();
  return ok;
}

void CPcisdigGrabber::AbortGrab() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (SdigDevice* device = m_library.Device()) device->stopAcquisition(device, 0, 0);
}

BOOL CPcisdigGrabber::EndGrab(CFrameGrabberJob* job, CImageDataStore* store, BOOL continuous) {
  AbortGrab();
  m_output.Reset();
  WaitForFrameEnd(job);
  if (continuous && m_stack.GetMode() == 0) return CopyFrame(store, FALSE);
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  ReleaseTables();
  return TRUE;
}
