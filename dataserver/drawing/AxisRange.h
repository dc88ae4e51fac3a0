#pragma once
// CAxisRange: where the samples of one data dimension lie, evenly spaced
// from an origin or at explicit positions. Owned by its plot, one per
// dimension; used from the plot's thread.
#include "dataserver/foundation/DynArray.h"
#include "platform/base/WinTypes.h"

class CAxisRange {
 public:
  static constexpr int kSettingCount = 5;

  CAxisRange() { Reset(); }
  CAxisRange(const CAxisRange&) = delete;
  CAxisRange& operator=(const CAxisRange&) = delete;

  void Reset();
  int SetLinear(double origin, double step, int count);
  HRESULT SetPositions(const double* values, int count);
  HRESULT SetPositionsFromIntegers(const int* values, int count);
  void SetFirst(int first) { m_first = first; }

  int GetCount() const;
  double GetPosition(int i) const;
  double GetMinimum() const;
  double GetMaximum() const;
  double GetOrigin() const { return m_origin; }
  double GetStep() const { return m_step; }
  int GetFirst() const { return m_first; }

  // Settings the owner keeps with the range; only stored and copied here.
  int GetSetting(int i) const { return i >= 0 && i < kSettingCount ? m_settings[i] : 0; }
  void SetSetting(int i, int value) {
    if (i >= 0 && i < kSettingCount) m_settings[i] = value;
  }

  // 0 when memory runs out, else 1; null resets.
  int CopyFrom(const CAxisRange* other);
  int TakeOver(CAxisRange* other);

 private:
  void CopyScalars(const CAxisRange& other);

  int m_settings[kSettingCount];
  double m_origin;  // position of sample 0
  double m_step;    // distance between samples, may be negative
  int m_count;
  int m_first;  // first sample that counts for minimum and maximum
  CDynArray<double> m_positions;  // when not empty, replaces origin and step
};
