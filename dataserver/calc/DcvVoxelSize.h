#pragma once
// CDcvVoxelSize: the voxel sizes of a deconvolution image object, in
// micrometres.
//
// Ownership: COM reference counting (interlocked); made with count 0 by
// CDcvImage::GetVoxelSizes, which adds the first reference. Holds a use of
// its store. Any thread.
#include <atomic>

#include "interfaces/dataserver/DeconvolutionServer.h"

class CImageDataStore;

class CDcvVoxelSize final : public IDcvVoxelSize {
 public:
  explicit CDcvVoxelSize(CImageDataStore* store);

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // Axis 0 X, 1 Y, 2 Z.
  STDMETHOD(GetVoxelSize)(LONG axis, DOUBLE* micrometres) override;
  STDMETHOD(CheckVoxelSize)(LONG axis, DOUBLE micrometres) override;
  STDMETHOD(GetConstant50)(LONG* value) override;

 private:
  ~CDcvVoxelSize();
  std::atomic<LONG> m_refs{0};
  CImageDataStore* m_store;
};
