#pragma once
// CImageSourceArray: a growable array of image accessors, one per channel,
// tile or sub-sampling phase of a render job. It keeps a default element,
// handed out for indices out of range and copied into new slots, and a
// spare element that receives the one PopLast removes. Copies share the
// host image and its interfaces (CImageSource::Assign); moves hand them over
// (TakeOver, the source left detached).
//
// Owner: the render job's data set that embeds it, one thread. Allocation
// failures return false and leave the array as it was before the failed
// step; index errors return false and change nothing.
#include "dataserver/render3d/core/ImageSource.h"

class CImageSourceArray {
 public:
  CImageSourceArray() = default;
  virtual ~CImageSourceArray();
  CImageSourceArray(const CImageSourceArray&) = delete;
  CImageSourceArray& operator=(const CImageSourceArray&) = delete;

  // n new elements, each a copy of the default; false for n <= 0 (empty).
  virtual bool Reset(int n);
  // Grows with copies of the default, or shrinks the count only.
  virtual bool SetSize(int n);
  virtual bool SetAt(int i, const CImageSource* source);
  virtual bool SetMany(const CImageSource* const* sources, int n);
  virtual CImageSource* GetAt(int i);
  virtual CImageSource* GetAtSecond(int i) { return GetAt(i); }
  virtual bool RemoveAt(int i);
  virtual bool InsertAt(int i, const CImageSource* source);
  virtual bool Append(const CImageSource* source) { return SetAt(m_count, source); }
  // The last element, moved into the spare; the default when empty.
  virtual CImageSource* PopLast();

  int GetCount() const { return m_count; }
  CImageSource& Default() { return m_default; }

 private:
  void FreeBlock();

  CImageSource* m_items = nullptr;
  int m_capacity = 0;  // elements constructed in the block
  CImageSource m_default;
  CImageSource m_spare;
  int m_count = 0;
};
