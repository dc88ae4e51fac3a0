#pragma once
// Byte offsets of the fields of the compatibility records.
#include "interfaces/scan/OldRastrion.h"
#include "scan/compat/OldRecord.h"

namespace yrel::scan::records {

using Recording = COldRecord<kRecordingBlockSize>;
using Track = COldRecord<kTrackRecordSize>;
using Illumination = COldRecord<kIlluminationChannelRecordSize>;
using Detection = COldRecord<kDetectionChannelRecordSize>;
using Splitter = COldRecord<kBeamSplitterRecordSize>;
using DataChannel = COldRecord<kDataChannelRecordSize>;
using Timer = COldRecord<kTimerRecordSize>;
using Marker = COldRecord<kMarkerRecordSize>;

namespace recording {
enum : int {
  SamplesPerLine = 0, LinesPerPlane = 4, PlanesPerVolume = 8, StacksPerRecord = 12, InterpolationY = 16,
  SpacingSample = 20, SpacingLine = 28, SpacingPlane = 36, Rotation = 44, Sample0X = 68, Sample0Y = 76,
  Sample0Z = 84, PositionBCCorrectionFirst = 92, PositionBCCorrectionLast = 100, AvailableObjective = 108,
  ZoomX = 158, ZoomY = 166, ZoomZ = 174, Reserved = 182, ScanMode = 186, SpecialScanMode = 190, TimeSeries = 194,
  ScanDirection = 198, BCCorrection = 206, StartScanTriggerIn = 214, StopScanTriggerIn = 218,
  StartScanTriggerOut = 222, StopScanTriggerOut = 226, StartScanEvent = 230, StopScanEvent = 234,
  StartScanTime = 238, StopScanTime = 246, CameraBinning = 254, CameraSuperSampling = 258, CameraFrameWidth = 262,
  CameraFrameHeight = 266, CameraOffsetX = 270, CameraOffsetY = 278,
};
}
namespace track {
enum : int {
  TrackName = 0, MultiplexType = 50, MultiplexOrder = 54, SamplingMode = 58, SamplingMethod = 62,
  SamplingNumber = 66, SampleObservationTime = 70, IDAvailableCollimator1 = 78, CollimatorPosition1 = 128,
  IDAvailableCollimator2 = 132, CollimatorPosition2 = 182, Acquire = 186, TriggerIn = 190, TriggerOut = 194,
  IsBleachTrack = 198, IsBleachAfterScanNumber = 202, FieldStop = 206, FieldStopValue = 256,
  CondensorFrontlens = 264, CondensorFrontlensPosition = 314, CondensorAperture = 318,
  CondensorApertureValue = 368, CondensorRevolver = 376, CondensorFilter = 426, TransmissionFilterset1 = 476,
  TransmissionFilterset2 = 526, Transmission1 = 576, Transmission2 = 584, TubeLens = 592, TubeLensPosition = 642,
  BleachRepeat = 692, EnableSpotBleachPosition = 696, SpotBleachPositionX = 700, SpotBleachPositionY = 708,
  BleachPositionZ = 716, UseBleachParameters = 724, BleachScanNumber = 728, BleachCount = 732,
  TimeBetweenStacks = 736, ZovCenterWavelength = 744,
};
}
namespace illumination {
enum : int { Name = 0, Wavelength = 50, Power = 58, PowerFirstImage = 66, PowerLastImage = 74, Acquire = 82 };
}
namespace detection {
enum : int {
  Name = 0, IDPotentialFilter = 250, DetectorGain = 450, DetectorGainFirstImage = 458, DetectorGainLastImage = 466,
  AmplifierGain = 474, AmplifierGainFirstImage = 482, AmplifierGainLastImage = 490, AmplifierOffset = 498,
  AmplifierOffsetFirstImage = 506, AmplifierOffsetLastImage = 514, PinholeDiameter = 522, Acquire = 542,
  ZovSpectralScanChannels = 546, ZovWavelengthStart1 = 550, ZovWavelengthEnd1 = 558, ZovWavelengthStart2 = 566,
  ZovWavelengthEnd2 = 574,
};
}
namespace splitter {
enum : int { IDAvailableFilterSet = 0, IDPotentialFilter = 50 };
}
namespace data {
enum : int {
  Name = 0, RatioType = 50, Constants = 54, UnmixGain = 310, UnmixOffset = 318, RatioChannel1 = 326,
  RatioChannel2 = 376, RatioTrack1 = 426, RatioTrack2 = 430, FirstImages1 = 434, FirstImages2 = 438, MMFIndex = 442,
  BitsPerSample = 446, SampleType = 450, Acquire = 454,
};
}
namespace timer {
enum : int { TriggerIn = 0, TriggerOut = 4, TimeInterval = 8 };
}
namespace marker {
enum : int { TriggerIn = 0, TriggerOut = 4 };
}

}  // namespace yrel::scan::records
