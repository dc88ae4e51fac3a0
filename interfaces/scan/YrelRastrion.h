#pragma once
// The scan controller's own interfaces beside IOldRastrion, reached from it
// by QueryInterface: destination images, the scan-region settings of the
// parameter set, and the hardware information (ScanHardwareInfo.h). Every method returns an HRESULT; booleans are BOOL.
#include "interfaces/scan/ScanHardwareInfo.h"
#include "platform/com/Com.h"

enum enumDestinationImageType : LONG {
  eDestinationImageXyzt = 1,
  eDestinationImageMeanOfRois = 2,
};

struct IYrelRastrion : IUnknown {
  // Hands the image (an image data bridge) to the engine as destination number index.
  STDMETHOD(SetDestinationImage)(LONG index, LONG type, IUnknown* image) PURE;

 protected:
  ~IYrelRastrion() = default;
};
YREL_DECLARE_IID(IYrelRastrion, 0x1B73A1BD, 0x0C53, 0x11D4, 0xAD, 0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

// Each put applies the parameter set at once: E_FAIL when that fails,
// E_ACCESSDENIED on a read-only parameter set.
struct IYrelScanParameters : IUnknown {
  // The number of regions that follow; E_INVALIDARG when negative.
  STDMETHOD(put_ScanRoiArraySize)(LONG count) PURE;
  STDMETHOD(put_ScanUseScanRois)(BOOL use) PURE;
  STDMETHOD(put_ScanFitFramesizeToRoi)(BOOL fit) PURE;
  // Region roi as a one-bit mask over (left, top, width, height) with the
  // plane range startZ to endZ; E_INVALIDARG when size is below
  // height * ((width + 7) / 8) bytes or the region cannot be stored. The data
  // server always sends rows of whole 32-bit words (RegionMask.h), the one
  // stride both sides read.
  STDMETHOD(SetScanRoiMask)(LONG roi, const BYTE* mask, LONG size, LONG left, LONG top, LONG width, LONG height,
                            LONG startZ, LONG endZ) PURE;

 protected:
  ~IYrelScanParameters() = default;
};
YREL_DECLARE_IID(IYrelScanParameters, 0xB8E204FB, 0x0C83, 0x11D4, 0xAD, 0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

// The scan controller's class and the events it fires from its own threads.
DEFINE_GUID(CLSID_YrelRastrion, 0x1B73A1BE, 0x0C53, 0x11D4, 0xAD, 0x30, 0x00, 0x80, 0x5F, 0xC1, 0x3A, 0x04);

#define IYRELRASTRIONEVENTS_MEMBERS(M)                              \
  M(METHOD, 1, FireEvent, (LONG EventNumber, VARIANT Parameter)) \
  M(METHOD, 2, FirePropertyEvent, (LONG EventNumber, BSTR ObjectName, LONG PropertyNumber, VARIANT Parameter))
YREL_DISPINTERFACE(_IYrelRastrionEvents, IYRELRASTRIONEVENTS_MEMBERS, 0x1B73A1BF, 0x0C53, 0x11D4, 0xAD, 0x30, 0x00,
                   0x80, 0x5F, 0xC1, 0x3A, 0x04);
