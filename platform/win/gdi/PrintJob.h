#pragma once
// A document printed by a printer device context: each page is drawn into a
// raster page and written into a PDF file when it ends. Internal to GDI.
//
// Ownership: the printer device context owns its job from StartDoc to
// EndDoc. Threads: the printing thread.
#include <memory>
#include <string>

namespace yrel::platform::gdi {

class PixelSurface;

class PrintJob {
 public:
  // Opens the PDF; pages are `width` x `height` device pixels at `dpi`.
  static std::unique_ptr<PrintJob> Start(const std::string& path, const std::string& title, int width, int height,
                                         int dpi);
  virtual ~PrintJob() = default;
  // Adds the finished page; false when the file cannot be written.
  virtual bool AddPage(const PixelSurface& page) = 0;
  // Closes the file; false on a write error.
  virtual bool Finish() = 0;
  virtual int Pages() const = 0;
};

}  // namespace yrel::platform::gdi
