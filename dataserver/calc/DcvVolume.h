#pragma once
// DcvVolume: what the deconvolution image objects see of their store: one
// channel and one time point, all planes (plane -1) or one plane, shown as
// width x height x depth. A store with one line per plane (an x-z scan)
// shows its planes as the image's lines, with a depth of 1.
//
// Plain value read from the store's geometry (under its lock) when needed.
#include "dataserver/image/ImageDataStore.h"

struct DcvVolume {
  // The volume of a (store, channel) pair; empty (valid false) without data.
  static DcvVolume Of(CImageDataStore* store, int channel);

  bool valid = false;
  bool linePerPlane = false;  // one line per plane
  int samples = 0, lines = 0, planes = 0, timePoints = 0, channels = 0;
  int dataType = 0;
  int width = 0, height = 0, depth = 0;
  // Per data type 1..6: bytes per sample, the server's sample type code and
  // its significant bits; 0 for other types.
  int bytesPerSample = 0, typeCode = 0, significantBits = 0;
  // The sample types an image answers: 3 8-bit, 4 12-bit; 0 otherwise.
  int imageSampleType = 0;
};
