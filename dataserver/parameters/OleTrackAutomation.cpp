// The automation face of a track: its properties and its four channel collections.
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleTrack.h"

// Each line below expands to a get_ and a put_ slot over the track's own Get and Set functions, so
// a rule about a value belongs in the setter, not here. A put slot returns S_OK whatever the
// setter did. Text crosses as UTF-8, and the pointer a setter receives is valid only for that
// call. Putting 5 into EnableSpotBleachPosition stores 1 and reads back as -1. EnableBleachRepeat
// is read from the sign of the repeat value: a stored 5 is on, a stored -4 is off with 5
// remembered.
YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleTrack, COleAndDatabaseCommandTarget, IOleTrack)
YREL_AUTOMATION_TEXT(COleTrack, Name)
YREL_AUTOMATION_VALUE(COleTrack, TimeBetweenStacks, DOUBLE)
YREL_AUTOMATION_VALUE(COleTrack, SampleObservationTime, DOUBLE)
YREL_AUTOMATION_VALUE(COleTrack, SamplingMode, LONG)
YREL_AUTOMATION_VALUE(COleTrack, SamplingMethod, LONG)
YREL_AUTOMATION_VALUE(COleTrack, SamplingNumber, LONG)
YREL_AUTOMATION_VALUE(COleTrack, MultiplexType, LONG)
YREL_AUTOMATION_VALUE(COleTrack, MultiplexOrder, LONG)
YREL_AUTOMATION_TEXT(COleTrack, IDAvailableCollimator1)
YREL_AUTOMATION_VALUE(COleTrack, CollimatorPosition1, LONG)
YREL_AUTOMATION_TEXT(COleTrack, IDAvailableCollimator2)
YREL_AUTOMATION_VALUE(COleTrack, CollimatorPosition2, LONG)
YREL_AUTOMATION_VALUE(COleTrack, Acquire, SHORT)
YREL_AUTOMATION_VALUE(COleTrack, IsBleachTrack, SHORT)
YREL_AUTOMATION_VALUE(COleTrack, IsBleachAfterScanNumber, SHORT)
YREL_AUTOMATION_VALUE(COleTrack, UseBleachParameters, SHORT)
YREL_AUTOMATION_VALUE(COleTrack, BleachScanNumber, LONG)
YREL_AUTOMATION_TEXT(COleTrack, TriggerIn)
YREL_AUTOMATION_TEXT(COleTrack, TriggerOut)
YREL_AUTOMATION_VALUE(COleTrack, IsRatioTrack, SHORT)
YREL_AUTOMATION_VALUE(COleTrack, BleachCount, LONG)
YREL_AUTOMATION_VALUE(COleTrack, ZovCenterWavelength, DOUBLE)
YREL_AUTOMATION_TEXT(COleTrack, IDCondensorFrontlens)
YREL_AUTOMATION_VALUE(COleTrack, CondensorFrontlens, SHORT)
YREL_AUTOMATION_TEXT(COleTrack, IDFieldStop)
YREL_AUTOMATION_VALUE(COleTrack, FieldStopValue, DOUBLE)
YREL_AUTOMATION_TEXT(COleTrack, IDCondensorAperture)
YREL_AUTOMATION_VALUE(COleTrack, CondensorAperture, DOUBLE)
YREL_AUTOMATION_TEXT(COleTrack, IDCondensorRevolver)
YREL_AUTOMATION_TEXT(COleTrack, CondensorFilter)
YREL_AUTOMATION_TEXT(COleTrack, IDTransmissionFilter1)
YREL_AUTOMATION_VALUE(COleTrack, TransmissionFilterAttenuation1, DOUBLE)
YREL_AUTOMATION_TEXT(COleTrack, IDTransmissionFilter2)
YREL_AUTOMATION_VALUE(COleTrack, TransmissionFilterAttenuation2, DOUBLE)
YREL_AUTOMATION_VALUE(COleTrack, EnableBleachRepeat, SHORT)
YREL_AUTOMATION_VALUE(COleTrack, BleachRepeat, LONG)
YREL_AUTOMATION_VALUE(COleTrack, EnableSpotBleachPosition, SHORT)
YREL_AUTOMATION_VALUE(COleTrack, SpotBleachPositionX, DOUBLE)
YREL_AUTOMATION_VALUE(COleTrack, SpotBleachPositionY, DOUBLE)
YREL_AUTOMATION_VALUE(COleTrack, BleachPositionZ, DOUBLE)
YREL_AUTOMATION_TEXT(COleTrack, IDTubeLens)
YREL_AUTOMATION_TEXT(COleTrack, TubeLensPosition)

STDMETHODIMP COleTrack::DetectionChannels(IDispatch** collection) {
  // The call without arguments picks the C++ overload, so even this read can create the
  // collection. ReturnDispatch adds a reference that the caller must release, while the track goes
  // on owning the collection.
  return yrel::document::ReturnDispatch(collection, DetectionChannels());
}
STDMETHODIMP COleTrack::IlluminationChannels(IDispatch** collection) {
  return yrel::document::ReturnDispatch(collection, IlluminationChannels());
}
STDMETHODIMP COleTrack::BeamSplitters(IDispatch** collection) {
  // A null collection would leave as a null pointer with S_OK, so a client has to test the pointer
  // as well as the result.
  return yrel::document::ReturnDispatch(collection, BeamSplitters());
}
STDMETHODIMP COleTrack::DataChannels(IDispatch** collection) {
  // The argument is evaluated before ReturnDispatch tests the out pointer, so the collection is
  // requested even when the call ends in E_POINTER.
  return yrel::document::ReturnDispatch(collection, DataChannels());
}
