/*
 * Binds one recording object of the data server together with its tracks, lasers, timers and
 * markers, and passes scan parameters between callers and that object. Attach has to succeed
 * first: it sets m_bConnected, which the parameter readers and writers test, and Detach clears it
 * again. No parameter is cached here, so a reader asks the server on each call and a change-only
 * writer compares with the server's present value. Plain parameters come from the macros; the
 * longer functions add rounding, events or a track update, and there the order of the steps
 * matters.
 */
#include "automation/data/DarvoRecording.h"

#include <cmath>
#include <cstring>

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/ModeNames.h"
#include "automation/core/OwnEvents.h"
#include "automation/data/CollectionItems.h"
#include "automation/data/DarvoSite.h"
#include "automation/data/TrackUpdates.h"
#include "platform/atl/AtlBase.h"


// Virtual dispatch inside a constructor stops at this class, so a derived class has to run its own
// Initialize.
CDarvoRecording::CDarvoRecording() { CDarvoRecording::Initialize(); }

// Detach comes first because Reset forgets the owner and does not itself release the five proxies
// by name.
CDarvoRecording::~CDarvoRecording() {
  Detach();
  Reset();
}

// The base part runs first, so the values set here are the ones that stay.
void CDarvoRecording::Initialize() {
  CKqvBase::Initialize();
  m_strClassName = "CDarvoRecording";
  owner_ = nullptr;
}

// The owner pointer is dropped without a Release, as it is not owned.
void CDarvoRecording::Reset() {
  CKqvBase::Reset();
  owner_ = nullptr;
}

// Both checks come before darvo.Recording(), so no recording is requested that nobody would take
// over.
BOOL CDarvoRecording::AttachCurrent(CKqvInterface* owner, CKqvProxy<IDarvo>& darvo) {
  if (!owner || !darvo.m_lpDispatch) return FALSE;
  return Attach(owner, darvo.Recording());
}

// The caller gives its reference away in every case: it is released here when the owner is null or
// the binding fails, so the caller must not release it again.
BOOL CDarvoRecording::Attach(CKqvInterface* owner, IDispatch* recording) {
  if (!owner || !recording) {
    if (recording) recording->Release();
    return FALSE;
  }
  owner_ = owner;
  // On failure the reference still belongs to this function and has to be given back.
  if (!AttachObject(&recording_, recording, "")) {
    recording->Release();
    m_bConnected = FALSE;
    return FALSE;
  }
  try {
    // The && chain stops at the first collection that fails and leaves the later ones unbound. The
    // recording itself stays attached then, until Detach, although the result is FALSE.
    m_bConnected = kqv::BindCollection(*this, tracks_, recording_, recording_.Tracks(), "Tracks") &&
                   kqv::BindCollection(*this, lasers_, recording_, recording_.Lasers(), "Lasers") &&
                   kqv::BindCollection(*this, timers_, recording_, recording_.Timers(), "Timers") &&
                   kqv::BindCollection(*this, markers_, recording_, recording_.Markers(), "Markers");
  } catch (CException* e) {  // a collection the server does not hand out
    // MFC exceptions caught by pointer are freed with Delete. The throw also skipped the
    // assignment above, so the flag has to be cleared by hand.
    e->Delete();
    m_bConnected = FALSE;
  }
  return m_bConnected;
}

// The collections go before the recording they were obtained from. The destructor runs this after
// a failed or absent Attach too, so it has to cope with proxies that were not bound.
void CDarvoRecording::Detach() {
  DetachObject(&lasers_, "Lasers");
  DetachObject(&tracks_, "Tracks");
  DetachObject(&markers_, "Markers");
  DetachObject(&timers_, "Timers");
  DetachObject(&recording_, "Recording");
  m_bConnected = FALSE;
}

// The source needs a bound recording but not its collections: its m_bConnected is not asked.
BOOL CDarvoRecording::Copy(CDarvoRecording* source) {
  if (!m_bConnected || !source || !source->recording_.m_lpDispatch) return FALSE;
  // Holds a reference of its own on the source's recording while the server copies.
  CComPtr<IDispatch> held(source->recording_.m_lpDispatch);
  return recording_.Copy(held.p) != 0;
}

// ---- scan parameters --------------------------------------------------------

#define KQV_TEXT(Name, Server)                                                                  \
  CString CDarvoRecording::Get##Name() { return m_bConnected ? recording_.get_##Server() : CString(); } \
  void CDarvoRecording::Set##Name(LPCSTR text) {                                                \
    if (m_bConnected && !kqv::SameText(recording_.get_##Server(), text)) recording_.put_##Server(text ? text : ""); \
  }
// The server's value is converted to T before the comparison, so both sides have the wrapper's
// type. Doubles are compared exactly: with 2.0 stored, 2.0 is not sent but 2.0001 is.
#define KQV_VALUE(T, Name, Server)                                                                          \
  T CDarvoRecording::Get##Name() { return m_bConnected ? static_cast<T>(recording_.get_##Server()) : T(0); } \
  void CDarvoRecording::Set##Name(T value) {                                                                \
    if (m_bConnected && static_cast<T>(recording_.get_##Server()) != value) recording_.put_##Server(value);  \
  }
// Change-only, then the own event of that label.
#define KQV_VALUE_EVENT(T, Name, Server, Label)                                                             \
  T CDarvoRecording::Get##Name() { return m_bConnected ? static_cast<T>(recording_.get_##Server()) : T(0); } \
  void CDarvoRecording::Set##Name(T value) {                                                                \
    if (!m_bConnected || static_cast<T>(recording_.get_##Server()) == value) return;                        \
    recording_.put_##Server(value);                                                                         \
    ThrowOwnPropertyEvent(Label, 1, value);                                                                 \
  }
// No comparison with the stored value, so setting the same value twice reaches the server twice.
#define KQV_ALWAYS(T, Name, Server)                                                                         \
  T CDarvoRecording::Get##Name() { return m_bConnected ? static_cast<T>(recording_.get_##Server()) : T(0); } \
  void CDarvoRecording::Set##Name(T value) {                                                                \
    if (m_bConnected) recording_.put_##Server(value);                                                       \
  }
// "None" while not connected.
#define KQV_TRIGGER(Name)                                                                                   \
  CString CDarvoRecording::Get##Name() {                                                                    \
    return m_bConnected ? recording_.get_##Name() : KqvLoadString(IDS_NOTHING_SELECTED, "None");            \
  }                                                                                                         \
  void CDarvoRecording::Set##Name(LPCSTR text) {                                                            \
    if (m_bConnected && !kqv::SameText(recording_.get_##Name(), text)) recording_.put_##Name(text ? text : "");  \
  }
// Name is the whole method name here, without a pasted "Get", which lets a method and its server
// call be spelled differently.
#define KQV_READ(T, Name, Server) \
  T CDarvoRecording::Name() { return m_bConnected ? static_cast<T>(recording_.Server()) : T(0); }

// Wrapper and server names differ in places: frames are planes and stacks are volumes on the
// server. The event label is a separate argument since it follows neither side throughout, as
// "LinesPerPlane" and "FramesPerStack" show.
KQV_TEXT(Name, Name)
KQV_TEXT(Description, Description)
KQV_TEXT(Notes, Notes)
KQV_VALUE_EVENT(LONG, LinesPerFrame, LinesPerPlane, "LinesPerPlane")
KQV_VALUE_EVENT(LONG, FramesPerStack, PlanesPerVolume, "FramesPerStack")
KQV_VALUE_EVENT(LONG, StacksPerRecord, StacksPerRecord, "StacksPerRecord")
KQV_VALUE(double, Rotation, Rotation)
KQV_VALUE(double, Nutation, Nutation)
KQV_VALUE(double, Precession, Precession)
KQV_VALUE(double, Sample0X, Sample0X)
KQV_VALUE(double, Sample0Y, Sample0Y)
KQV_VALUE(double, Sample0Z, Sample0Z)
KQV_TEXT(Objective, AvailableObjective)
KQV_VALUE(double, ZoomX, ZoomX)
KQV_VALUE(double, ZoomY, ZoomY)
KQV_VALUE(double, ZoomZ, ZoomZ)
KQV_TEXT(ScanType, ScanType)
KQV_VALUE_EVENT(SHORT, TimeSeries, TimeSeries, "TimeSeries")
KQV_VALUE_EVENT(LONG, ScanDirection, ScanDirection, "ScanDirection")
KQV_VALUE_EVENT(SHORT, UseROIs, UseROIs, "ScanUseROIs")
KQV_VALUE(LONG, StartScanEvent, StartScanEvent)
KQV_VALUE(LONG, StopScanEvent, StopScanEvent)
KQV_TRIGGER(StartScanTriggerIn)
KQV_TRIGGER(StopScanTriggerIn)
KQV_TRIGGER(StartScanTriggerOut)
KQV_TRIGGER(StopScanTriggerOut)
KQV_VALUE(DATE, StartScanTime, StartScanTime)
KQV_VALUE(DATE, StopScanTime, StopScanTime)
KQV_ALWAYS(SHORT, FitFramesizeToROIs, FitFramesizeToROIs)
KQV_ALWAYS(SHORT, NoodleMode, NoodleMode)
KQV_VALUE(double, FocusPosABC1, PositionBCCorrectionFirst)
KQV_VALUE(double, FocusPosABC2, PositionBCCorrectionLast)
KQV_VALUE(SHORT, UseBCCorrection, UseABCCorrection)
// 16 bits on the data server's side, widened here.
LONG CDarvoRecording::GetLineStepNumber() { return m_bConnected ? LONG(recording_.get_InterpolationY()) : 0; }
// The comparison is made in LONG and the narrowing happens on sending, so steps has to fit 16 bits
// (at most 32767) to arrive unchanged.
void CDarvoRecording::SetLineStepNumber(LONG steps) {
  if (m_bConnected && LONG(recording_.get_InterpolationY()) != steps) recording_.put_InterpolationY(SHORT(steps));
}
KQV_VALUE(LONG, CameraBinning, CameraBinning)
KQV_VALUE(LONG, CameraSuperSampling, CameraSuperSampling)
KQV_VALUE(LONG, CameraFrameWidth, CameraFrameWidth)
KQV_VALUE(LONG, CameraFrameHeight, CameraFrameHeight)
KQV_VALUE(double, CameraOffsetX, CameraOffsetX)
KQV_VALUE(double, CameraOffsetY, CameraOffsetY)
CString CDarvoRecording::GetSampleData() { return m_bConnected ? recording_.GetSampleData() : CString(); }
KQV_READ(double, GetSampleSpacing, GetSampleSpacing)
KQV_READ(double, GetLineSpacing, GetLineSpacing)
KQV_READ(DATE, GetSample0Time, GetSample0Time)
KQV_READ(SHORT, IsOrginalScanData, IsOriginalScanData)
CString CDarvoRecording::GetProcessingSummary() {
  return m_bConnected ? recording_.GetProcessingSummary() : CString();
}
KQV_READ(double, GetFrameWidth, GetPlaneWidth)
KQV_READ(double, GetFrameHeight, GetPlaneHeight)
KQV_READ(double, GetStackDepth, GetVolumeDepth)
KQV_READ(LONG, GetNumberOfChannels, GetNumberOfChannels)
#undef KQV_TEXT
#undef KQV_VALUE
#undef KQV_VALUE_EVENT
#undef KQV_ALWAYS
#undef KQV_TRIGGER
#undef KQV_READ

LONG CDarvoRecording::GetSamplesPerLine() { return m_bConnected ? recording_.get_SamplesPerLine() : 0; }

void CDarvoRecording::SetSamplesPerLine(LONG samples) {
  if (!m_bConnected) return;
  if (!kqv::SameText(recording_.get_ScanMode(), kqv::MakeScanModeName(0))) {
    // Integer division drops the remainder: 514 becomes 512, while 3 becomes 0 and is raised to 4
    // by the next line.
    samples = samples / 4 * 4;
    if (samples < 4) samples = 4;
  }
  // Compared after the rounding, so asking for 514 with 512 stored sends nothing and raises no
  // event.
  if (samples == recording_.get_SamplesPerLine()) return;
  recording_.put_SamplesPerLine(samples);
  ThrowOwnPropertyEvent("SamplesPerLine", 1, samples);
}

double CDarvoRecording::GetFrameSpacing() { return m_bConnected ? recording_.get_PlaneSpacing() : 0.0; }

void CDarvoRecording::SetFrameSpacing(double micrometres) {
  if (!m_bConnected) return;
  // Read before the write because the event carries the old spacing. Going from 1.0 to 1.0005 is
  // sent without an event.
  const double before = recording_.get_PlaneSpacing();
  if (std::fabs(micrometres - before) > 0.001) ThrowOwnPropertyEvent("FrameSpacing", 1, before);
  recording_.put_PlaneSpacing(micrometres);
}

CString CDarvoRecording::GetScanMode() { return m_bConnected ? recording_.get_ScanMode() : CString(); }

void CDarvoRecording::SetScanMode(LPCSTR mode) {
  const char* text = mode ? mode : "";
  if (!m_bConnected || kqv::SameText(recording_.get_ScanMode(), text)) return;
  recording_.put_ScanMode(text);
  // Runs after the mode is written and before the event, so the tracks have been updated when
  // "ScanMode" is raised.
  kqv::UpdateTracksAfterChange(owner_, -1);
  ThrowOwnPropertyEvent("ScanMode", 1, text);
  // A line length set in the point scan may be no multiple of 4. SetSamplesPerLine reads the mode
  // back from the server, so this has to follow put_ScanMode; a length of 1 then becomes 4 and
  // raises "SamplesPerLine" after "ScanMode".
  if (!kqv::SameText(kqv::MakeScanModeName(0), text)) SetSamplesPerLine(GetSamplesPerLine());
}

CString CDarvoRecording::GetSpecialScanMode() { return m_bConnected ? recording_.get_SpecialScanMode() : CString(); }

// A null mode counts as the empty text. Unlike SetScanMode, neither the tracks nor the line length
// are touched.
void CDarvoRecording::SetSpecialScanMode(LPCSTR mode) {
  const char* text = mode ? mode : "";
  if (!m_bConnected || kqv::SameText(recording_.get_SpecialScanMode(), text)) return;
  recording_.put_SpecialScanMode(text);
  ThrowOwnPropertyEvent("SpecialScanMode", 1, text);
}

BOOL CDarvoRecording::LockHardware(BOOL lock) {
  if (!m_bConnected) return FALSE;
  // Any non-zero lock is turned into VARIANT_TRUE, which is -1 in 16 bits, rather than passed on
  // as it came.
  return recording_.LockHardware(SHORT(lock ? VARIANT_TRUE : VARIANT_FALSE)) != 0;
}
