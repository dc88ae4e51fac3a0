/*
 * Collects the pages of a printer document as bitmaps in memory. StartPreviewDoc puts a PreviewJob
 * where StartDocA would put the PDF job, so StartPage and EndPage run unchanged and EndPage hands
 * each raster page to AddPage. TakePreviewPages has to come before EndDoc or AbortDoc: both drop
 * the job, and its destructor deletes the pages not yet taken.
 */
#include "platform/win/gdi/PrintPreview.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/base/LastError.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PixelSurface.h"
#include "platform/win/gdi/PrintJob.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform {
namespace {

using gdi::PixelSurface;

// Keeps every page as a bitmap.
class PreviewJob final : public gdi::PrintJob {
 public:
  ~PreviewJob() override {
    for (HBITMAP page : pages_) DeleteObject(page);
  }
  bool AddPage(const PixelSurface& page) override {
    BITMAPINFO info{};
    // The negative height makes the section top-down, so picture row y starts at y * stride in the
    // copy below.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), page.Width(), -page.Height(), 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    const int stride = PixelSurface::StrideFor(page.Width(), 24);
    const int bytes = std::min(stride, page.Stride());
    for (int y = 0; y < page.Height(); ++y)
      std::copy(page.Row(y), page.Row(y) + bytes, static_cast<BYTE*>(bits) + static_cast<size_t>(y) * stride);
    pages_.push_back(bitmap);
    return true;
  }
  bool Finish() override { return true; }
  int Pages() const override { return static_cast<int>(pages_.size()); }
  std::vector<HBITMAP> Take() { return std::exchange(pages_, {}); }

 private:
  std::vector<HBITMAP> pages_;
};

}  // namespace

int StartPreviewDoc(HDC printer) {
  auto dc = gdi::FindDc(printer);
  if (!dc || dc->kind != gdi::DcKind::Printer || dc->job) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  dc->job = std::make_unique<PreviewJob>();
  return 1;
}

std::vector<HBITMAP> TakePreviewPages(HDC printer) {
  auto dc = gdi::FindDc(printer);
  if (!dc || !dc->job) return {};
  // A job begun by StartDocA is no PreviewJob: the cast gives null and the list stays empty.
  auto* preview = dynamic_cast<PreviewJob*>(dc->job.get());
  return preview ? preview->Take() : std::vector<HBITMAP>{};
}

}  // namespace yrel::platform
