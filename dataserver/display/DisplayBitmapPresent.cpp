// The display bitmap's frames in a video surface and their copy to the
// window in step with the monitor's beam (all times in scan lines).
#include <algorithm>
#include <cstring>

#include "dataserver/display/DisplayBitmap.h"
#include "platform/base/Clock.h"
#include "platform/base/SectionLock.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

// Bounds the busy waits by the number of reads and not by time, so their length depends on how
// fast the device answers.
constexpr long kSpinLimit = 50'000'000;  // scan-line reads; a beam that never moves ends the wait

// A result of 0 means there is no usable counter. BeginDirectFrame then refuses the frame and
// SynchronisedCopy gives up before it would divide by it.
LONGLONG PerformanceFrequency() {
  LARGE_INTEGER frequency{};
  return QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 0;
}

LONGLONG PerformanceCount() {
  LARGE_INTEGER count{};
  return QueryPerformanceCounter(&count) ? count.QuadPart : 0;
}

}  // namespace

// Both tests are needed: the owner id is set before the surface is locked, so the id alone would
// let GetBits hand out a null pointer while the frame is still being opened.
bool CDisplayBitmap::OwnsFrame() const { return m_frameOpen && m_frameOwner == GetCurrentThreadId(); }

int CDisplayBitmap::IsDirectFrameOpen() const { return OwnsFrame() ? 1 : 0; }

BYTE* CDisplayBitmap::GetBits() const { return OwnsFrame() ? m_surfaceBits : m_bits; }

int CDisplayBitmap::GetStride() const { return OwnsFrame() ? static_cast<int>(m_surfacePitch) : m_stride; }

int CDisplayBitmap::BeginDirectFrame(HWND window, HDC hdc) {
  HDC screen = hdc ? nullptr : GetDC(nullptr);
  const int deviceBits = GetDeviceCaps(hdc ? hdc : screen, BITSPIXEL);
  if (screen) ReleaseDC(nullptr, screen);
  if ((deviceBits != 32 && deviceBits != 24) || !m_bitmap) return 0;
  {
    yrel::platform::SectionLock frame(m_frameLock);
    if (m_frameOwner) return 0;
    // Claimed before the first step that can fail, because EndDirectFrame cleans up only for the
    // owner thread.
    m_frameOwner = GetCurrentThreadId();
    bool opened = false;
    DWORD hertz = 0, line = 0;
    if (!m_video) {
      m_video = CreateVideoDisplay();
      if (m_video && FAILED(m_video->SetCooperativeLevel(window, kCooperativeNormal))) m_video.reset();
    }
    // The refresh rate, the scan line and the counter are probed here because the copy needs them
    // later; failing now lets the painter render straight into the DIB. Locking comes last, since
    // it yields the pointer and pitch to render with.
    if (m_video && SUCCEEDED(m_video->GetMonitorFrequency(&hertz)) && hertz && ReadScanLine(&line) &&
        PerformanceFrequency() > 0 &&
        SUCCEEDED(m_video->CreateOffscreenSurface(m_dibWidth, m_dibHeight, m_bytesPerPixel, &m_surface)) &&
        m_surface && SUCCEEDED(m_surface->Lock(&m_surfaceBits, &m_surfacePitch)) && m_surfaceBits) {
      m_frameOpen = opened = true;
    }
    if (opened) return 1;
  }
  // Drops a surface that was created but not locked and sets the owner back to 0. Without this,
  // later calls would find a frame already open.
  EndDirectFrame();
  return 0;
}

// The caller holds the frame lock. The surface itself stays in m_surface, so that Present can
// still hand it over or read it after the unlock.
void CDisplayBitmap::CloseFrameLocked() {
  if (m_frameOpen && m_surface) m_surface->Unlock();
  m_frameOpen = false;
  m_surfaceBits = nullptr;
  m_surfacePitch = 0;
}

void CDisplayBitmap::EndDirectFrame() {
  yrel::platform::SectionLock frame(m_frameLock);
  // Does nothing on other threads, nor after Present has handed the surface over, as the owner is
  // 0 by then.
  if (m_frameOwner != GetCurrentThreadId()) return;
  CloseFrameLocked();
  m_surface.reset();
  m_frameOwner = 0;
}

HDC CDisplayBitmap::GetSurfaceDC() {
  HDC hdc = nullptr;
  if (!OwnsFrame() || FAILED(m_surface->GetDC(&hdc))) return nullptr;
  return hdc;
}

void CDisplayBitmap::ReleaseSurfaceDC(HDC hdc) {
  if (hdc && OwnsFrame()) m_surface->ReleaseDC(hdc);
}

// The surface must be unlocked before the call, because it is locked again here. If that gives no
// memory, the pixels go through a device context and the DIB's memory context instead.
bool CDisplayBitmap::TakeIntoDib(IVideoSurface& surface) {
  if (!m_bits) return false;
  BYTE* bits = nullptr;
  LONG pitch = 0;
  if (SUCCEEDED(surface.Lock(&bits, &pitch)) && bits) {
    // The shorter row and the smaller height bound the copy, so neither buffer is overrun. With a
    // pitch of 2048 and a stride of 1920, 1920 bytes are copied per row, while each side advances
    // by its own row length.
    const std::size_t row = static_cast<std::size_t>(std::min<LONG>(pitch, m_stride));
    const UINT rows = std::min<UINT>(m_dibHeight, surface.GetHeight());
    for (UINT y = 0; y < rows; ++y)
      std::memcpy(m_bits + static_cast<std::size_t>(y) * m_stride, bits + static_cast<std::size_t>(y) * pitch, row);
    surface.Unlock();
    return true;
  }
  HDC hdc = nullptr;
  if (FAILED(surface.GetDC(&hdc)) || !hdc) return false;
  BOOL copied = BitBlt(m_memoryDc, 0, 0, static_cast<int>(m_dibWidth), static_cast<int>(m_dibHeight), hdc, 0, 0,
                       SRCCOPY);
  surface.ReleaseDC(hdc);
  return copied != FALSE;
}

BOOL CDisplayBitmap::Present(HDC hdc, HWND window, const RECT& destination, POINT sourceOrigin) {
  if (window && (destination.right <= destination.left || destination.bottom <= destination.top)) return TRUE;
  if (window && OwnsFrame()) {
    {
      yrel::platform::SectionLock frame(m_frameLock);
      CloseFrameLocked();
      // Taken inside the frame lock. Code that needs both locks must keep this order, or two
      // threads could block each other.
      yrel::platform::SectionLock present(m_presentLock);
      m_destination = destination;
      // Given the destination's size, so the copy does not scale: origin (10, 20) with a 100 x 50
      // destination gives 10, 20, 110, 70.
      m_source = RECT{sourceOrigin.x, sourceOrigin.y, sourceOrigin.x + (destination.right - destination.left),
                      sourceOrigin.y + (destination.bottom - destination.top)};
      m_window = window;
      m_pending = std::move(m_surface);
      // Frees the frame for the next BeginDirectFrame even while the timer thread is still copying
      // this one.
      m_frameOwner = 0;
    }
    // Success can also mean that the timer is merely armed; m_pending then stays in place until
    // FirstStage has copied it.
    if (SynchronisedCopy()) return TRUE;
    // The new frame is in the surface, not in the DIB: take it over first, so
    // that the plain copy never shows the previous picture.
    std::unique_ptr<IVideoSurface> frame;
    {
      yrel::platform::SectionLock present(m_presentLock);
      frame = std::move(m_pending);
    }
    if (frame && !TakeIntoDib(*frame)) return FALSE;
  } else if (OwnsFrame()) {
    // A frame with no window to go to: shown from the DIB as well.
    bool taken;
    {
      yrel::platform::SectionLock frame(m_frameLock);
      CloseFrameLocked();
      taken = TakeIntoDib(*m_surface);
    }
    EndDirectFrame();
    if (!taken) return FALSE;
  }
  if (!m_memoryDc || !hdc) return FALSE;
  return BitBlt(hdc, destination.left, destination.top, destination.right - destination.left,
                destination.bottom - destination.top, m_memoryDc, sourceOrigin.x, sourceOrigin.y, SRCCOPY);
}

bool CDisplayBitmap::ReadScanLine(DWORD* line) {
  HRESULT hr = m_video->GetScanLine(line);
  if (hr == kVideoVerticalBlankInProgress) {
    *line = 0;
    return true;
  }
  return SUCCEEDED(hr);
}

// A window partly above the screen has a negative edge, which would turn into a huge unsigned line
// number; -30 becomes 0.
DWORD CDisplayBitmap::TargetEdge() const {
  return static_cast<DWORD>(std::max<LONG>(0, m_fastCopy ? m_destination.bottom : m_destination.top));
}

UINT CDisplayBitmap::ClampDelay(double ms) const {
  // The upper limit is raised to the lower one if need be, because std::clamp requires ordered
  // limits. Fractions are cut off first: 4.32 ms becomes 4.
  double lowest = m_timers.GetMinimumPeriod(), highest = std::max<double>(lowest, m_timers.GetMaximumPeriod());
  return static_cast<UINT>(std::clamp(static_cast<double>(static_cast<long long>(ms)), lowest, highest));
}

// Used where SynchronisedCopy fails. It leaves m_pending alone, because Present still has to take
// that frame into the DIB.
void CDisplayBitmap::ReleaseCopy() {
  yrel::platform::SectionLock present(m_presentLock);
  m_primary.reset();
}

int CDisplayBitmap::SynchronisedCopy() {
  // An earlier timer-driven copy may still hold the screen.
  for (int step = 0;; ++step) {
    {
      yrel::platform::SectionLock present(m_presentLock);
      if (!m_primary) break;
    }
    if (step == 4) return 0;
    Sleep(10);
  }
  DWORD hertz = 0;
  const LONGLONG counterFrequency = PerformanceFrequency();
  if (!m_video || !m_window || !m_pending || !counterFrequency || FAILED(m_video->GetMonitorFrequency(&hertz)) ||
      !hertz)
    return 0;
  {
    yrel::platform::SectionLock present(m_presentLock);
    if (FAILED(m_video->CreatePrimarySurface(m_window, &m_primary)) || !m_primary) {
      m_primary.reset();
      return 0;
    }
    m_screenHeight = m_primary->GetHeight();
    POINT origin{0, 0};
    if (!ClientToScreen(m_window, &origin) || !m_screenHeight) {
      m_primary.reset();
      return 0;
    }
    // Turns client into screen coordinates, in which the beam and the primary surface are
    // measured. With the client area at (200, 100), a destination of 0, 0, 640, 480 becomes 200,
    // 100, 840, 580.
    OffsetRect(&m_destination, origin.x, origin.y);
  }
  // Preferred because the painter's thread can go on at once; the busy wait below serves when no
  // timer can be set.
  if (StartTimedCopy()) return 1;

  // Also returns when a reading fails or the limit is reached; the copy then goes ahead without
  // being in step.
  auto spinUntil = [&](auto reached) {
    DWORD line = 0;
    for (long n = 0; n < kSpinLimit; ++n)
      if (!ReadScanLine(&line) || reached(line)) return;
  };
  const LONG top = m_destination.top, bottom = m_destination.bottom;
  const LONG height = static_cast<LONG>(m_screenHeight);
  DWORD current = 0;
  if (!ReadScanLine(&current)) return ReleaseCopy(), 0;
  const LONG line = static_cast<LONG>(current);
  if (m_fastCopy) {
    // Too few lines are left below the destination to catch the beam there, so the blank is
    // awaited instead: with 1080 lines and a bottom of 1070, 1090 exceeds 1080.
    if (bottom + static_cast<LONG>(kBeamMargin) > height) {
      if (FAILED(m_video->WaitForVerticalBlank(kWaitVerticalBlankBegin))) return ReleaseCopy(), 0;
    } else {
      if (line > bottom + static_cast<LONG>(kBeamMargin) &&
          FAILED(m_video->WaitForVerticalBlank(kWaitVerticalBlankEnd)))
        return ReleaseCopy(), 0;
      spinUntil([&](DWORD l) { return static_cast<LONG>(l) < height && static_cast<LONG>(l) > bottom; });
    }
  } else {
    // A slower copy starts just after the beam has passed the top edge, so that it follows behind.
    // If the beam is already past, the next refresh is awaited.
    if (line > top && FAILED(m_video->WaitForVerticalBlank(kWaitVerticalBlankEnd))) return ReleaseCopy(), 0;
    if (top + static_cast<LONG>(kBeamMargin) < height)
      spinUntil([&](DWORD l) { return static_cast<LONG>(l) < height && static_cast<LONG>(l) > top; });
  }
  const LONGLONG before = PerformanceCount();
  if (FAILED(m_primary->Blt(m_destination, m_pending.get(), m_source, kBltWait))) return ReleaseCopy(), 0;
  // The copy may go on after Blt returns. Waiting for its end makes the measured time cover all of
  // it.
  for (long n = 0; n < kSpinLimit && m_primary->GetBltStatus() == kVideoStillDrawing; ++n) {
  }
  const double copySeconds = static_cast<double>(PerformanceCount() - before) / static_cast<double>(counterFrequency);
  // Fast copy when the beam needs longer to cross the destination than 0.8 of the copy took.
  m_fastCopy = static_cast<double>(bottom - top) / hertz > copySeconds * 0.8 * height ? 1 : 0;
  yrel::platform::SectionLock present(m_presentLock);
  m_pending.reset();
  m_primary.reset();
  return 1;
}

int CDisplayBitmap::StartTimedCopy() {
  if (!m_timers.Load()) return 0;
  if (const UINT first = m_firstTimer.exchange(0)) m_timers.KillEvent(first);
  if (const UINT second = m_secondTimer.exchange(0)) m_timers.KillEvent(second);
  DWORD line = 0, hertz = 0;
  if (!ReadScanLine(&line) || FAILED(m_video->GetMonitorFrequency(&hertz)) || !hertz) return 0;
  LONG distance = static_cast<LONG>(TargetEdge()) - static_cast<LONG>(line);
  if (distance < 0) distance += static_cast<LONG>(m_screenHeight);
  const UINT delay = ClampDelay(distance * 1000.0 / m_screenHeight / hertz);
  // Held until the id is stored: FirstStage needs the same lock, so it cannot clear m_firstTimer
  // before the id is written and leave a stale one behind.
  yrel::platform::SectionLock present(m_presentLock);
  m_firstTimer = m_timers.SetEvent(delay, m_timers.GetMinimumPeriod(), FirstStage, reinterpret_cast<DWORD_PTR>(this),
                                   TIME_ONESHOT);
  return m_firstTimer != 0;
}

void CALLBACK CDisplayBitmap::FirstStage(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* self = reinterpret_cast<CDisplayBitmap*>(user);
  yrel::platform::SectionLock present(self->m_presentLock);
  self->m_firstTimer = 0;
  // Either surface may be gone by the time the timer fires, for instance when Present has taken
  // the pending frame back.
  if (self->m_primary && self->m_pending) {
    const DWORD edge = self->TargetEdge();
    DWORD line = 0;
    // The delay was cut to whole milliseconds and may end early, so the last lines are waited out
    // here.
    if (edge + kBeamMargin < self->m_screenHeight) {
      for (long n = 0; n < kSpinLimit; ++n)
        if (!self->ReadScanLine(&line) || line > edge) break;
    } else {
      // With the edge near the screen's end, the start of the next refresh is awaited; the blank
      // reads as 0 and ends the wait too.
      for (long n = 0; n < kSpinLimit; ++n)
        if (!self->ReadScanLine(&line) || line < 100) break;
    }
    DWORD hertz = 0;
    if (SUCCEEDED(self->m_video->GetMonitorFrequency(&hertz)) && hertz) {
      // This is 1.2 times the beam's way across the destination: 540 of 1080 lines at 60 Hz give
      // 10 ms, where the beam needs 8.33.
      const double ms = (self->m_destination.bottom - self->m_destination.top) * 1200.0 / hertz / self->m_screenHeight;
      self->m_secondTimer = self->m_timers.SetEvent(self->ClampDelay(ms), self->m_timers.GetMinimumPeriod(),
                                                    SecondStage, user, TIME_ONESHOT);
    }
    self->m_primary->Blt(self->m_destination, self->m_pending.get(), self->m_source, 0);
  }
  // Without a second stage nobody else would give the screen back.
  if (!self->m_secondTimer) self->m_primary.reset();
  self->m_pending.reset();
}

void CALLBACK CDisplayBitmap::SecondStage(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* self = reinterpret_cast<CDisplayBitmap*>(user);
  yrel::platform::SectionLock present(self->m_presentLock);
  self->m_secondTimer = 0;
  if (!self->m_primary) return;
  // A copy finished by now kept up with the beam, so later frames may wait for the bottom edge.
  // This stage does not clear the flag; the measurement in SynchronisedCopy can.
  if (self->m_primary->GetBltStatus() != kVideoStillDrawing) self->m_fastCopy = 1;
  // Lets a SynchronisedCopy that is waiting for the screen go on.
  self->m_primary.reset();
}
