#pragma once
// The channel tables of the image acquisition job: one CGrabChannelGroup per
// group of channels that arrive together in the grab data (a track of
// detectors, a spectral block or a camera), in grab order; the ratio entries
// computed online from two sources; and the unmixing entries of a group.
//
// Owner: the image acquisition job, which builds them in Start and clears
// them in Stop. Threads: the job's lock; the cursors are read without it.
#include <cstdint>
#include <memory>
#include <vector>

#include "scan/destinations/LineInterpolator.h"
#include "scan/destinations/LinearUnmixing.h"
#include "scan/jobs/ScanOrderCursor.h"

class CScanDestination;

// Where one channel's line goes: the job's image or its scratch line store.
struct CLineTarget {
  CScanDestination* destination = nullptr;  // null: an empty slot of the grab
  int channel = -1;
  bool IsSet() const { return destination && channel >= 0; }
};

struct CGrabSubChannel {
  int track = -1;
  int detector = -1;     // -1 for a slot no detector fills
  int grabChannel = 0;   // position within the group's grab line
  CLineTarget target;
  int accumulator = -1;  // channel of the frame accumulator, -1 without averaging
  std::unique_ptr<CLineInterpolator> interpolator;
};

struct CGrabChannelGroup {
  explicit CGrabChannelGroup(int order) : cursor(order) {}
  std::vector<CGrabSubChannel> subChannels;
  CScanOrderCursor cursor;
  bool camera = false;
  bool twoChannels = false;   // two channels interleaved per sample
  bool threeColours = false;  // an RGB camera
  int xOffset = 0;            // of the grab line in the frame, samples
  int firstLine = 0;          // first destination line
  int samples = 0;            // per line, after oversampling
  int lines = 1;              // per frame
  int oversampling = 1;
  int destinationChannels = 0;
  int64_t bytesPerLine = 0;   // destination bytes one grab line of the group fills
};

struct CRatioSource {
  CLineTarget line;
  int group = -1;       // the group whose data complete it
  int reference = -1;   // channel of the reference accumulators, -1 without first images
  int firstImages = 0;
};

struct CRatioEntry {
  int ratio = -1;
  CLineTarget result;
  CRatioSource sources[2];
  int Group() const { return sources[0].group > sources[1].group ? sources[0].group : sources[1].group; }
};

struct CUnmixEntry {
  int group = -1;
  std::vector<CLineTarget> sources;  // one per spectral channel
  std::vector<CLineTarget> results;  // one per unmixed channel
  std::vector<int> ratios;           // the ratio channel of each result
  std::unique_ptr<CLinearUnmixing> solver;
};
