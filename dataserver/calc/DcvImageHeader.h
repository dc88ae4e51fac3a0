#pragma once
// CDcvImageHeader: the header of a deconvolution image object: its size and
// sample format, and the 2536-byte header record the server reads by offset.
//
// Ownership: COM reference counting (interlocked); made with count 0 by
// CDcvImage::GetHeader, which adds the first reference. Holds a use of its
// store while bound. Any thread.
#include <atomic>

#include "interfaces/dataserver/DeconvolutionServer.h"

class CImageDataStore;

// The header record: 2536 bytes, zero except the fields the header fills.
struct DcvImageHeaderRecord {
  BYTE bytes[2536];
  LONG IntAt(int offset) const;
  double DoubleAt(int offset) const;
  void SetInt(int offset, LONG value);
  void SetDouble(int offset, double value);
};

class CDcvImageHeader final : public IDcvImageHeader {
 public:
  CDcvImageHeader(CImageDataStore* store, int plane, int time, int channel);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetImageCount)(LONG* count) override;
  STDMETHOD(GetWidth)(LONG* width) override;
  STDMETHOD(GetHeight)(LONG* height) override;
  STDMETHOD(GetSignificantBits)(LONG* bits) override;
  STDMETHOD(GetSampleType)(LONG* type) override;
  STDMETHOD(GetHeaderRecord)(void** record) override;

 private:
  ~CDcvImageHeader();
  void Fill();

  std::atomic<LONG> m_refs{0};
  CImageDataStore* m_store;
  DcvImageHeaderRecord m_record{};
  int m_plane, m_time, m_channel;
};
