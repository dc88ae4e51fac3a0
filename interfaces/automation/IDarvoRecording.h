/*
 * Declares the COM face of a recording as a single macro list, builds the dual interface from it,
 * and then gives the class id and the help text tied to that id. Scan parameters are read-write
 * properties, while tracks, lasers, markers and timers each come as a family: a count, an add by
 * name, a remove by index, and lookups that hand out an interface pointer. A track obtained here
 * leads on to the channels and beam splitters declared with IDarvoTrack. The signatures name those
 * object types, which is why their headers come first. Compiled and late-bound callers alike rely
 * on the order, numbers and names below.
 */
#pragma once
// A recording (coclass DarvoRecording): the current recording of the data
// server, or one a database or a document holds: its scan parameters, its
// tracks, lasers, markers and timers with their objects, the depth
// correction and the copy from another recording. Object members answer
// Successful 1 with the object, or 0 with S_FALSE; GetRecording answers an
// id of the object that only Copy of another recording of this process
// turns back into it. The function table follows the member order below
// (the camera properties put first). DISPIDs and identities are a contract.
#include "interfaces/automation/IDarvoDetectionChannel.h"
#include "interfaces/automation/IDarvoLaser.h"
#include "interfaces/automation/IDarvoMarkers.h"
#include "interfaces/automation/IDarvoTimers.h"
#include "interfaces/automation/IDarvoTrack.h"
#include "platform/com/DispatchInterface.h"
#include "platform/com/TypeHelp.h"

// The brackets around each parameter list keep its commas inside one macro argument. Each row but
// the last must end in a backslash with nothing after it, and a // comment between rows would
// swallow the rows below, because lines are joined before comments are removed. Successful has two
// forms: object lookups fill a SHORT with 1, while adds and removes return a VARIANT_BOOL, whose
// true is -1. A test for nonzero suits both; comparing a lookup's 1 with VARIANT_TRUE fails. DATE
// values count days, so 1.5 is noon on 31 December 1899.
#define IDARVORECORDING_MEMBERS(M) \
  YREL_DISP_RW(M, 1, Name, BSTR) \
  YREL_DISP_RW(M, 2, Description, BSTR) \
  YREL_DISP_RW(M, 3, Notes, BSTR) \
  YREL_DISP_RW(M, 4, SamplesPerLine, LONG) \
  YREL_DISP_RW(M, 5, LinesPerFrame, LONG) \
  YREL_DISP_RW(M, 6, FramesPerStack, LONG) \
  YREL_DISP_RW(M, 7, StacksPerRecord, LONG) \
  YREL_DISP_RW(M, 8, FrameSpacing, DOUBLE) \
  YREL_DISP_RW(M, 9, Rotation, DOUBLE) \
  YREL_DISP_RW(M, 10, Nutation, DOUBLE) \
  YREL_DISP_RW(M, 11, Precession, DOUBLE) \
  YREL_DISP_RW(M, 12, Sample0X, DOUBLE) \
  YREL_DISP_RW(M, 13, Sample0Y, DOUBLE) \
  YREL_DISP_RW(M, 14, Sample0Z, DOUBLE) \
  YREL_DISP_RW(M, 15, Objective, BSTR) \
  YREL_DISP_RW(M, 16, ZoomX, DOUBLE) \
  YREL_DISP_RW(M, 17, ZoomY, DOUBLE) \
  YREL_DISP_RW(M, 18, ZoomZ, DOUBLE) \
  YREL_DISP_RW(M, 19, ScanType, BSTR) \
  YREL_DISP_RW(M, 20, ScanMode, BSTR) \
  YREL_DISP_RW(M, 21, TimeSeries, VARIANT_BOOL) \
  YREL_DISP_RW(M, 22, SpecialScanMode, BSTR) \
  YREL_DISP_RW(M, 23, ScanDirection, LONG) \
  YREL_DISP_RW(M, 24, StartScanTriggerIn, BSTR) \
  YREL_DISP_RW(M, 25, StopScanTriggerIn, BSTR) \
  YREL_DISP_RW(M, 26, StartScanTriggerOut, BSTR) \
  YREL_DISP_RW(M, 27, StopScanTriggerOut, BSTR) \
  YREL_DISP_RW(M, 28, StartScanEvent, LONG) \
  YREL_DISP_RW(M, 29, StopScanEvent, LONG) \
  YREL_DISP_RW(M, 30, StartScanTime, DATE) \
  YREL_DISP_RW(M, 31, StopScanTime, DATE) \
  YREL_DISP_RW(M, 32, UseROIs, VARIANT_BOOL) \
  YREL_DISP_RW(M, 33, FitFramesizeToROIs, VARIANT_BOOL) \
  YREL_DISP_RW(M, 34, NoodleMode, VARIANT_BOOL) \
  M(METHOD, 35, SampleData, (RETVAL BSTR * value)) \
  M(METHOD, 36, LineSpacing, (RETVAL DOUBLE * value)) \
  M(METHOD, 37, Sample0Time, (RETVAL DATE * value)) \
  M(METHOD, 38, IsOrginalScanData, (RETVAL VARIANT_BOOL * value)) \
  M(METHOD, 39, ProcessingSummary, (RETVAL BSTR * value)) \
  M(METHOD, 40, FrameWidth, (RETVAL DOUBLE * value)) \
  M(METHOD, 41, FrameHeight, (RETVAL DOUBLE * value)) \
  M(METHOD, 42, Copy, (IDispatch * Source, RETVAL VARIANT_BOOL * pVal)) \
  M(METHOD, 43, StackDepth, (RETVAL DOUBLE * value)) \
  M(METHOD, 44, SampleSpacing, (RETVAL DOUBLE * value)) \
  M(METHOD, 45, NumberOfChannels, (RETVAL LONG * value)) \
  M(METHOD, 46, TrackCount, (RETVAL LONG * value)) \
  M(METHOD, 47, TrackRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 48, LaserCount, (RETVAL LONG * value)) \
  M(METHOD, 49, LaserRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 50, TrackAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 51, LaserAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 52, LaserObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoLaser * *object)) \
  M(METHOD, 53, LaserObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoLaser * *object)) \
  M(METHOD, 54, TrackObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoTrack * *track)) \
  M(METHOD, 55, TrackObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoTrack * *track)) \
  M(METHOD, 56, TrackObjectByMultiplexOrder, (LONG Index, SHORT * Successful, RETVAL IDarvoTrack * *track)) \
  M(METHOD, 57, MarkersCount, (RETVAL LONG * value)) \
  M(METHOD, 58, MarkersObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoMarkers * *object)) \
  M(METHOD, 59, MarkersRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 60, MarkersAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 61, TimersCount, (RETVAL LONG * value)) \
  M(METHOD, 62, TimersObjectByIndex, (LONG Index, SHORT * Successful, RETVAL IDarvoTimers * *object)) \
  M(METHOD, 63, TimersRemove, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 64, TimersAddNew, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 65, MarkersObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoMarkers * *object)) \
  M(METHOD, 66, TimersObjectByName, (BSTR Name, SHORT * Successful, RETVAL IDarvoTimers * *object)) \
  M(METHOD, 67, DetectionChannelOfActiveOrder, (LONG Order, SHORT * Successful, RETVAL IDarvoDetectionChannel * *channel)) \
  M(METHOD, 68, TrackAddNewBleach, (BSTR Name, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 69, TrackObjectRatio, (SHORT * Successful, RETVAL IDarvoTrack * *track)) \
  M(METHOD, 70, TrackRatioCount, (RETVAL LONG * value)) \
  M(METHOD, 71, TrackRemoveByMultiplexOrder, (LONG Index, RETVAL VARIANT_BOOL * Successful)) \
  M(METHOD, 72, GetActiveTrackCount, (RETVAL LONG * value)) \
  M(METHOD, 73, MakeNewTrackName, (RETVAL BSTR * value)) \
  M(METHOD, 74, TrackObjectBleach, (SHORT * Successful, RETVAL IDarvoTrack * *track)) \
  M(METHOD, 75, TimeIntervalActivated, (LONG Timer)) \
  M(METHOD, 76, LoadSaveConfiguration, (RETVAL VARIANT_BOOL * pVal)) \
  M(METHOD, 77, SaveMarkerSetting, (BSTR SettingName, RETVAL VARIANT_BOOL * pVal)) \
  M(METHOD, 78, LoadMarkerSetting, (BSTR SettingName, RETVAL VARIANT_BOOL * pVal)) \
  M(METHOD, 79, LoadTimerSetting, (BSTR SettingName, RETVAL VARIANT_BOOL * pVal)) \
  M(METHOD, 80, SaveTimerSetting, (BSTR SettingName, RETVAL VARIANT_BOOL * pVal)) \
  YREL_DISP_RW(M, 81, UseBCCorrection, VARIANT_BOOL) \
  YREL_DISP_RW(M, 82, FocusPosABC1, DOUBLE) \
  YREL_DISP_RW(M, 83, FocusPosABC2, DOUBLE) \
  M(METHOD, 84, SetABC1Reference, (RETVAL VARIANT_BOOL * pVal)) \
  M(METHOD, 85, SetABC2Reference, (RETVAL VARIANT_BOOL * pVal)) \
  M(METHOD, 86, DoZCorrection, (RETVAL VARIANT_BOOL * pVal)) \
  YREL_DISP_RW(M, 87, LineStepNumber, LONG) \
  M(METHOD, 88, TrackObjectLambda, (SHORT * Successful, RETVAL IDarvoTrack * *track)) \
  M(METHOD, 89, GetNormalTrackCount, (RETVAL LONG * value)) \
  M(PROPPUT, 90, CameraBinning, (LONG value)) M(PROPGET, 90, CameraBinning, (RETVAL LONG * value)) \
  M(PROPPUT, 91, CameraSuperSampling, (LONG value)) M(PROPGET, 91, CameraSuperSampling, (RETVAL LONG * value)) \
  M(PROPPUT, 92, CameraFrameWidth, (LONG value)) M(PROPGET, 92, CameraFrameWidth, (RETVAL LONG * value)) \
  M(PROPPUT, 93, CameraFrameHeight, (LONG value)) M(PROPGET, 93, CameraFrameHeight, (RETVAL LONG * value)) \
  M(PROPPUT, 94, CameraOffsetX, (DOUBLE value)) M(PROPGET, 94, CameraOffsetX, (RETVAL DOUBLE * value)) \
  M(PROPPUT, 95, CameraOffsetY, (DOUBLE value)) M(PROPGET, 95, CameraOffsetY, (RETVAL DOUBLE * value)) \
  M(METHOD, 100, GetRecording, (RETVAL LONG * pVal))
// The list is passed by name without brackets, so it is not expanded until the interface macro
// applies it. Slots follow row order after the seven functions of IDispatch (0 to 6), with two
// slots for a read-write property. SampleData therefore sits at 7 + 34 x 2 = 75, and CameraBinning
// has its put at 134 and its get at 135. Inserting, moving or swapping a row makes compiled
// clients call the wrong function, so a changed layout needs a new interface id.
YREL_DUAL_INTERFACE(IDarvoRecording, IDispatch, IDARVORECORDING_MEMBERS, 0x03D080C2, 0x9DC4, 0x11D3, 0xA6, 0x4A, 0x00,
                    0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// This id names the class for creation and registration, whereas the one above names the interface
// for QueryInterface. The two differ only in the last digit of the first field (C3 against C2) and
// share one C++ type, so a mix-up compiles and shows only at run time. The definition must stay
// above the specialization below, which takes its address as template argument.
DEFINE_GUID(CLSID_DarvoRecording, 0x03D080C3, 0x9DC4, 0x11D3, 0xA6, 0x4A, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
// The class as its class information describes it.
template <>
struct yrel::com::CoClassHelpOf<&CLSID_DarvoRecording> {
  // Null means that no name is given here, which differs from an empty string: code that reads
  // this member has to test the pointer before using it as text.
  static constexpr const char* name = nullptr;
  // A narrow string literal that lives as long as the program, so the pointer may be kept and must
  // not be freed. It needs converting to wide characters before it can go out as a BSTR.
  static constexpr const char* text = "The recording object.";
};
