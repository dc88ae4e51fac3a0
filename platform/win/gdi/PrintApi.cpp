// Printing: documents and pages of a printer device context.
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PrintJob.h"
#include "platform/win/gdi/WinGdi.h"

#include <algorithm>

using namespace yrel::platform::gdi;

namespace {

constexpr int kSpoolError = -1;

std::shared_ptr<DeviceContext> FindPrinter(HDC hdc) {
  auto dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Printer) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return dc;
}

}  // namespace

int StartDocA(HDC hdc, const DOCINFOA* info) {
  auto dc = FindPrinter(hdc);
  if (!dc || !info || dc->job) return kSpoolError;
  // There is no spooler: a document needs the PDF file it goes to.
  if (!info->lpszOutput || !*info->lpszOutput) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return kSpoolError;
  }
  std::string path;
  if (!yrel::platform::ToPosixPath(info->lpszOutput, path)) return kSpoolError;
  dc->job = PrintJob::Start(path, info->lpszDocName ? info->lpszDocName : "", dc->physicalPage.cx, dc->physicalPage.cy,
                            dc->logPixels);
  if (!dc->job) {
    SetLastError(ERROR_ACCESS_DENIED);
    return kSpoolError;
  }
  return 1;
}

int StartPage(HDC hdc) {
  auto dc = FindPrinter(hdc);
  if (!dc || !dc->job || dc->surface) return kSpoolError;
  int width = dc->physicalPage.cx - 2 * dc->physicalOffset.x, height = dc->physicalPage.cy - 2 * dc->physicalOffset.y;
  dc->surface = std::make_shared<PixelSurface>(width, height, 24, true);
  std::fill(dc->surface->Bits(), dc->surface->Bits() + dc->surface->ByteSize(), BYTE(0xFF));
  return 1;
}

int EndPage(HDC hdc) {
  auto dc = FindPrinter(hdc);
  if (!dc || !dc->job || !dc->surface) return kSpoolError;
  bool ok = dc->job->AddPage(*dc->surface);
  dc->surface.reset();
  return ok ? 1 : kSpoolError;
}

int EndDoc(HDC hdc) {
  auto dc = FindPrinter(hdc);
  if (!dc || !dc->job) return kSpoolError;
  if (dc->surface) EndPage(hdc);
  bool ok = dc->job->Finish();
  dc->job.reset();
  return ok ? 1 : kSpoolError;
}

int AbortDoc(HDC hdc) {
  auto dc = FindPrinter(hdc);
  if (!dc) return kSpoolError;
  dc->surface.reset();
  dc->job.reset();  // the partial file is removed, the target is left as it was
  return 1;
}
