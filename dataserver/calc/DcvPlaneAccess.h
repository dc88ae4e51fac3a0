#pragma once
// CDcvPlaneAccess: line access to the planes of a deconvolution image object.
// GetPlaneLines hands out copies of the lines that this object holds: the
// store is locked only while they are copied in, so the views paint on while
// the server works. The lines the server changed are written back into the
// store on the next GetPlaneLines, Rebind, Unbind or the final release.
//
// Ownership: COM reference counting (interlocked); made with count 0 by
// CDcvImage::GetPlaneAccess, which adds the first reference. Holds a
// reference on its image (and so a use of the store). Any thread, one at a
// time (the server's).
#include <atomic>
#include <vector>

#include "interfaces/dataserver/DeconvolutionServer.h"

class CDcvImage;
class CImageDataStore;

class CDcvPlaneAccess final : public IDcvPlaneAccess {
 public:
  explicit CDcvPlaneAccess(CDcvImage* image);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(Rebind)(IDcvImage* image) override;
  STDMETHOD(Unbind)() override;
  STDMETHOD(GetPlaneLines)(LONG plane, void*** lines, LONG* layout) override;

 private:
  ~CDcvPlaneAccess();
  // Writes the changed lines back and frees the copies.
  void FlushLines();

  struct LineCopy {
    int plane, line;
    std::vector<BYTE> data, original;
  };
  std::atomic<LONG> m_refs{0};
  CDcvImage* m_image;  // one reference
  bool m_bound = true;
  std::vector<LineCopy> m_lines;
  std::vector<void*> m_table;
  CImageDataStore* m_copyStore = nullptr;  // one use while copies are out
  int m_channel = 0, m_time = 0;
};
