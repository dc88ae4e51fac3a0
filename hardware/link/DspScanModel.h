#pragma once
// CDspScanModel: what the electronics unit object has told the unit about
// the scan geometry, kept so that the sizes of a line, a time point and a
// record and the expected data rate can arm the grab engine. Owned by the
// electronics unit object; guarded by its callers (one scan controller).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace yrel::hardware {

class CDspScanModel {
 public:
  void SetChannels(int track, int channels);
  void SetTrackSlots(const int slots[4]);
  void SetFrequency(double hz) { frequency_ = hz; }
  void SetBidirectional(bool on) { bidirectional_ = on; }
  void SetField(int positionsPerLine, int linesPerFrame, int planes, int volumes, int lineRepeat, int planeRepeat,
                int stackRepeat, int deadBefore, int deadAfter);
  void SetBitsPerPixel(int bits) { bitsPerPixel_ = bits; }
  void SetLineRepeat(int repeat) { lineRepeat_ = repeat; }
  void SetPositionsPerPixel(int n) { positionsPerPixel_ = n; }

  int ChannelsOf(int track) const;
  int TotalChannels() const;
  int TracksInUse() const;
  int64_t RawLineBytes(bool readback) const;
  int64_t LineBytes(bool readback) const;
  int BitsPerSample(bool readback) const;
  int PixelsPerLine(bool readback) const;
  int RawPositionsPerLine(bool readback) const;
  int LinesPerFrame() const { return linesPerFrame_; }
  int64_t TimePointBytes(bool readback) const;
  int64_t RecordBytes(bool readback) const;
  double DataRate(bool readback) const;
  int BitsPerPixel() const { return bitsPerPixel_; }

 private:
  int Width() const { return deadBefore_ + deadAfter_ + positionsPerLine_; }
  int PositionsPerPixel() const { return positionsPerPixel_ > 0 ? positionsPerPixel_ : 1; }

  std::vector<int> channels_;
  std::vector<int> slots_;
  double frequency_ = 600.0;
  bool bidirectional_ = false;
  int positionsPerLine_ = 512, linesPerFrame_ = 1, planes_ = 1, volumes_ = 1, positionsPerPixel_ = 1;
  int lineRepeat_ = 1, planeRepeat_ = 1, stackRepeat_ = 1, deadBefore_ = 44, deadAfter_ = 44, bitsPerPixel_ = 8;
};

}  // namespace yrel::hardware
