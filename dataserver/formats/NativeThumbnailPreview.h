#pragma once
// The preview of a native image file from the thumbnail stored with one of
// its planes: 8-bit with the file's colour map (or a grey ramp) for one
// sample, 24-bit for three. Made for one call on the caller's thread (the
// file dialog's preview thread); it opens its own file handle.
#include "dataserver/formats/NativeFilePreview.h"

class CNativeThumbnailPreview : public CNativeFilePreview {
 public:
  // Point, line-plot and mean-of-regions files have no thumbnail to show:
  // they give none without a message.
  DibPtr ReadPreview(const char* path, int timePoint, int section, const RECT& target, HANDLE cancelEvent,
                     bool silent) override;
};
