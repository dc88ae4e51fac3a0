#include "platform/win/gdi/PrintJob.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/AtomicFile.h"
#include "platform/base/LastError.h"
#include "platform/win/gdi/PixelSurface.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::gdi {

namespace {

// Pages go through Qt's PDF writer into a file beside the target, which
// replaces the target only when the document is complete. A PDF file needs
// no print system: a printer object would load the host's printing plugin
// and its network and crypto libraries. Pages are stored losslessly, so a
// printed page keeps the pixels the window showed where JPEG would blur
// text and shift image values; nor does the JPEG library then get a
// thread-local block allocated at run time, which the sanitized build's
// leak checker can misread (cmake/Yrel.cmake).
class PdfPrintJob : public PrintJob {
 public:
  PdfPrintJob(const std::string& path, const std::string& title, int width, int height, int dpi)
      : path_(path), temporary_(path + ".part"), width_(width), height_(height), writer_(QString::fromStdString(temporary_)) {
    writer_.setTitle(QString::fromStdString(title));
    writer_.setResolution(dpi);
    writer_.setPageSize(QPageSize(QSizeF(width * 25.4 / dpi, height * 25.4 / dpi), QPageSize::Millimeter));
    writer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
  ~PdfPrintJob() override {
    if (painter_.isActive()) painter_.end();
    if (!finished_) std::remove(temporary_.c_str());
  }

  bool Open() {
    if (!painter_.begin(&writer_)) return false;
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    return true;
  }

  bool AddPage(const PixelSurface& page) override {
    if (!painter_.isActive()) return false;
    if (pages_ > 0 && !writer_.newPage()) return false;
    QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
    for (int y = 0; y < page.Height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < page.Width(); ++x) {
        COLORREF c = page.ColorOf(page.Get(x, y));
        row[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
      }
    }
    // The page is the printable area, placed at its offset on the paper.
    int left = (width_ - page.Width()) / 2, top = (height_ - page.Height()) / 2;
    painter_.drawImage(QRect(left, top, page.Width(), page.Height()), image);
    ++pages_;
    return true;
  }

  bool Finish() override {
    if (finished_) return true;
    if (!painter_.isActive() || !painter_.end()) return false;
    finished_ = yrel::platform::CommitReplacement(temporary_, path_);
    return finished_;
  }

  int Pages() const override { return pages_; }

 private:
  std::string path_;
  std::string temporary_;
  int width_;
  int height_;
  QPdfWriter writer_;
  QPainter painter_;
  int pages_ = 0;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<PrintJob> PrintJob::Start(const std::string& path, const std::string& title, int width, int height,
                                          int dpi) {
  if (!EnsureGuiApplication()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // The writer says only that it failed: a file made where the pages go
  // first tells why it cannot be (no such folder, no right to write there).
  const std::string probe = path + ".part";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int cause = errno;
    struct stat folder {};
    const size_t cut = path.find_last_of('/');
    const std::string parent = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    SetLastError(cause == ENOENT && ::stat(parent.c_str(), &folder) != 0 ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(cause));
    return nullptr;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  auto job = std::make_unique<PdfPrintJob>(path, title, width, height, dpi);
  if (!job->Open()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return job;
}

}  // namespace yrel::platform::gdi
