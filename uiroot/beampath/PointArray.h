#pragma once
// CPointArray: a growable array of spectrum points on the C heap with
// exactly the room it holds, and a default point (zero) that reads outside
// the array answer. Results are true and false; nothing throws.
//
// Owner: the code that fills it (the dye spectra source, for one call).
namespace frontis {

// One spectrum point as the dye database delivers it (16 bytes).
struct DyeSpectrumPoint {
  double x;
  double y;
};

class CPointArray {
 public:
  CPointArray() = default;
  CPointArray(const CPointArray&) = delete;
  CPointArray& operator=(const CPointArray&) = delete;
  virtual ~CPointArray();

  // Frees, then exactly n default points; false for n <= 0 or no memory.
  virtual bool Allocate(int n);
  // 0 frees; otherwise exactly n points, new ones default; no memory keeps the old buffer.
  virtual bool SetSize(int n);
  // A negative index fails; an index at or past the count grows to index + 1 first.
  virtual bool SetAt(int index, const DyeSpectrumPoint& point);
  // SetAt for each point in order, stopping at the first failure; a null buffer fails.
  virtual bool SetFromBuffer(const DyeSpectrumPoint* points, int n);
  virtual DyeSpectrumPoint GetAt(int index) const;
  virtual bool RemoveAt(int index);
  virtual bool Add(const DyeSpectrumPoint& point);
  // The last point, removed; the default point when empty.
  virtual DyeSpectrumPoint RemoveLast();

  int GetCount() const { return count_; }
  DyeSpectrumPoint* GetData() { return data_; }

 private:
  void Free();

  DyeSpectrumPoint* data_ = nullptr;
  int count_ = 0;
  DyeSpectrumPoint default_{0, 0};
};

}  // namespace frontis
