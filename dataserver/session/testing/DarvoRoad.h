#pragma once
// The DISPIDs a macro-style client uses on the main road through
// "Darvo.Document": the session, the session recording's parameter tree and
// the scanned document. Written out here, apart from the interface
// declarations, so that a client test also checks that the numbers it was
// promised are the ones the server answers to.
#include "platform/com/Dispatch.h"

namespace yrel::session::testing {

// IDarvo.
namespace darvo {
enum : DISPID {
  kKetraVersion = 1,
  kLogin = 3,
  kLogout = 4,
  kBootHardware = 7,
  kShutDownHardware = 10,
  kSetEventHandler = 12,
  kReleaseEventHandler = 13,
  kKetra = 14,
  kRecording = 15,
  kActiveRecordingDocument = 17,
  kDyeDatabase = 21,
  kRoiList = 22,
  kRoiFiles = 23,
  kRastrion = 24,
  kStartScan = 26,
  kStartContinuousScan = 27,
  kStartScanMeanOfRois = 33,
  kBleach = 40,
  kOpenRecording = 55,
  kNewDatabase = 61,
  kStopScan = 42,
  kIsScanning = 45,
  kGetLastScanDestination = 46,
  kCloseAllImageWindows = 103,
  kIsValidBleachRoi = 112,
};
}  // namespace darvo

// IOleRoiFiles (the region list files, RoiFiles).
namespace roifiles {
enum : DISPID { kGetNumberFiles = 1, kGetROIsName = 2, kLoadScanROI = 3, kLoadBleachROI = 4, kReload = 5 };
}

// The client event handler the session calls (IEventInterface).
namespace handler {
enum : DISPID { kThrowEvent = 1, kThrowObjectPropertyChanged = 2 };
}

// enumDataserverEvents and the hardware server's event codes the road meets.
namespace events {
enum : LONG { kRootScanStopped = 2, kScanEnd = 8, kAutoBcEnd = 10 };
}

// IOleRecording.
namespace recording {
enum : DISPID {
  kSamplesPerLine = 4,
  kLinesPerPlane = 5,
  kPlanesPerVolume = 6,
  kStacksPerRecord = 7,
  kPlaneSpacing = 8,
  kZoomX = 16,
  kZoomY = 17,
  kScanMode = 20,
  kTimeSeries = 21,
  kUseROIs = 25,
  kStartScanEvent = 26,
  kStartScanTriggerIn = 28,
  kInterpolationY = 62,
  kStartScanTime = 32,
  kGetSample0Time = 38,
  kGetNumberOfChannels = 49,
  kTracks = 50,
};
}

// The parameter collections (tracks, channels): Count, Item, AddNew, Remove.
namespace collection {
enum : DISPID { kCount = 1, kItem = 2, kAddNew = 3, kRemove = 4 };
}

// IOleTrack.
namespace track {
enum : DISPID {
  kName = 1,
  kTimeBetweenStacks = 2,
  kSampleObservationTime = 3,
  kSamplingMode = 4,
  kSamplingMethod = 5,
  kSamplingNumber = 6,
  kMultiplexType = 7,
  kMultiplexOrder = 8,
  kAcquire = 13,
  kIsBleachTrack = 14,
  kIsBleachAfterScanNumber = 15,
  kUseBleachParameters = 16,
  kBleachScanNumber = 17,
  kBleachCount = 21,
  kDetectionChannels = 22,
  kIlluminationChannels = 23,
  kDataChannels = 25,
  kZovCenterWavelength = 26,
};
}

// IOleDetectionChannel.
namespace detection {
enum : DISPID {
  kName = 1,
  kDetectorGainFirstImage = 3,
  kAmplifierGainFirstImage = 6,
  kAmplifierOffsetFirstImage = 8,
  kAcquire = 20,
  kZovSpectralScanChannels = 27,
  kZovWavelengthStart1 = 28,
  kZovWavelengthEnd1 = 29,
};
}

// IOleIlluminationChannel.
namespace illumination {
enum : DISPID { kName = 1, kWavelength = 2, kPower = 3, kAcquire = 4, kDetectionChannelName = 5 };
}

// IOleDataChannel.
namespace data {
enum : DISPID {
  kName = 1,
  kMMFIndex = 2,
  kColorRef = 3,
  kBitsPerSample = 5,
  kAcquire = 6,
  kRatioType = 7,
  kRatioTrack1 = 8,
  kRatioChannel1 = 10,
  kDyeName = 22,
  kDyeFolder = 23,
};
enum : LONG { kRatioUnmix = 6 };
}

// IOleVectorOverlay (the session's regions, RoiList).
namespace overlay {
enum : DISPID { kGetNumberDrawingElements = 1, kRemoveAllDrawingElements = 4, kAddSimpleDrawingElement = 22 };
enum : LONG { kRectangle = 4 };
}

// IRecordingDocument.
namespace document {
enum : DISPID {
  kRecording = 1,
  kTitle = 2,
  kGetFrameWindowHandle = 12,
  kIsValid = 15,
  kGetDimensionX = 17,
  kGetDimensionY = 18,
  kGetDimensionZ = 19,
  kGetDimensionTime = 20,
  kGetDimensionChannels = 21,
  kGetVoxelSizeX = 22,
  kGetVoxelSizeY = 24,
  kGetVoxelSizeZ = 26,
  kGetOriginZ = 32,
  kIsScanTypeLineScan = 40,
  kIsScanTypeMeanOfRoi = 41,
  kGetTimeStamp = 50,
  kGetChannelColor = 44,
  kIsBusy = 59,
  kSaveToDatabase = 60,
  kGetSubregion = 71,
  kIsScanTypePointScan = 72,
};
}

// IOldRastrion (the scan controller's compatibility object, Rastrion).
namespace oldrastrion {
enum : DISPID { kIsScanning = 49, kSetScannerPositions = 72, kGetReadBackState = 94 };
}

}  // namespace yrel::session::testing
