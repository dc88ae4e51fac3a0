/*
 * Moves collimators and pinholes to positions given for a wavelength, and searches a pinhole's
 * best X and Y by measuring. AdjustPinhole walks over positions with SignalAt, which moves the
 * drives and waits for them, then calls MeasureSignal, which runs an invisible scan and averages
 * its samples through AddLine. The collimator and pinhole objects work on a selected item, so
 * Select has to come before reads and moves. Both COM members answer S_OK once the out pointer is
 * valid and report the outcome through the flag.
 */
#include "automation/tools/CoCalibration.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "interfaces/automation/IDarvoRecordingDoc.h"
#include "interfaces/automation/IKetraCollimators.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "interfaces/automation/IKqvHardware.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/win/WinUser.h"

namespace {

VARIANT_BOOL Flag(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The flag by reference: it is read after the call has written it.
bool True(HRESULT hr, const VARIANT_BOOL& flag) { return SUCCEEDED(hr) && flag != VARIANT_FALSE; }

// Empties the thread's message queue and returns without waiting for further messages, so it can
// be called from a polling loop.
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The sum and count of the samples of one scanned line.
bool AddLine(IDarvoRecordingDoc* document, LONG channel, LONG line, double& sum, long long& count) {
  LONG samples = 0, bytes = 0;
  CComVariant data;
  if (FAILED(document->get_ScanLine(channel, 0, 0, line, &samples, &bytes, &data)) || !(data.vt & VT_ARRAY))
    return false;
  // With VT_BYREF the variant holds a pointer to the array pointer, so it takes one more step to
  // reach the array.
  SAFEARRAY* array = (data.vt & VT_BYREF) ? *data.pparray : data.parray;
  void* raw = nullptr;
  if (!array || FAILED(SafeArrayAccessData(array, &raw))) return false;
  // One byte per sample is read as 8-bit data, any other size as unsigned 16-bit data. The sums
  // are touched only after the array could be locked, so a failed line adds nothing.
  for (LONG i = 0; i < samples; ++i)
    sum += bytes == 1 ? static_cast<const unsigned char*>(raw)[i] : static_cast<const unsigned short*>(raw)[i];
  count += samples;
  SafeArrayUnaccessData(array);
  return true;
}

}  // namespace

CoCalibration::~CoCalibration() {
  if (kqv_) kqv_->Release();
}

IKqvCalibration* CoCalibration::Create(IKqv* kqv) {
  if (!kqv) return nullptr;
  CComObject<CoCalibration>* object = nullptr;
  if (FAILED(CComObject<CoCalibration>::CreateInstance(&object)) || !object) return nullptr;
  // CreateInstance hands out an object with a reference count of zero; this reference is the one
  // the caller receives. The reference on kqv is given back by the destructor.
  object->AddRef();
  kqv->AddRef();
  object->kqv_ = kqv;
  return object;
}

// Fetches one hardware part: the member pointer names the IKqvHardware getter to call, and the
// result is queried for the wanted interface. On success the reference in *out belongs to the
// caller, who here passes the inner pointer of a CComPtr; on failure *out stays null.
template <class I>
bool CoCalibration::HardwareObject(HRESULT (STDMETHODCALLTYPE IKqvHardware::*member)(IDispatch**), REFIID iid,
                                   I** out) {
  *out = nullptr;
  CComPtr<IKqvHardware> hardware;
  CComPtr<IDispatch> object;
  return SUCCEEDED(kqv_->Hardware(&hardware)) && hardware && SUCCEEDED((hardware.p->*member)(&object)) && object &&
         SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void**>(out)));
}

STDMETHODIMP CoCalibration::MoveToOptimalCollimatorPosition(BSTR collimator, VARIANT_BOOL* done) {
  if (!done) return E_POINTER;
  *done = VARIANT_FALSE;
  CComPtr<IKetraCollimators> collimators;
  if (!HardwareObject(&IKqvHardware::KetraCollimators, IID_IKetraCollimators, &collimators.p)) return S_OK;
  // The variant borrows the caller's string and is deliberately not cleared, since VariantClear
  // would free a BSTR that the caller still owns.
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = collimator;
  VARIANT_BOOL flag = VARIANT_FALSE;
  if (!True(collimators->Select(name, &flag), flag)) return S_OK;
  if (!True(collimators->AreObjectiveDataAvailable(&flag), flag)) return S_OK;
  LONG lowest = 0, highest = 0;
  if (FAILED(collimators->MinWavelength(&lowest)) || FAILED(collimators->MaxWavelength(&highest))) return S_OK;
  // Whole-number middle of the range: 400 and 705 give 552.
  const LONG wavelength = (lowest + highest) / 2;
  double position = 0, pinholeZ = 0;
  if (!True(collimators->CollPositionFromWavelength(wavelength, &position, &flag), flag) ||
      !True(collimators->PHZPositionFromWavelength(wavelength, &pinholeZ, &flag), flag) ||
      FAILED(collimators->put_Position(position)))
    return S_OK;
  // The collimator has been sent to its position by now; a failure from here on answers FALSE but
  // does not move it back.
  CComPtr<IKetraPinholes> pinholes;
  if (!HardwareObject(&IKqvHardware::KetraPinholes, IID_IKetraPinholes, &pinholes.p)) return S_OK;
  LONG count = 0;
  if (FAILED(pinholes->Count(&count))) return S_OK;
  for (LONG i = 0; i < count; ++i) {
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    if (!True(pinholes->Select(index, &flag), flag)) return S_OK;
    // Pinholes without a Z drive are passed over. The factor turns millimetres into micrometres,
    // so 0.25 is written as 250.
    if (True(pinholes->ExistsZ(&flag), flag) && FAILED(pinholes->put_PositionZ(pinholeZ * 1000.0))) return S_OK;
  }
  *done = VARIANT_TRUE;
  return S_OK;
}

bool CoCalibration::MeasureSignal(double& mean) {
  CComPtr<IKetraScancontrol> scan;
  if (!HardwareObject(&IKqvHardware::KetraScancontrol, IID_IKetraScancontrol, &scan.p)) return false;
  CComPtr<IDarvoRecordingDoc> document;
  if (FAILED(kqv_->StartInvisibleScan(&document)) || !document) return false;
  // The cast comes before the multiplication, so the 30 * 1000 = 30000 ms are computed and added
  // in 64 bits.
  const uint64_t deadline = yrel::platform::NowMs() + static_cast<uint64_t>(kScanSeconds) * 1000u;
  // The start is synchronous: the document is handed out holding its scan
  // job, running or already ended (a point scan can end within the start
  // call), so only the end is waited for.
  for (;;) {
    // Messages are dispatched in each round, so the thread's windows go on being served while the
    // loop waits.
    PumpMessages();
    VARIANT_BOOL scanning = VARIANT_FALSE, busy = VARIANT_FALSE;
    if (FAILED(scan->IsScanning(&scanning)) || FAILED(document->IsBusy(&busy))) return false;
    // Both must be idle: the scan control no longer scanning and the document no longer busy.
    // Reading the samples earlier could meet a document that is still in use.
    if (!scanning && !busy) break;
    if (yrel::platform::NowMs() > deadline) {
      // Past the deadline the scan is stopped before giving up, so that it does not run on after
      // the failed measurement.
      scan->StopScan();
      return false;
    }
    Sleep(2);
  }
  PumpMessages();
  LONG channels = 0, lines = 0;
  if (FAILED(document->GetDimensionChannels(&channels)) || FAILED(document->GetDimensionY(&lines))) return false;
  // Samples of all channels and lines go into one sum, so the mean weighs samples equally: 10, 20
  // and 60 give 30, whichever lines they came from.
  double sum = 0;
  long long count = 0;
  for (LONG c = 0; c < channels; ++c)
    for (LONG line = 0; line < lines; ++line)
      if (!AddLine(document, c, line, sum, count)) return false;
  // A document without channels, lines or samples has no mean; without this test the division
  // would be by zero.
  if (count == 0) return false;
  mean = sum / static_cast<double>(count);
  return true;
}

bool CoCalibration::SignalAt(IKetraPinholes* pinholes, LONG x, LONG y, double& mean) {
  if (FAILED(pinholes->put_ValueX(x)) || FAILED(pinholes->put_ValueY(y))) return false;
  // The drives arrive before the scan looks.
  const uint64_t deadline = yrel::platform::NowMs() + static_cast<uint64_t>(kScanSeconds) * 1000u;
  for (;;) {
    // The flags start as busy, so a drive counts as arrived only when its call has written FALSE.
    VARIANT_BOOL busyX = VARIANT_TRUE, busyY = VARIANT_TRUE;
    if (FAILED(pinholes->IsBusyX(&busyX)) || FAILED(pinholes->IsBusyY(&busyY))) return false;
    if (!busyX && !busyY) break;
    if (yrel::platform::NowMs() > deadline) return false;
    Sleep(1);
  }
  return MeasureSignal(mean);
}

STDMETHODIMP CoCalibration::AdjustPinhole(BSTR pinhole, LONG track, LONG fast, VARIANT_BOOL* done) {
  if (!done) return E_POINTER;
  *done = VARIANT_FALSE;
  CComPtr<IKetraPinholes> pinholes;
  if (!HardwareObject(&IKqvHardware::KetraPinholes, IID_IKetraPinholes, &pinholes.p)) return S_OK;
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = pinhole;
  VARIANT_BOOL selected = VARIANT_FALSE;
  // The selection stays in force for the whole search: the limits, the reads and the moves below
  // all refer to this pinhole.
  if (!True(pinholes->Select(name, &selected), selected)) return S_OK;
  LONG x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (FAILED(pinholes->get_ValueX(&x)) || FAILED(pinholes->get_ValueY(&y)) || FAILED(pinholes->MinValueX(&minX)) ||
      FAILED(pinholes->MaxValueX(&maxX)) || FAILED(pinholes->MinValueY(&minY)) || FAILED(pinholes->MaxValueY(&maxY)))
    return S_OK;
  CComPtr<IDispatch> settings;
  CComPtr<IDarvoRecording> recording;
  if (FAILED(kqv_->DarvoRecording(&settings)) || !settings ||
      FAILED(settings->QueryInterface(IID_IDarvoRecording, reinterpret_cast<void**>(&recording.p))))
    return S_OK;
  // Only the track being adjusted is scanned; the others and the scan mode come back afterwards.
  LONG tracks = 0;
  if (FAILED(recording->TrackCount(&tracks))) return S_OK;
  std::vector<std::pair<CComPtr<IDarvoTrack>, VARIANT_BOOL>> acquired;
  // A negative track means no particular one: the search runs with the acquisition flags as they
  // are and needs no match.
  bool found = track < 0;
  for (LONG t = 0; t < tracks; ++t) {
    CComPtr<IDarvoTrack> item;
    SHORT ok = 0;
    LONG order = -1;
    VARIANT_BOOL acquire = VARIANT_FALSE;
    if (FAILED(recording->TrackObjectByIndex(t, &ok, &item)) || !ok || !item || FAILED(item->get_MultiplexOrder(&order)) ||
        FAILED(item->get_Acquire(&acquire)))
      continue;
    // The flag is saved before it is changed. Tracks that could not be read are skipped above, so
    // they are neither switched nor written back.
    acquired.emplace_back(item, acquire);
    if (track >= 0) {
      found = found || order == track;
      // The matching track keeps its own acquire flag and the others are switched off.
      item->put_Acquire(Flag(order == track && acquire));
    }
  }
  CComBSTR mode, special;
  recording->get_ScanMode(&mode);
  recording->get_SpecialScanMode(&special);
  // The && chain skips the mode changes when the track was not found, and later steps when an
  // earlier one failed. The restoring code at the end runs in all these cases.
  bool ok = found && SUCCEEDED(recording->put_SpecialScanMode(CComBSTR(std::string_view("NoSpecialMode")))) &&
            SUCCEEDED(recording->put_ScanMode(CComBSTR(std::string_view("Point"))));
  double best = 0;
  ok = ok && SignalAt(pinholes, x, y, best);
  // Only the low 16 bits of fast count. With fast = 1 the steps are 64, 32, 16 and 8; with 0 they
  // go on through 4 and 2 down to 1.
  const LONG finest = (fast & 0xFFFF) ? kFastStep : 1;
  for (LONG step = kStartStep; ok && step >= finest; step /= 2) {
    bool moved = true;
    while (ok && moved) {
      moved = false;
      // The offsets apply to the present x and y, which move during a pass: after +64 took x from
      // 100 to 164, the next direction starts at 164.
      const struct {
        LONG dx, dy;
      } directions[] = {{step, 0}, {-step, 0}, {0, step}, {0, -step}};
      for (const auto& d : directions) {
        const LONG nx = x + d.dx, ny = y + d.dy;
        // Positions outside the drive's limits are left out rather than clamped, so no measurement
        // is spent on them.
        if (nx < minX || nx > maxX || ny < minY || ny > maxY) continue;
        double signal = 0;
        if (!SignalAt(pinholes, nx, ny, signal)) {
          ok = false;
          break;
        }
        // Strictly greater is what ends the search: on a flat signal equal values do not count as
        // a move, and the loop cannot go back and forth between them.
        if (signal > best) {
          best = signal, x = nx, y = ny;
          moved = true;
        }
      }
    }
  }
  // The pinhole ends on the best position found (also after a failed measurement).
  const bool placed = SUCCEEDED(pinholes->put_ValueX(x)) && SUCCEEDED(pinholes->put_ValueY(y));
  // A mode that could not be read before has a null string and is not written back.
  if (mode.m_str) recording->put_ScanMode(mode);
  if (special.m_str) recording->put_SpecialScanMode(special);
  for (auto& [item, acquire] : acquired) item->put_Acquire(acquire);
  *done = Flag(ok && placed && best > 0);
  return S_OK;
}
