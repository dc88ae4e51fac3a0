#include "platform/win/gdi/PrintJob.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cstdio>

#include "platform/base/AtomicFile.h"
#include "platform/win/gdi/PixelSurface.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::gdi {

namespace {

// Pages go through Qt's PDF printer into a file beside the target, which
// replaces the target only when the document is complete.
class PdfPrintJob : public PrintJob {
 public:
  PdfPrintJob(const std::string& path, const std::string& title, int width, int height, int dpi)
      : path_(path), temporary_(path + ".part"), width_(width), height_(height) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(temporary_));
    printer_.setDocName(QString::fromStdString(title));
    printer_.setResolution(dpi);
    printer_.setFullPage(true);
    printer_.setPageSize(QPageSize(QSizeF(width * 25.4 / dpi, height * 25.4 / dpi), QPageSize::Millimeter));
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
  ~PdfPrintJob() override {
    if (painter_.isActive()) painter_.end();
    if (!finished_) std::remove(temporary_.c_str());
  }

  bool Open() { return painter_.begin(&printer_); }

  bool AddPage(const PixelSurface& page) override {
    if (!painter_.isActive()) return false;
    if (pages_ > 0 && !printer_.newPage()) return false;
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
  QPrinter printer_{QPrinter::HighResolution};
  QPainter painter_;
  int pages_ = 0;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<PrintJob> PrintJob::Start(const std::string& path, const std::string& title, int width, int height,
                                          int dpi) {
  if (!EnsureGuiApplication()) return nullptr;
  auto job = std::make_unique<PdfPrintJob>(path, title, width, height, dpi);
  if (!job->Open()) return nullptr;
  return job;
}

}  // namespace yrel::platform::gdi
