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
