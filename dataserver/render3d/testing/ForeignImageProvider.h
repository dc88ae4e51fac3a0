#pragma once
// A stand-in for an image provider that runs in another process: it wraps a
// real provider (the image data bridge over a store) and passes every call
// on, but reports a process id of its own, so that an image source must copy
// regions through ReadRegion and WriteRegion. It can also offer the wrapped
// object's IImageBufferLock, answer the optional extension query with a
// chosen code, and fail chosen calls. Calls of the region slots are counted.
// Header-only; reference counted, starts with one reference.
#include <atomic>
#include <string_view>

#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "platform/com/HResult.h"

namespace yrel::testing {

class ForeignImageProvider final : public IImageDataProvider {
 public:
  explicit ForeignImageProvider(IImageDataProvider* inner) : inner_(inner) { inner_->AddRef(); }

  // The process id it reports (0: the inner provider's own).
  LONG processId = 0x7FFF0001;
  // Offer the inner object's IImageBufferLock.
  bool offerBufferLock = false;
  // The answer to the extension query.
  HRESULT extensionAnswer = E_NOINTERFACE;
  // A call named here fails with this code: "GetProcessId", "ReadRegion",
  // "WriteRegion", "GetChannelDataType", "GetVoxelSizeX", ...
  const char* failing = nullptr;
  HRESULT failure = E_FAIL;
  // The X voxel size it reports (negative: the inner provider's).
  double voxelSizeX = -1;
  int reads = 0, writes = 0;

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IImageDataProvider) {
      *object = static_cast<IImageDataProvider*>(this);
      AddRef();
      return S_OK;
    }
    if (riid == IID_IImageBufferLock && offerBufferLock) return inner_->QueryInterface(riid, object);
    if (riid == kExtension) return extensionAnswer;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  ULONG References() const { return refs_; }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, lcid, info);
  }
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return inner_->GetIDsOfNames(riid, names, count, lcid, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* info, UINT* argErr) override {
    return inner_->Invoke(id, riid, lcid, flags, params, result, info, argErr);
  }

#define YREL_FORWARD(Name, Params, Args) \
  STDMETHODIMP Name Params override { return Failing(#Name) ? failure : inner_->Name Args; }
  YREL_FORWARD(Reserved7, (), ())
  YREL_FORWARD(GetSamplesPerLine, (LONG * v), (v))
  YREL_FORWARD(GetLinesPerPlane, (LONG * v), (v))
  YREL_FORWARD(GetPlaneCount, (LONG * v), (v))
  YREL_FORWARD(GetTimePointCount, (LONG * v), (v))
  YREL_FORWARD(GetChannelCount, (LONG * v), (v))
  YREL_FORWARD(Reserved13, (LONG a, LONG b), (a, b))
  YREL_FORWARD(GetChannelDataType, (LONG c, LONG* v), (c, v))
  YREL_FORWARD(Reserved15, (LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g, LONG h),
               (a, b, c, d, e, f, g, h))
  YREL_FORWARD(Reserved16, (LONG a, LONG b, LONG c, LONG d, LONG e), (a, b, c, d, e))
  YREL_FORWARD(Reserved17, (LONG a, LONG b, LONG c), (a, b, c))
  YREL_FORWARD(Reserved18, (LONG a), (a))
  YREL_FORWARD(SetVoxelSizeX, (double v), (v))
  YREL_FORWARD(GetVoxelSizeY, (double* v), (v))
  YREL_FORWARD(SetVoxelSizeY, (double v), (v))
  YREL_FORWARD(GetVoxelSizeZ, (double* v), (v))
  YREL_FORWARD(Reserved24, (LONG a, LONG b), (a, b))
  YREL_FORWARD(Reserved25, (LONG a), (a))
  YREL_FORWARD(Reserved26, (LONG a, LONG b), (a, b))
  YREL_FORWARD(Reserved27, (LONG a), (a))
  YREL_FORWARD(Reserved28, (LONG a, LONG b), (a, b))
  YREL_FORWARD(Reserved29, (LONG a, LONG b), (a, b))
  YREL_FORWARD(Reserved30, (LONG a, LONG b, LONG c), (a, b, c))
  YREL_FORWARD(Reserved31, (LONG a, LONG b, LONG c, LONG d), (a, b, c, d))
  YREL_FORWARD(SetTimeStamps, (LONG a, LONG b, LONG c, const double* d), (a, b, c, d))
  YREL_FORWARD(Reserved33, (LONG a, LONG b), (a, b))
  YREL_FORWARD(Reserved34, (LONG a, LONG b, LONG c), (a, b, c))
  YREL_FORWARD(Reserved35, (LONG a, LONG b), (a, b))
  YREL_FORWARD(Reserved36, (LONG a, LONG b, LONG c), (a, b, c))
  YREL_FORWARD(Reserved38, (LONG a), (a))
  YREL_FORWARD(Reserved41, (LONG a, LONG b, LONG c, LONG d, LONG e, LONG f, LONG g, LONG h),
               (a, b, c, d, e, f, g, h))
#undef YREL_FORWARD

  STDMETHODIMP GetVoxelSizeX(double* size) override {
    if (Failing("GetVoxelSizeX")) return failure;
    if (voxelSizeX < 0) return inner_->GetVoxelSizeX(size);
    if (!size) return E_INVALIDARG;
    *size = voxelSizeX;
    return S_OK;
  }
  STDMETHODIMP GetProcessId(LONG* id) override {
    if (Failing("GetProcessId")) return failure;
    if (processId == 0) return inner_->GetProcessId(id);
    if (!id) return E_INVALIDARG;
    *id = processId;
    return S_OK;
  }
  STDMETHODIMP ReadRegion(LONG channel, LONG x, LONG y, LONG z, LONG t, LONG sx, LONG sy, LONG sz, LONG st, LONG cx,
                          LONG cy, LONG cz, LONG ct, LONG type, LONG bytes, void* buffer) override {
    ++reads;
    if (Failing("ReadRegion")) return failure;
    return inner_->ReadRegion(channel, x, y, z, t, sx, sy, sz, st, cx, cy, cz, ct, type, bytes, buffer);
  }
  STDMETHODIMP WriteRegion(LONG channel, LONG x, LONG y, LONG z, LONG t, LONG sx, LONG sy, LONG sz, LONG st,
                           LONG cx, LONG cy, LONG cz, LONG ct, LONG ex, LONG ey, LONG ez, LONG type, LONG bytes,
                           const void* buffer) override {
    ++writes;
    if (Failing("WriteRegion")) return failure;
    return inner_->WriteRegion(channel, x, y, z, t, sx, sy, sz, st, cx, cy, cz, ct, ex, ey, ez, type, bytes, buffer);
  }

  static constexpr GUID kExtension = {0x6C300F69, 0xB09D, 0x4D02, {0x85, 0x7D, 0x17, 0x64, 0x9C, 0x2B, 0x63, 0x3A}};

 private:
  ~ForeignImageProvider() { inner_->Release(); }
  bool Failing(const char* name) const { return failing && std::string_view(failing) == name; }

  IImageDataProvider* inner_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace yrel::testing
