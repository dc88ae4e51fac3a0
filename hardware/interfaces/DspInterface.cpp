#include "hardware/interfaces/DspInterface.h"

#include "hardware/core/HardwareSystem.h"

namespace yrel::hardware {

CiDsp::CiDsp() : CInterfacesOle("CiDsp", 509, "DSP Device") {
  SetIdentity("Dsp", "");
  SetState(201);
}

CiDsp::~CiDsp() {
  if (dsp_) dsp_->Release();
}

IYrelDsp* CiDsp::TryBind() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!dsp_) {
    if (CHardwareSystem* system = CHardwareSystem::Current())
      system->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&dsp_));
  }
  if (dsp_) dsp_->AddRef();
  return dsp_;
}

IYrelDsp* CiDsp::Bind() {
  IYrelDsp* dsp = TryBind();
  if (!dsp) ReportErrorCode(211);
  return dsp;
}

bool CiDsp::SendDspCommand(const DspBlock& block) {
  // The unit is bound when it can be, simulated or not; a simulated command
  // succeeds without it and without a report.
  IYrelDsp* dsp = TryBind();
  if (IsSimulated()) {
    if (dsp) dsp->Release();
    return true;
  }
  if (!dsp) {
    ReportErrorCode(211);
    return false;
  }
  const bool ok = SUCCEEDED(
      dsp->SendCommand(block[0], block[1], block[2], block[3], block[4], block[5], block[6], block[7], block[8]));
  dsp->Release();
  return ok;
}

bool CiDsp::GetUserPortIn(long* value) {
  if (!value) return false;
  if (IsSimulated()) return true;
  IYrelDsp* dsp = Bind();
  if (!dsp) return false;
  LONG input = 0;
  const bool ok = SUCCEEDED(dsp->GetUserPortIn(&input));
  if (ok) *value = input;
  dsp->Release();
  return ok;
}

bool CiDsp::WriteUserPortMasked(long value, long mask) {
  if (IsSimulated()) return true;
  IYrelDsp* dsp = Bind();
  if (!dsp) return false;
  const long bits = mask & 0xFFFF;
  const bool ok = SUCCEEDED(dsp->SetUserPortOut(LONG(value & bits), LONG(bits & ~value)));
  dsp->Release();
  return ok;
}

bool CiDsp::WriteUserPort(long value) { return WriteUserPortMasked(value & 0xFF, value & 0xFF); }

}  // namespace yrel::hardware
