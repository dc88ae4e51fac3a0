#pragma once
// Display lookup tables of the channels of one image. Per channel: a
// brightness, a contrast and a gamma, an adjustable 4096-entry curve, a
// palette curve, the two range points of a ramp and a knot list, with the
// table mode that says which shape the tables follow. From these it builds,
// on first demand and for all channels at once, three caches: 256 entries
// for 8-bit samples, 4096 entries with 8-bit output for 12-bit samples and
// 4096 words with 12-bit output. Every change drops the caches.
//
// Owned by use counts (CCountedObject): the image data stores and views that
// hold it. Any thread may call any operation; one re-entrant lock serialises
// them, so a reader always sees whole tables. Failures report
// "Invalid parameter for lookup table." or "System is low on memory.".
#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

#include "dataserver/overlay/CountedObject.h"
#include "platform/base/WinTypes.h"

// sqrt((x1 - x2)^2 + (y1 - y2)^2) truncated to a whole number.
double KnotDistance(int x1, int y1, int x2, int y2);
// The distance of P from the segment AB, with integer dot products.
double PointSegmentDistance(int ax, int ay, int bx, int by, int px, int py);

class CChannelLookupTables : public CCountedObject {
 public:
  enum TableMode { kLevels = 0, kPalette = 1, kRamp = 2, kPolyline = 3, kSpline = 4, kGamma = 5 };
  static constexpr int kMaxKnots = 256;  // x strictly increasing in 0..255

  CChannelLookupTables() = default;

  // Structure. Clear keeps the palette curves (in step with its 3 channels)
  // and the table mode; ResetLevels returns every channel to the default
  // levels and drops the adjustable curves.
  void Clear();
  void ResetLevels();
  int SetChannelCount(int count);
  int GetChannelCount() const;
  int SetKnotCount(int count);
  int GetKnotCount() const;
  void ResetShape(int channel);
  int EnsureRanges();
  int EnsureKnots();
  void AverageChannels();
  int GetTableMode() const;
  // Drops the caches and sets the mode (the editing dialogs switch modes so).
  void SetTableMode(int mode);
  void DropCaches();
  int GetShapeFlag() const;
  void SetShapeFlag(int flag);
  bool HasPaletteCurves() const;

  // Levels; a channel outside the range sets every channel and reads the mean.
  int SetBrightness(int channel, double value);
  int SetContrast(int channel, double value);
  int SetGamma(int channel, double value);
  double GetBrightness(int channel) const;
  double GetContrast(int channel) const;
  double GetGamma(int channel) const;

  // Shapes: range points (mode 2), knots (modes 3, 4) or gamma (mode 5).
  int SetKnot(int channel, int index, int x, int y);
  int GetKnot(int channel, int index, int out[2]) const;
  int HitTestKnot(int channel, int x, int y, int* index, double* distance);
  double DistanceToCurve(int channel, int x, int y);
  int GetUserValue(int index) const;
  void SetUserValue(int index, int value);

  // Curves (4096 entries of 12-bit output) and palettes.
  int SetCurveFromTable8(int channel, const BYTE* table);
  int SetCurve(int channel, const WORD* curve);
  int SetPaletteChannel(int channel, const BYTE* table);
  int SetRgbPalette(const BYTE* red, const BYTE* green, const BYTE* blue);
  // A 16-bit colour map: its high bytes when any entry has one, else its low bytes.
  int SetRgbPalette16(const WORD* red, const WORD* green, const WORD* blue);
  int GetRgbPalette(BYTE* red, BYTE* green, BYTE* blue);
  int GetRgbPalette16(WORD* red, WORD* green, WORD* blue);
  void ApplyPaletteCurves();

  // Tables. A channel at or above the count grows the set to it; raw leaves
  // out brightness and contrast (written straight, no cache).
  int GetTable8(int channel, BYTE* out, int raw);
  int GetTable12(int channel, BYTE* out, int raw);
  int GetTable16(int channel, WORD* out, int raw);
  unsigned LookUp8(int channel, unsigned value);
  unsigned LookUp16(int channel, unsigned value);
  // Channel -1: every channel.
  bool IsIdentity(int channel) const;

  // The lookup-table block: a malloc'd block (the caller frees it), null
  // when memory runs out. Deserialize reads at most `length` bytes; a damaged
  // block leaves the object cleared in mode 0 and gives 0.
  BYTE* Serialize(unsigned* size) const;
  int Deserialize(const void* block, size_t length);

 private:
  using Curve = std::array<WORD, 4096>;
  struct Point {
    int x, y;
  };
  struct Range {
    Point p0, p1;
  };
  using Knots = std::vector<Point>;
  enum Kind { k8, k12, k16 };

  ~CChannelLookupTables() override = default;
  bool Grow(int channel);
  bool ValidChannel(int channel) const { return channel >= 0 && channel < m_channels; }
  int SetLevel(std::vector<double>& values, double fallback, int channel, double value);
  static double Mean(const std::vector<double>& values, double fallback);
  static Knots DefaultKnots(int count);
  static Curve IdentityCurve(bool scaled);
  bool NewCurves(std::vector<Curve>& curves);
  // Fills n entries (256 or 4096) of BYTE or WORD output. The 4096-entry
  // gamma tables take their powers from `powers` when given (GammaPowers).
  bool Build(Kind kind, int channel, bool raw, void* out, const double* powers = nullptr) const;
  // x^g for x = j / 4095, j = 0 .. 4095, with the channel's gamma.
  void GammaPowers(size_t channel, double* powers) const;
  bool BuildCaches(Kind kind);
  int CopyTable(Kind kind, int channel, void* out, int raw);
  void FixKnotOrder(Knots& knots, int index) const;

  mutable std::recursive_mutex m_lock;
  int m_knotCount = 5;
  int m_channels = 0;
  std::vector<double> m_gamma, m_brightness, m_contrast;  // empty: absent
  std::vector<Curve> m_curves, m_paletteCurves;
  std::vector<Knots> m_knots;
  std::vector<Range> m_ranges;
  int m_user[10] = {};
  std::vector<Curve> m_cache16;
  std::vector<std::array<BYTE, 4096>> m_cache12;
  std::vector<std::array<BYTE, 256>> m_cache8;
  int m_shapeFlag = 0;
  int m_mode = kLevels;
};
