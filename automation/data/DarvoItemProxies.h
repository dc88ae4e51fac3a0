/*
 * Declares the typed proxies through which the data wrappers reach the server, each line pairing
 * an interface with the member list that belongs to it.
 */
#pragma once
// The proxies of the data server's objects below a recording and of its
// tables that the data objects wrap (see KqvProxy.h).
#include "automation/core/DarvoProxies.h"
#include "interfaces/dataserver/IGuidedModeDatabase.h"
#include "interfaces/dataserver/IOleChannels.h"
#include "interfaces/dataserver/IOleFlurescence.h"
#include "interfaces/dataserver/IOleMruList.h"
#include "interfaces/dataserver/IOlePredefinedChannelColors.h"
#include "interfaces/dataserver/IOleRecordingItems.h"
#include "interfaces/dataserver/IOleVectorOverlay.h"
#include "interfaces/dataserver/IRecordingDocument.h"

// CDarvoObject holds a CKqvProxy of its interface by value, so a wrapper over a further interface
// needs a declaration of this kind first.
KQV_DECLARE_PROXY(IOleDetectionChannel, IOLEDETECTIONCHANNEL_MEMBERS);
KQV_DECLARE_PROXY(IOleIlluminationChannel, IOLEILLUMINATIONCHANNEL_MEMBERS);
KQV_DECLARE_PROXY(IOleDataChannel, IOLEDATACHANNEL_MEMBERS);
KQV_DECLARE_PROXY(IOleBeamSplitter, IOLEBEAMSPLITTER_MEMBERS);
KQV_DECLARE_PROXY(IOleLaser, IOLELASER_MEMBERS);
KQV_DECLARE_PROXY(IOleMarker, IOLEMARKER_MEMBERS);
KQV_DECLARE_PROXY(IOleTimer, IOLETIMER_MEMBERS);
KQV_DECLARE_PROXY(IOlePredefinedChannelColors, IOLEPREDEFINEDCHANNELCOLORS_MEMBERS);
KQV_DECLARE_PROXY(IOleMruList, IOLEMRULIST_MEMBERS);
// The row and its collection go together: CDarvoFluorescenseDatabase wraps the collection and
// holds the row's proxy beside it, so it needs both declarations.
KQV_DECLARE_PROXY(IOleFlurescence, IOLEFLURESCENCE_MEMBERS);
KQV_DECLARE_PROXY(IOleFlurescenceCollection, IOLEFLURESCENCECOLLECTION_MEMBERS);
KQV_DECLARE_PROXY(IGuidedModeDatabase, IGUIDEDMODEDATABASE_MEMBERS);
KQV_DECLARE_PROXY(IOleVectorOverlay, IOLEVECTOROVERLAY_MEMBERS);
KQV_DECLARE_PROXY(IRecordingDocument, IRECORDINGDOCUMENT_MEMBERS);
