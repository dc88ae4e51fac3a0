#pragma once
// CSpectralRoiParameters: the spectral regions of a channel extraction
// (image operation 16): at most 8 regions, each a range of lambda channels
// from a start index up to (not including) an end index, with a colour
// (0x00BBGGRR) and a name, and the options to sum the lambda channels
// instead of averaging them and to scale the result automatically. Profile
// section "SpectralRoi"; the per-region keys are numbered from 1.
//
// A value owned by the job, view or dialog that holds it; copies copy every
// list. The accessors supply defaults past the end of a list.
#include "dataserver/foundation/DynArray.h"
#include "dataserver/foundation/OwnedPtrArray.h"

class CSpectralRoiParameters {
 public:
  static constexpr const char* kSection = "SpectralRoi";
  static constexpr int kMaxRegions = 8;

  // Loads the section.
  CSpectralRoiParameters();
  CSpectralRoiParameters(const CSpectralRoiParameters& other) { CopyFrom(other); }
  CSpectralRoiParameters& operator=(const CSpectralRoiParameters& other) {
    CopyFrom(other);
    return *this;
  }

  void LoadFromProfile();
  // Every key of the section; FALSE when a write failed.
  int Save() const;
  int CopyFrom(const CSpectralRoiParameters& other);

  // 0 for r < 0; the stored colour; else red, green, blue for regions 0..2
  // and white after them.
  int GetColor(int r) const;
  // Grows the colour list to r + 1; regions in the gap take their default
  // colours (black would switch them off). 0 for r < 0 or no memory.
  int SetColor(int r, int rgb);
  // The stored name, else "ChS" and r + 1.
  int GetName(int r, CSafeString& out) const;
  int SetName(int r, const char* text);
  int GetStart(int r) const { return m_starts.GetAt(r); }
  int SetStart(int r, int value) { return m_starts.SetAtGrow(r, value); }
  // 0 for r < 0, 32 past the stored ends.
  int GetEnd(int r) const;
  int SetEnd(int r, int value) { return m_ends.SetAtGrow(r, value); }
  int GetRegionCount() const { return m_count; }
  // 0..8; FALSE (nothing changed) for another count.
  int SetRegionCount(int n);
  int GetExtractSum() const { return m_sum; }
  void SetExtractSum(int flag) { m_sum = flag ? 1 : 0; }
  int GetExtractAutoScale() const { return m_autoScale; }
  void SetExtractAutoScale(int flag) { m_autoScale = flag ? 1 : 0; }

 private:
  CDynArray<int> m_colors;
  CSafeStringArray m_names;
  CDynArray<int> m_starts;
  CDynArray<int> m_ends;
  int m_count = 1;
  int m_sum = 0;
  int m_autoScale = 0;
};
