// Printing: documents and pages of a printer device context.
#include "platform/base/LastError.h"
#include "platform/base/PathLayer.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/PaperSizes.h"
#include "platform/win/gdi/PrintJob.h"
#include "platform/win/gdi/WinGdi.h"

#include <algorithm>
#include <cstring>

using namespace yrel::platform::gdi;

namespace {

constexpr int kSpoolError = -1;
constexpr LONG kDialogOk = 1;  // IDOK of the dialog results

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
  if (!dc->job) return kSpoolError;  // the job said why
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

int Escape(HDC hdc, int escape, int inSize, LPCSTR in, LPVOID out) {
  auto dc = FindDc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return kSpoolError;
  }
  const bool printer = dc->kind == DcKind::Printer;
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!in || inSize < static_cast<int>(sizeof(int))) return 0;
      int asked = 0;
      std::memcpy(&asked, in, sizeof(asked));
      return printer && (asked == GETPHYSPAGESIZE || asked == GETPRINTINGOFFSET || asked == GETSCALINGFACTOR) ? 1
                                                                                                         : 0;
    }
    case GETPHYSPAGESIZE:
      if (!printer) return 0;
      if (!out) return kSpoolError;
      *static_cast<POINT*>(out) = POINT{dc->physicalPage.cx, dc->physicalPage.cy};
      return 1;
    case GETPRINTINGOFFSET:
      if (!printer) return 0;
      if (!out) return kSpoolError;
      *static_cast<POINT*>(out) = dc->physicalOffset;
      return 1;
    case GETSCALINGFACTOR:
      if (!printer) return 0;
      if (!out) return kSpoolError;
      *static_cast<POINT*>(out) = POINT{0, 0};
      return 1;
    default: return 0;
  }
}

LONG DocumentPropertiesA(HWND, HANDLE, LPSTR deviceName, DEVMODEA* out, DEVMODEA* in, DWORD mode) {
  if (mode == 0) return static_cast<LONG>(sizeof(DEVMODEA));
  if (!(mode & DM_OUT_BUFFER)) return kDialogOk;
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return kSpoolError;
  }
  // The defaults of the one printer: A4 portrait, one copy; given settings
  // keep their orientation and a paper the printer offers. The PDF printer
  // has no settings dialog of its own, so DM_IN_PROMPT keeps what is given.
  DEVMODEA result{};
  const char* name = deviceName && *deviceName ? deviceName : "PDF";
  std::strncpy(result.dmDeviceName, name, CCHDEVICENAME - 1);
  result.dmSize = sizeof(DEVMODEA);
  result.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
  result.dmOrientation = DMORIENT_PORTRAIT;
  result.dmPaperSize = DMPAPER_A4;
  result.dmCopies = 1;
  if ((mode & DM_IN_BUFFER) && in && (in->dmFields & DM_ORIENTATION))
    result.dmOrientation = in->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  if ((mode & DM_IN_BUFFER) && in && (in->dmFields & DM_PAPERSIZE))
    result.dmPaperSize = yrel::platform::gdi::FindPaper(in->dmPaperSize).id;
  if ((mode & DM_IN_BUFFER) && in && (in->dmFields & DM_COPIES) && in->dmCopies > 1) result.dmCopies = in->dmCopies;
  *out = result;  // `in` and `out` may be the same record
  return kDialogOk;
}
