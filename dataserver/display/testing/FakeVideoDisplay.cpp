/*
 * Simulates a video display in memory, with every display and surface sharing one FakeVideoState.
 * Callers draw into an off-screen DIB section, and a Blt on the primary surface copies those
 * pixels into the state's screen array. The scan line moves with reads and waits, not with time,
 * which keeps timing repeatable. The state's lock guards the counters, the log and the failure
 * switches, and it can't be taken twice by one thread. FakeVideoDisplayInstall routes the display
 * factory here for its lifetime.
 */
#include "dataserver/display/testing/FakeVideoDisplay.h"

#include <algorithm>
#include <cstring>

#include "platform/win/gdi/WinGdi.h"

namespace {

using Guard = std::lock_guard<std::mutex>;

// An off-screen surface: a DIB section of the DIB's format with a memory context.
class OffscreenSurface final : public IVideoSurface {
 public:
  OffscreenSurface(std::shared_ptr<FakeVideoState> state, DWORD width, DWORD height, int bytesPerPixel)
      : state_(std::move(state)), width_(width), height_(height), bytesPerPixel_(bytesPerPixel) {
    BITMAPINFO info{};
    // The negative height makes the DIB top-down, so row 0 is at bits_ and At can step downwards
    // by Pitch().
    info.bmiHeader = BITMAPINFOHEADER{40, static_cast<LONG>(width), -static_cast<LONG>(height), 1,
                                      static_cast<WORD>(bytesPerPixel * 8), BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Guard g(state_->lock);
    ++state_->offscreenAlive;
  }
  ~OffscreenSurface() override {
    // The bitmap must be out of the context before DeleteObject, which fails on a selected one.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
    Guard g(state_->lock);
    --state_->offscreenAlive;
  }
  DWORD GetWidth() const override { return width_; }
  DWORD GetHeight() const override { return height_; }
  HRESULT Lock(BYTE** bits, LONG* pitch) override {
    Guard g(state_->lock);
    if (state_->failLock) return E_FAIL;
    *bits = bits_;
    *pitch = Pitch();
    return S_OK;
  }
  HRESULT Unlock() override { return S_OK; }
  HRESULT GetDC(HDC* hdc) override {
    *hdc = dc_;
    return S_OK;
  }
  HRESULT ReleaseDC(HDC) override { return S_OK; }
  HRESULT Blt(const RECT&, IVideoSurface*, const RECT&, DWORD) override { return E_NOTIMPL; }
  HRESULT GetBltStatus() override { return S_OK; }

  // DIB rows are padded to a multiple of four bytes: 5 pixels of 3 bytes are 15, plus 3 is 18,
  // rounded down to 16.
  LONG Pitch() const { return static_cast<LONG>((width_ * bytesPerPixel_ + 3) & ~3u); }
  uint32_t At(LONG x, LONG y) const {
    // Bytes lie in the order blue, green, red, so 10 20 30 in hex reads as 0x302010. This needs at
    // least three bytes a pixel.
    const BYTE* p = bits_ + y * Pitch() + x * bytesPerPixel_;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
  }

 private:
  std::shared_ptr<FakeVideoState> state_;
  DWORD width_, height_;
  int bytesPerPixel_;
  BYTE* bits_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The screen: copies land in the state's pixels.
class PrimarySurface final : public IVideoSurface {
 public:
  explicit PrimarySurface(std::shared_ptr<FakeVideoState> state) : state_(std::move(state)) {
    Guard g(state_->lock);
    ++state_->primariesAlive;
  }
  ~PrimarySurface() override {
    Guard g(state_->lock);
    --state_->primariesAlive;
  }
  DWORD GetWidth() const override { return state_->screenWidth; }
  DWORD GetHeight() const override { return state_->screenHeight; }
  HRESULT Lock(BYTE**, LONG*) override { return E_NOTIMPL; }
  HRESULT Unlock() override { return E_NOTIMPL; }
  HRESULT GetDC(HDC*) override { return E_NOTIMPL; }
  HRESULT ReleaseDC(HDC) override { return E_NOTIMPL; }
  HRESULT Blt(const RECT& d, IVideoSurface* source, const RECT& s, DWORD) override {
    std::function<void()> hook;
    {
      Guard g(state_->lock);
      if (state_->failBlt) return E_FAIL;
      // The hook is copied under the lock but run after its release, so it may call ScreenAt or
      // Log, which take the same lock.
      hook = state_->onBlt;
    }
    if (hook) hook();
    // A null source or another kind of surface is refused here, after the hook has run but before
    // the log and the count change.
    auto* from = dynamic_cast<OffscreenSurface*>(source);
    if (!from) return E_INVALIDARG;
    Guard g(state_->lock);
    state_->log.push_back("blt@" + std::to_string(state_->line));
    ++state_->blits;
    // Nothing is stretched: the smaller of the two sizes is copied from the top left corners, so a
    // 6 wide source into a 4 wide target gives 4 columns.
    for (LONG y = 0; y < d.bottom - d.top && y < s.bottom - s.top; ++y)
      for (LONG x = 0; x < d.right - d.left && x < s.right - s.left; ++x) {
        const LONG sx = s.left + x, sy = s.top + y, dx = d.left + x, dy = d.top + y;
        // Pixels outside either surface are skipped one at a time, so a rectangle partly off the
        // screen still copies the rest and succeeds.
        if (sx < 0 || sy < 0 || sx >= static_cast<LONG>(from->GetWidth()) || sy >= static_cast<LONG>(from->GetHeight()))
          continue;
        if (dx < 0 || dy < 0 || dx >= static_cast<LONG>(state_->screenWidth) ||
            dy >= static_cast<LONG>(state_->screenHeight))
          continue;
        state_->screen[static_cast<std::size_t>(dy) * state_->screenWidth + dx] = from->At(sx, sy);
      }
    return S_OK;
  }
  HRESULT GetBltStatus() override {
    Guard g(state_->lock);
    // Counts down one per call: a value of 2 gives two busy answers, then S_OK.
    if (state_->stillDrawingReads > 0) {
      --state_->stillDrawingReads;
      return kVideoStillDrawing;
    }
    return S_OK;
  }

 private:
  std::shared_ptr<FakeVideoState> state_;
};

class FakeVideoDisplay final : public IVideoDisplay {
 public:
  explicit FakeVideoDisplay(std::shared_ptr<FakeVideoState> state) : state_(std::move(state)) {
    Guard g(state_->lock);
    ++state_->displays;
    // Pixels are allocated once and kept for later displays on the same state, so the screen size
    // must be set before the first display and left alone after.
    if (state_->screen.empty()) state_->screen.assign(static_cast<std::size_t>(state_->screenWidth) * state_->screenHeight, 0);
  }
  HRESULT SetCooperativeLevel(HWND, DWORD flags) override {
    Guard g(state_->lock);
    return state_->failCooperation || flags != kCooperativeNormal ? E_FAIL : S_OK;
  }
  HRESULT GetMonitorFrequency(DWORD* hertz) override {
    Guard g(state_->lock);
    if (state_->failFrequency) return E_FAIL;
    *hertz = state_->hertz;
    return S_OK;
  }
  HRESULT GetScanLine(DWORD* line) override {
    Guard g(state_->lock);
    if (state_->failScanLine) return E_FAIL;
    state_->line = (state_->line + state_->linesPerRead) % (state_->screenHeight + state_->blankLines);
    if (state_->line >= state_->screenHeight) return kVideoVerticalBlankInProgress;
    *line = state_->line;
    return S_OK;
  }
  HRESULT WaitForVerticalBlank(DWORD flags) override {
    Guard g(state_->lock);
    if (state_->failWait) return E_FAIL;
    if (flags == kWaitVerticalBlankBegin) {
      state_->line = state_->screenHeight;
      state_->log.push_back("wait-begin");
    } else {
      state_->line = 0;
      state_->log.push_back("wait-end");
    }
    return S_OK;
  }
  HRESULT CreateOffscreenSurface(DWORD width, DWORD height, int bytesPerPixel,
                                 std::unique_ptr<IVideoSurface>* out) override {
    {
      // The lock is held in its own block because the surface's constructor takes it again;
      // holding it across make_unique would deadlock. CreatePrimarySurface does the same.
      Guard g(state_->lock);
      if (state_->failOffscreen) return E_FAIL;
    }
    *out = std::make_unique<OffscreenSurface>(state_, width, height, bytesPerPixel);
    return S_OK;
  }
  HRESULT CreatePrimarySurface(HWND, std::unique_ptr<IVideoSurface>* out) override {
    {
      Guard g(state_->lock);
      if (state_->failPrimary) return E_FAIL;
    }
    *out = std::make_unique<PrimarySurface>(state_);
    return S_OK;
  }

 private:
  std::shared_ptr<FakeVideoState> state_;
};

}  // namespace

uint32_t FakeVideoState::ScreenAt(int x, int y) {
  Guard g(lock);
  // Reads 0 until a display has allocated the pixels. After that x and y must lie on the screen,
  // as they aren't checked.
  return screen.empty() ? 0 : screen[static_cast<std::size_t>(y) * screenWidth + x];
}

std::vector<std::string> FakeVideoState::Log() {
  // Returns a copy made under the lock, so the caller can go through it while other threads add
  // entries.
  Guard g(lock);
  return log;
}

std::unique_ptr<IVideoDisplay> MakeFakeVideoDisplay(std::shared_ptr<FakeVideoState> state) {
  return std::make_unique<FakeVideoDisplay>(std::move(state));
}

FakeVideoDisplayInstall::FakeVideoDisplayInstall() : state_(std::make_shared<FakeVideoState>()) {
  // The factory captures this shared pointer rather than the installer, so displays it made keep
  // the state alive after the installer is gone.
  std::shared_ptr<FakeVideoState> state = state_;
  previous_ = SetVideoDisplayFactory([state] { return MakeFakeVideoDisplay(state); });
}

FakeVideoDisplayInstall::~FakeVideoDisplayInstall() { SetVideoDisplayFactory(std::move(previous_)); }
