// The automation face of a recording: its properties over the recording's
// getters and setters, the derived values and sizes as methods, its four
// collections, the copy of another recording and the hardware lock.
#include "dataserver/parameters/OleLasers.h"
#include "dataserver/parameters/OleMarkers.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTimers.h"
#include "dataserver/parameters/OleTracks.h"

using yrel::document::ReturnBool;
using yrel::document::ReturnDispatch;
using yrel::document::ReturnText;
using yrel::document::ReturnValue;

// The interface map answers the recording's own IID and leaves other requests to the base class.
// The order of the property lines is free, since the interface declaration fixes the slot order; a
// new property needs a line here, its slots in the interface and a Get and Set pair in the class.
// VARIANT_BOOL properties go out through ReturnValue, not ReturnBool, so their Get functions have
// to deliver -1 for true themselves: a 1 would reach the client as 1.
YREL_IMPLEMENT_PARAMETER_AUTOMATION(COleRecording, COleAndDatabaseCommandTarget, IOleRecording)
YREL_AUTOMATION_TEXT(COleRecording, Name)
YREL_AUTOMATION_TEXT(COleRecording, Description)
YREL_AUTOMATION_TEXT(COleRecording, Notes)
YREL_AUTOMATION_VALUE(COleRecording, SamplesPerLine, LONG)
YREL_AUTOMATION_VALUE(COleRecording, LinesPerPlane, LONG)
YREL_AUTOMATION_VALUE(COleRecording, PlanesPerVolume, LONG)
YREL_AUTOMATION_VALUE(COleRecording, StacksPerRecord, LONG)
YREL_AUTOMATION_VALUE(COleRecording, PlaneSpacing, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, Rotation, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, Nutation, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, Precession, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, Sample0X, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, Sample0Y, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, Sample0Z, DOUBLE)
YREL_AUTOMATION_TEXT(COleRecording, AvailableObjective)
YREL_AUTOMATION_VALUE(COleRecording, ZoomX, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, ZoomY, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, ZoomZ, DOUBLE)
YREL_AUTOMATION_TEXT(COleRecording, ScanType)
YREL_AUTOMATION_TEXT(COleRecording, ScanMode)
YREL_AUTOMATION_VALUE(COleRecording, TimeSeries, VARIANT_BOOL)
YREL_AUTOMATION_TEXT(COleRecording, SpecialScanMode)
YREL_AUTOMATION_VALUE(COleRecording, ScanDirection, LONG)
YREL_AUTOMATION_VALUE(COleRecording, LineScanXyDisplaySize, LONG)
YREL_AUTOMATION_VALUE(COleRecording, UseROIs, VARIANT_BOOL)
YREL_AUTOMATION_VALUE(COleRecording, StartScanEvent, LONG)
YREL_AUTOMATION_VALUE(COleRecording, StopScanEvent, LONG)
YREL_AUTOMATION_TEXT(COleRecording, StartScanTriggerIn)
YREL_AUTOMATION_TEXT(COleRecording, StopScanTriggerIn)
YREL_AUTOMATION_TEXT(COleRecording, StartScanTriggerOut)
YREL_AUTOMATION_TEXT(COleRecording, StopScanTriggerOut)
YREL_AUTOMATION_VALUE(COleRecording, StartScanTime, DATE)
YREL_AUTOMATION_VALUE(COleRecording, StopScanTime, DATE)
YREL_AUTOMATION_VALUE(COleRecording, ScanToDisk, VARIANT_BOOL)
YREL_AUTOMATION_VALUE(COleRecording, FitFramesizeToROIs, VARIANT_BOOL)
YREL_AUTOMATION_VALUE(COleRecording, NoodleMode, VARIANT_BOOL)
YREL_AUTOMATION_VALUE(COleRecording, PositionBCCorrectionFirst, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, PositionBCCorrectionLast, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, UseABCCorrection, VARIANT_BOOL)
YREL_AUTOMATION_VALUE(COleRecording, InterpolationY, LONG)
YREL_AUTOMATION_VALUE(COleRecording, CameraBinning, LONG)
YREL_AUTOMATION_VALUE(COleRecording, CameraSuperSampling, LONG)
YREL_AUTOMATION_VALUE(COleRecording, CameraFrameWidth, LONG)
YREL_AUTOMATION_VALUE(COleRecording, CameraFrameHeight, LONG)
YREL_AUTOMATION_VALUE(COleRecording, CameraOffsetX, DOUBLE)
YREL_AUTOMATION_VALUE(COleRecording, CameraOffsetY, DOUBLE)

// Values read without the lock are the ones only the recording's own thread writes.
STDMETHODIMP COleRecording::GetSampleData(BSTR* value) { return ReturnText(value, m_sampleData); }
// The inner call has no argument and so picks the C++ overload that returns the number; the slot
// adds only the pointer test.
STDMETHODIMP COleRecording::GetSampleSpacing(DOUBLE* value) { return ReturnValue(value, GetSampleSpacing()); }
STDMETHODIMP COleRecording::GetLineSpacing(DOUBLE* value) { return ReturnValue(value, GetLineSpacing()); }
// An automation DATE is a double counting days, so a value ending in .25 means 06:00; the member
// is handed out without conversion.
STDMETHODIMP COleRecording::GetSample0Time(DATE* value) { return ReturnValue(value, m_sample0Time); }
// ReturnBool turns any non-zero value into -1, so a stored 1 leaves as VARIANT_TRUE and compares
// equal to True in a script.
STDMETHODIMP COleRecording::IsOriginalScanData(VARIANT_BOOL* value) { return ReturnBool(value, m_isOriginalScanData); }
STDMETHODIMP COleRecording::GetProcessingSummary(BSTR* value) { return ReturnText(value, m_processingSummary); }
// The five size slots depend on the order of m_images: width, height, planes, stacks, channels.
// Code that fills the array has to keep that order.
STDMETHODIMP COleRecording::GetImagesWidth(LONG* value) { return ReturnValue(value, m_images[0]); }
STDMETHODIMP COleRecording::GetImagesHeight(LONG* value) { return ReturnValue(value, Get(m_images[1])); }
STDMETHODIMP COleRecording::GetImagesNumberPlanes(LONG* value) { return ReturnValue(value, Get(m_images[2])); }
STDMETHODIMP COleRecording::GetImagesNumberStacks(LONG* value) { return ReturnValue(value, Get(m_images[3])); }
STDMETHODIMP COleRecording::GetImagesNumberChannels(LONG* value) { return ReturnValue(value, Get(m_images[4])); }
STDMETHODIMP COleRecording::GetPlaneWidth(DOUBLE* value) { return ReturnValue(value, m_planeWidth); }
STDMETHODIMP COleRecording::GetPlaneHeight(DOUBLE* value) { return ReturnValue(value, m_planeHeight); }
STDMETHODIMP COleRecording::GetVolumeDepth(DOUBLE* value) { return ReturnValue(value, m_volumeDepth); }
// This count comes from the recording's own function, not from m_images[4], so it need not match
// GetImagesNumberChannels.
STDMETHODIMP COleRecording::GetNumberOfChannels(LONG* value) { return ReturnValue(value, GetNumberOfChannels()); }

// As with the other three collections, the client receives a counted reference and must release
// it; a null list gives a null pointer with S_OK.
STDMETHODIMP COleRecording::Tracks(IDispatch** collection) { return ReturnDispatch(collection, GetTrackList()); }
STDMETHODIMP COleRecording::Lasers(IDispatch** collection) { return ReturnDispatch(collection, GetLaserList()); }
STDMETHODIMP COleRecording::Timers(IDispatch** collection) { return ReturnDispatch(collection, GetTimerList()); }
STDMETHODIMP COleRecording::Markers(IDispatch** collection) { return ReturnDispatch(collection, GetMarkerList()); }

STDMETHODIMP COleRecording::Copy(IDispatch* Source, VARIANT_BOOL* copied) {
  // Tested before anything is copied, so a call that cannot report its outcome leaves the
  // recording unchanged.
  if (!copied) return E_POINTER;
  // Only another recording object of this server is copied; any other
  // automation object (a track, a foreign recording) gives FALSE.
  auto* from = dynamic_cast<COleRecording*>(dynamic_cast<CCmdTarget*>(Source));
  // A null Source ends here too, since dynamic_cast of a null pointer yields null. The call still
  // returns S_OK, so a client has to look at the value and not only at the HRESULT.
  if (from == nullptr) return ReturnBool(copied, FALSE);
  // Zoom and offsets are taken over in a step of their own, and only the outcome of the following
  // step is returned. A FALSE from there therefore does not mean that nothing was copied.
  CopyZoomAndOffsets(*from);
  return ReturnBool(copied, CopyScanParametersFrom(from));
}

STDMETHODIMP COleRecording::ImageChFromDetectionCh(LONG TrackMultiplexOrder, BSTR DetectionChannelName,
                                                   LONG* index) {
  // The converted name is a temporary that lives until the end of this statement, so the inner
  // overload may read the pointer but must not keep it. Whatever index it returns goes out with
  // S_OK, and the client has to judge the number itself.
  return ReturnValue(index, ImageChFromDetectionCh(TrackMultiplexOrder,
                                                   yrel::document::TextOf(DetectionChannelName).c_str()));
}

STDMETHODIMP COleRecording::LockHardware(VARIANT_BOOL Lock, VARIANT_BOOL* previous) {
  // Without this early test the lock state could change while the caller never learns the previous
  // state, which it needs to restore the lock later.
  if (!previous) return E_POINTER;
  // The flag keeps its value in the cast, so VARIANT_TRUE arrives as -1 and the inner overload has
  // to test for non-zero, not for 1. Its result also goes out as it is, without being mapped to -1
  // or 0.
  return ReturnValue(previous, LockHardware(static_cast<short>(Lock)));
}

STDMETHODIMP COleRecording::TimeIntervalActivated(LONG lTimer) {
  // The cast steers the call to the overload that takes a plain long; an argument of type LONG
  // would match this slot itself.
  TimeIntervalActivated(static_cast<long>(lTimer));
  return S_OK;
}
