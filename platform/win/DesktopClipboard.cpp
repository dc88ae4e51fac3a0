/*
 * Packs a bitmap and text into one Qt clipboard entry and publishes it on the GUI thread. The
 * closure owns the contents, so it can run at once or be queued from another thread after the
 * caller has returned. When headless or without an application object, the contents are dropped.
 */
#include "platform/win/DesktopClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QMimeData>
#include <QString>

#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {

void OfferToDesktopClipboard(DesktopClipboardContents contents) {
  if (IsHeadless()) return;
  auto offer = [contents = std::move(contents)] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    auto* data = new QMimeData;
    if (contents.width > 0 && contents.height > 0) {
      QImage image(contents.width, contents.height, QImage::Format_RGB32);
      for (int y = 0; y < contents.height; ++y)
        for (int x = 0; x < contents.width; ++x)
          image.setPixel(x, y, 0xFF000000u | contents.pixels[static_cast<size_t>(y) * contents.width + x]);
      data->setImageData(image);
    }
    if (contents.hasText) data->setText(QString::fromUtf8(contents.text.data(), static_cast<int>(contents.text.size())));
    // The clipboard takes ownership of data, so it is not deleted here.
    clipboard->setMimeData(data);
  };
  if (IsGuiThread()) {
    offer();
  } else if (QCoreApplication* application = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(application, std::move(offer), Qt::QueuedConnection);
  }
}

}  // namespace yrel::platform::win
