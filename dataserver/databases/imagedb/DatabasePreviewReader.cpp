/*
 * Makes preview readers through a replaceable maker, with CNativeThumbnailPreview as the default.
 */
#include "dataserver/databases/imagedb/DatabasePreviewReader.h"

#include <mutex>

#include "dataserver/formats/NativeThumbnailPreview.h"

namespace {

std::mutex g_lock;
DatabasePreviewReaderMaker g_maker;

}  // namespace

std::unique_ptr<CNativeFilePreview> MakeDatabasePreviewReader() {
  DatabasePreviewReaderMaker maker;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    maker = g_maker;
  }
  // The copy is called after the lock is released, so a maker may itself call
  // SetDatabasePreviewReaderMaker without deadlock.
  if (maker) return maker();
  return std::make_unique<CNativeThumbnailPreview>();
}

void SetDatabasePreviewReaderMaker(DatabasePreviewReaderMaker maker) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_maker = std::move(maker);
}
