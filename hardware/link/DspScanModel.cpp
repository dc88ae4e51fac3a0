/*
 * Turns the geometry and track assignment stored by the setters into sample counts, byte sizes and
 * an expected data rate. The sizes build on each other: LineBytes feeds TimePointBytes, which
 * feeds RecordBytes, all in 64-bit arithmetic. Readback replaces the channel layout by four 12-bit
 * samples per position.
 */
#include "hardware/link/DspScanModel.h"

namespace yrel::hardware {

void CDspScanModel::SetChannels(int track, int channels) {
  if (track < 0) return;
  // Tracks skipped by the growth get 0 channels, the same answer ChannelsOf gives for a track out
  // of range.
  if (channels_.size() <= size_t(track)) channels_.resize(size_t(track) + 1, 0);
  channels_[size_t(track)] = channels;
}

void CDspScanModel::SetTrackSlots(const int slots[4]) { slots_.assign(slots, slots + 4); }

void CDspScanModel::SetField(int positionsPerLine, int linesPerFrame, int planes, int volumes, int lineRepeat,
                             int planeRepeat, int stackRepeat, int deadBefore, int deadAfter) {
  positionsPerLine_ = positionsPerLine;
  linesPerFrame_ = linesPerFrame;
  planes_ = planes;
  volumes_ = volumes;
  lineRepeat_ = lineRepeat;
  planeRepeat_ = planeRepeat;
  stackRepeat_ = stackRepeat;
  deadBefore_ = deadBefore;
  deadAfter_ = deadAfter;
}

int CDspScanModel::ChannelsOf(int track) const {
  return track >= 0 && size_t(track) < channels_.size() ? channels_[size_t(track)] : 0;
}

// Slot value -1 means empty. A track placed in two slots counts twice.
int CDspScanModel::TotalChannels() const {
  int total = 0;
  for (int slot : slots_)
    if (slot != -1) total += ChannelsOf(slot);
  return total;
}

int CDspScanModel::TracksInUse() const {
  int n = 0;
  for (int slot : slots_) n += slot != -1;
  return n;
}

int64_t CDspScanModel::RawLineBytes(bool readback) const {
  if (readback) return int64_t(Width()) * 8;
  return int64_t(TotalChannels()) * lineRepeat_ * positionsPerLine_ * 2;
}

int64_t CDspScanModel::LineBytes(bool readback) const {
  if (readback) return int64_t(Width()) * 8;
  // Above 8 bits a sample takes two bytes: 512 positions, 2 per pixel, 3 channels and 12 bits give
  // 3 * 256 * 2 = 1536.
  return int64_t(TotalChannels()) * (positionsPerLine_ / PositionsPerPixel()) * (bitsPerPixel_ > 8 ? 2 : 1);
}

int CDspScanModel::BitsPerSample(bool readback) const { return readback ? 12 : bitsPerPixel_; }

int CDspScanModel::PixelsPerLine(bool readback) const {
  return readback ? Width() * 4 : positionsPerLine_ / PositionsPerPixel();
}

int CDspScanModel::RawPositionsPerLine(bool readback) const {
  return readback ? Width() * 4 : Width() / PositionsPerPixel();
}

int64_t CDspScanModel::TimePointBytes(bool readback) const {
  return LineBytes(readback) * planeRepeat_ * planes_ * linesPerFrame_;
}

int64_t CDspScanModel::RecordBytes(bool readback) const {
  return TimePointBytes(readback) * stackRepeat_ * volumes_;
}

// Zero tracks must leave before the divisions. Bidirectional, 512-byte lines at 600 Hz give 614400
// bytes/s with one track and 307200 with two, since (2 + 1) / 2 is 1.
double CDspScanModel::DataRate(bool readback) const {
  const int64_t line = LineBytes(readback);
  if (readback) return double(line) * frequency_;
  const int n = TracksInUse();
  if (n == 0) return 0.0;
  if (bidirectional_ && n == 1) return frequency_ * double(line * 2);
  if (bidirectional_) return frequency_ * double(line / ((n + 1) / 2));
  return frequency_ * double(line / n);
}

}  // namespace yrel::hardware
