#pragma once
// CDcvImage: the image object through which the outside deconvolution server
// reads one volume of a recording (one channel and time point, all planes or
// one) and writes its result back (CopyFrom). The header, voxel-size and
// plane-access objects it hands out are bound to the same store.
//
// Ownership: COM reference counting (interlocked); made with count 0, the
// creator adds the first reference. While bound it holds a use of its store,
// so the store outlives it. Any thread; the store's own lock guards the
// samples. Every slot the server does not use answers E_NOTIMPL, so do the
// IDispatch members (no type library).
#include <atomic>

#include "dataserver/foundation/SafeString.h"
#include "interfaces/dataserver/DeconvolutionServer.h"

class CImageDataStore;

class CDcvImage final : public IDcvImage {
 public:
  CDcvImage();

  // Binds the store (a use is taken; the previous store's is dropped). A null
  // store unbinds: plane -1, indices 0.
  void Attach(CImageDataStore* store, int plane, int time, int channel);
  CImageDataStore* GetStore() const { return m_store; }
  int GetPlaneIndex() const { return m_plane; }
  int GetTimeIndex() const { return m_time; }
  int GetChannelIndex() const { return m_channel; }

  STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetTypeInfoCount)(UINT* count) override;
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  STDMETHOD(GetName)(BSTR* name) override;
  STDMETHOD(PutName)(BSTR name) override;
  STDMETHOD(GetDimensionCode)(LONG* code) override;
  STDMETHOD(GetWidth)(LONG* width) override;
  STDMETHOD(GetHeight)(LONG* height) override;
  STDMETHOD(GetDepth)(LONG* depth) override;
  STDMETHOD(GetSampleType)(LONG* type) override;
  STDMETHOD(GetHeader)(IDcvImageHeader** header) override;
  STDMETHOD(GetConstant62)(LONG* value) override { return Constant76(value); }
  STDMETHOD(GetConstant64)(LONG* value) override { return Constant76(value); }
  STDMETHOD(GetConstant66)(LONG* value) override { return Constant76(value); }
  STDMETHOD(GetVoxelSizes)(IDcvVoxelSize** sizes) override;
  STDMETHOD(GetProperty)(LONG number, VARIANT* value) override;
  STDMETHOD(CheckProperty)(LONG number, VARIANT value) override;
  // The source's sample type must be this channel's (E_FAIL otherwise).
  // Lines go into this object's time point.
  STDMETHOD(CopyFrom)(IDcvImage* source) override;
  STDMETHOD(GetPlaneAccess)(LONG mode, IDcvPlaneAccess** access) override;
  STDMETHOD(GetPlaneCount)(LONG* count) override;
  STDMETHOD(GetPlaneObject)(LONG plane, IDcvImage** image) override;
  STDMETHOD(CheckFormat)(SHORT format, LONG second, SHORT kind, LONG fourth) override;
  STDMETHOD(GetReserved112)(LONG* value) override;

 private:
  ~CDcvImage();
  HRESULT Constant76(LONG* value);
  // The property's value; false for a number without one.
  bool PropertyValue(LONG number, VARIANT* value);

  std::atomic<LONG> m_refs{0};
  CSafeString m_name;
  CImageDataStore* m_store = nullptr;  // one use while bound
  int m_plane = -1;
  int m_time = 0;
  int m_channel = 0;
};
