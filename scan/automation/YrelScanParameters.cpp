#include "scan/automation/YrelScanParameters.h"

#include <new>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/parameters/ScanParameterSet.h"

CYrelScanParameters* CYrelScanParameters::Create(IUnknown* controller) {
  return new (std::nothrow) CYrelScanParameters(controller);
}

HRESULT CYrelScanParameters::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == __uuidof(IYrelScanParameters)) {
    *object = static_cast<IYrelScanParameters*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return controller_ ? controller_->QueryInterface(riid, object) : E_NOINTERFACE;
}

ULONG CYrelScanParameters::AddRef() { return ++references_; }

ULONG CYrelScanParameters::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT CYrelScanParameters::put_ScanRoiArraySize(LONG count) {
  return PutValue(
      count >= 0 ? S_OK : E_INVALIDARG,
      [&](CScanParameterSet& set) { return set.SetScanRoiCount(count) ? S_OK : E_OUTOFMEMORY; },
      {&IScanSetupOperations::ApplyScanRegions});
}

HRESULT CYrelScanParameters::put_ScanUseScanRois(BOOL use) {
  return PutValue(
      S_OK,
      [&](CScanParameterSet& set) {
        set.SetScanUseScanRois(use ? 1 : 0);
        return S_OK;
      },
      {&IScanSetupOperations::ApplyScanParameters});
}

HRESULT CYrelScanParameters::put_ScanFitFramesizeToRoi(BOOL fit) {
  return PutValue(
      S_OK,
      [&](CScanParameterSet& set) {
        set.SetScanFitFramesizeToRoi(fit ? 1 : 0);
        return S_OK;
      },
      {&IScanSetupOperations::ApplyScanParameters});
}

// The attachment is tested before the mask (the base's argument test comes
// first), so the size and region tests run inside the store.
HRESULT CYrelScanParameters::SetScanRoiMask(LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width,
                                            LONG height, LONG startZ, LONG endZ) {
  return PutValue(
      S_OK,
      [&](CScanParameterSet& set) -> HRESULT {
        const bool drawn = mask && width > 0 && height > 0;
        if (drawn && (size < 0 || size_t(size) < RegionMaskBytes(width, height))) return E_INVALIDARG;
        if (roi < 0 || roi >= set.GetScanRoiCount()) return E_INVALIDARG;
        const size_t bytes = drawn ? size_t(size) : 0;
        return set.SetScanRoiMask(roi, drawn ? mask : nullptr, bytes, left, top, width, height, startZ, endZ)
                   ? S_OK
                   : E_INVALIDARG;
      },
      {&IScanSetupOperations::ApplyScanRegions});
}
