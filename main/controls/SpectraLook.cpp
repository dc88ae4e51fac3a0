// The SpectraControl kind: a strip of the spectrum over its command's range
// (nm; 400 to 750 without one), with the ends' wavelengths written under it
// and above it the bands of the command's list, each entry a band named
// "from-to" in nm ("500-550", a name may follow), in its list colour, else
// in the colour of its middle; the chosen entry is framed twice. A press on
// a band chooses it (ExecuteListSelection).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "main/controls/ControlLook.h"
#include "platform/com/Bstr.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"
#include "stand/elements/WavelengthColor.h"

namespace {

// Pixel heights, stacked up from the bottom edge: in a client area 100 high the numbers take 86 to
// 100, the strip 66 to 86 and the bands 4 to 62.
constexpr int kScaleHeight = 14;
constexpr int kStripHeight = 20;

// A name that gives no range leaves from and to both 0, so the band has no width: it is neither
// drawn nor hit, but still holds its place in the list.
struct Band {
  double from = 0, to = 0;
  COLORREF color = 0;
  std::string name;
};

class CSpectraLook : public CCompoundLook {
 public:
  // Reads everything anew from the command; painting and presses then work from these copies. The
  // defaults are set first, so they stand when nothing is bound or the range is refused.
  void Show() override {
    bands_.clear();
    low_ = 400, high_ = 750;
    chosen_ = -1;
    if (Bound()) {
      double low = 0, high = 0;
      // An empty or reversed range is not taken, because X divides by high_ - low_.
      if (SUCCEEDED(distributor_->GetMinimum(handle_, &low)) && SUCCEEDED(distributor_->GetMaximum(handle_, &high)) &&
          high > low)
        low_ = low, high_ = high;
      LONG size = 0;
      distributor_->GetListSize(handle_, &size);
      // -1 matches no index, so no band gets the second frame.
      if (FAILED(distributor_->GetLongValue(handle_, &chosen_))) chosen_ = -1;
      for (LONG i = 0; i < size; ++i) bands_.push_back(BandOf(i));
    }
    if (Window()) InvalidateRect(Window(), nullptr, TRUE);
  }

 protected:
  void MakeChildren(const std::string&) override {}
  // Nothing is placed here: positions are worked out from the client size at each paint.
  void Layout(int, int) override { InvalidateRect(Window(), nullptr, TRUE); }
  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const int width = client.right, stripTop = std::max(0, client.bottom - kScaleHeight - kStripHeight);
    for (int x = 0; x < width; ++x) {
      RECT column{x, stripTop, x + 1, stripTop + kStripHeight};
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(stativo::WavelengthColor(std::lround(At(x, width)))));
      FillRect(dc, &column, brush);
      // One brush is made per pixel column, so each must be freed here or every repaint would use
      // up GDI handles.
      DeleteObject(brush);
    }
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT scale{0, stripTop + kStripHeight, width, client.bottom};
    DrawTextA(dc, Number(low_).c_str(), -1, &scale, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    DrawTextA(dc, Number(high_).c_str(), -1, &scale, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOPREFIX);
    for (size_t i = 0; i < bands_.size(); ++i) {
      RECT band = BandRect(bands_[i], client);
      if (band.right <= band.left) continue;
      HBRUSH brush = CreateSolidBrush(bands_[i].color);
      FillRect(dc, &band, brush);
      DeleteObject(brush);
      HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
      FrameRect(dc, &band, frame);
      if (static_cast<LONG>(i) == chosen_) {
        // One pixel further in, so that the two frames make a line two pixels thick.
        RECT inner = band;
        InflateRect(&inner, -1, -1);
        FrameRect(dc, &inner, frame);
      }
    }
    SelectObject(dc, oldFont);
  }
  // Uses the same rectangles as Paint. chosen_ is left alone here; the new choice is framed once
  // Show reads it back.
  void OnPress(int x, int y) override {
    if (!Bound()) return;
    RECT client{};
    GetClientRect(Window(), &client);
    for (size_t i = 0; i < bands_.size(); ++i) {
      const RECT band = BandRect(bands_[i], client);
      if (x >= band.left && x < band.right && y >= band.top && y < band.bottom) {
        distributor_->ExecuteListSelection(handle_, static_cast<LONG>(i));
        return;
      }
    }
  }

 private:
  // The wavelength at the middle of a pixel column: over 400 to 750 and 350 pixels, column 0 gives
  // 400.5.
  double At(int x, int width) const { return low_ + (high_ - low_) * (x + 0.5) / std::max(1, width); }
  // The way back from nm to pixels: with the same numbers "500-550" runs from 100 to 150. The
  // result may lie outside the window; BandRect clamps it.
  int X(double nm, int width) const { return static_cast<int>(std::lround((nm - low_) / (high_ - low_) * width)); }
  RECT BandRect(const Band& band, const RECT& client) const {
    const int stripTop = std::max(0, static_cast<int>(client.bottom) - kScaleHeight - kStripHeight);
    // In a low window the bottom stops at 4, which leaves the band empty rather than upside down.
    return RECT{std::clamp(X(band.from, client.right), 0, static_cast<int>(client.right)), 4,
                std::clamp(X(band.to, client.right), 0, static_cast<int>(client.right)), std::max(4, stripTop - 4)};
  }
  static std::string Number(double nm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", nm);
    return text;
  }
  Band BandOf(LONG index) const {
    Band band;
    BSTR text = nullptr;
    if (SUCCEEDED(distributor_->GetListString(handle_, index, &text))) band.name = yrel::com::BstrToUtf8(text);
    SysFreeString(text);
    double from = 0, to = 0;
    // Text after the second number is ignored; "550-500" is refused and leaves both ends 0.
    if (std::sscanf(band.name.c_str(), " %lf - %lf", &from, &to) == 2 && to > from) band.from = from, band.to = to;
    // A band without a colour of its own (black is none) has its middle's.
    OLE_COLOR color = 0;
    if (FAILED(distributor_->GetListColor(handle_, index, &color))) color = 0;
    // For "500-550" the middle is 525.
    band.color = color ? static_cast<COLORREF>(color)
                       : static_cast<COLORREF>(stativo::WavelengthColor(std::lround((band.from + band.to) / 2)));
    return band;
  }
  double low_ = 400, high_ = 750;
  LONG chosen_ = -1;
  // In the order of the command's list, so an index here is also the one compared with chosen_ and
  // sent to ExecuteListSelection.
  std::vector<Band> bands_;
};

}  // namespace

std::unique_ptr<CControlLook> MakeSpectraLook() { return std::make_unique<CSpectraLook>(); }
