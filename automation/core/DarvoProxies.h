#pragma once
// The proxies of the data server's dispatch interfaces that the host calls
// (see KqvProxy.h): its session root, the recording documents, the recording
// and its parts, the options and the scan controller's hardware information
// that the host reaches through it.
#include "automation/core/KqvProxy.h"
#include "interfaces/dataserver/IDarvo.h"
#include "interfaces/dataserver/IOleOptions.h"
#include "interfaces/dataserver/IOleParameterCollections.h"
#include "interfaces/dataserver/IOleRecording.h"
#include "interfaces/dataserver/IOleTrack.h"
#include "interfaces/dataserver/IRecordingDocuments.h"

KQV_DECLARE_PROXY(IDarvo, IDARVO_MEMBERS);
KQV_DECLARE_PROXY(IRecordingDocuments, IRECORDINGDOCUMENTS_MEMBERS);
KQV_DECLARE_PROXY(IOleOptions, IOLEOPTIONS_MEMBERS);
KQV_DECLARE_PROXY(IOleRecording, IOLERECORDING_MEMBERS);
KQV_DECLARE_PROXY(IOleTrack, IOLETRACK_MEMBERS);
KQV_DECLARE_PROXY(IOleTracks, IOLEPARAMETERCOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IOleLasers, IOLEPARAMETERCOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IOleTimers, IOLEPARAMETERCOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IOleMarkers, IOLEPARAMETERCOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IOleDetectionChannels, IOLEPARAMETERCOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IOleIlluminationChannels, IOLEPARAMETERCOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IOleDataChannels, IOLEPARAMETERCOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IOleBeamSplitters, IOLEPARAMETERCOLLECTION_MEMBERS);

// The recording as the data server's type library shows it to clients:
// there InterpolationY (62) is a 16-bit integer, though the object keeps a
// long, so the host reads and writes it as 16 bits.
class CKqvRecordingProxy : public CKqvProxy<IOleRecording> {
 public:
  using CKqvProxy<IOleRecording>::CKqvProxy;
  SHORT get_InterpolationY() {
    SHORT value = 0;
    InvokeHelper(kInterpolationY, DISPATCH_PROPERTYGET, VT_I2, &value, reinterpret_cast<const BYTE*>(VTS_NONE));
    return value;
  }
  void put_InterpolationY(SHORT value) {
    InvokeHelper(kInterpolationY, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2),
                 static_cast<int>(value));
  }

 private:
  static constexpr DISPID kInterpolationY = 62;
};
