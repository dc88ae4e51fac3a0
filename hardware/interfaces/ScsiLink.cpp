#include "hardware/interfaces/ScsiLink.h"

#include <cstdio>
#include <cstring>

#include "hardware/core/ErrorReport.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/Module.h"
#include "platform/base/WaitableObject.h"
#include "platform/base/WinError.h"
#include "platform/instrument/Aspi.h"
#include "platform/instrument/BufferDriver.h"
#include "platform/registry/Registry.h"

namespace yrel::hardware {
namespace {

constexpr const char* kServerKey = "Software\\Gorm Kvist Pelm GmbH\\Ketra";
constexpr DWORD kBlock = 512;

double ReadScsiDelay() {
  HKEY key = nullptr;
  double delay = 0.05;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kServerKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return delay;
  char text[64] = {};
  DWORD size = sizeof(text) - 1, type = 0;
  if (RegQueryValueExA(key, "SCSIDelay_ms", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS) {
    double value;
    if (std::sscanf(text, "%lf", &value) == 1) delay = value;
  } else {
    const char* fallback = "0.05";
    RegSetValueExA(key, "SCSIDelay_ms", 0, REG_SZ, reinterpret_cast<const BYTE*>(fallback), 5);
  }
  RegCloseKey(key);
  return delay;
}

uint32_t Word(const BYTE* info, int index) {
  const BYTE* p = info + 4 * index;
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

struct CiSCSI::Request {
  SRB_ExecSCSICmd srb{};
  void MarkCompleted() { srb.SRB_Status = SS_COMP; }
};

CiSCSI::CiSCSI(const ScsiLinkRecord& record)
    : CInterfacesOle("CiSCSI", 506, "SCSI"),
      record_(record),
      address_(record.address),
      bounce_(),
      writeRequest_(std::make_unique<Request>()),
      readRequest_(std::make_unique<Request>()) {
  SetIdentity(record.name, record.summary);
  SetState(200);
  writeRequest_->MarkCompleted();
  readRequest_->MarkCompleted();
  InitializeCriticalSection(&lock_);
  delayMs_ = ReadScsiDelay();
}

CiSCSI::~CiSCSI() {
  if (completion_) CloseHandle(completion_);
  FreeBuffers();
  if (driver_ != INVALID_HANDLE_VALUE) CloseHandle(driver_);
  if (aspi_) FreeLibrary(aspi_);
  DeleteCriticalSection(&lock_);
}

BOOL CiSCSI::Init() {
  SetState(200);
  AllocateBuffers();
  if (record_.dummy) {
    SetState(201);
    return TRUE;
  }
  if (!OpenLink()) {
    ReportErrorCode(217);
    return FALSE;
  }
  SetState(201);
  return TRUE;
}

void CiSCSI::FreeBuffers() {
  if (driverId1_) DeviceIoControl(driver_, IOCTL_KQVBUFFER_FREE, &driverId1_, 4, nullptr, 0, nullptr, nullptr);
  if (driverId2_) DeviceIoControl(driver_, IOCTL_KQVBUFFER_FREE, &driverId2_, 4, nullptr, 0, nullptr, nullptr);
  driverId1_ = driverId2_ = 0;
  heapBuffer_.reset();
  buffer1_ = buffer2_ = nullptr;
  bufferSize_ = 0;
  bounce_.reset();
  writeRequest_->MarkCompleted();
  readRequest_->MarkCompleted();
}

bool CiSCSI::AllocateBuffers() {
  FreeBuffers();
  if (driver_ == INVALID_HANDLE_VALUE) driver_ = OpenDeviceDriver("\\\\.\\KQVBUFFER");
  auto request = [this](DWORD& id) -> BYTE* {
    DWORD size = kDriverBufferSize, returned = 0, granted = 0;
    if (!DeviceIoControl(driver_, IOCTL_KQVBUFFER_ALLOCATE, &size, 4, &granted, 4, &returned, nullptr) ||
        returned < 4)
      return nullptr;
    id = granted;
    return yrel::instrument::BufferDriverAddress(driver_, granted);
  };
  if (driver_ != INVALID_HANDLE_VALUE) {
    bufferSize_ = kDriverBufferSize;
    buffer1_ = request(driverId1_);
    if (buffer1_) transferLimit_ = kDriverBufferSize / 2;
    buffer2_ = request(driverId2_);
    if (buffer2_) transferLimit_ = kDriverBufferSize;
  }
  if (!buffer1_) {
    bufferSize_ = kHeapBufferSize;
    heapBuffer_.reset(new (std::nothrow) BYTE[kHeapBufferSize]);
    buffer1_ = heapBuffer_.get();
    transferLimit_ = 65536;
    if (!buffer1_) {
      ReportErrorCode(222);
      return false;
    }
  }
  return true;
}

BYTE* CiSCSI::GetBuffer(bool second) {
  if (!second) return buffer1_;
  if (buffer2_) return buffer2_;
  return buffer1_ ? buffer1_ + bufferSize_ / 2 : nullptr;
}

bool CiSCSI::LoadAspi() {
  if (aspi_) return true;
  aspi_ = LoadLibraryA("wnaspi32.dll");
  if (aspi_) {
    sendCommand_ = reinterpret_cast<DWORD (*)(void*)>(reinterpret_cast<void*>(GetProcAddress(aspi_, "SendASPI32Command")));
    supportInfo_ = reinterpret_cast<DWORD (*)()>(reinterpret_cast<void*>(GetProcAddress(aspi_, "GetASPI32SupportInfo")));
    if (!sendCommand_) {
      FreeLibrary(aspi_);
      aspi_ = nullptr;
    }
  }
  if (!aspi_) {
    ReportError("Failed to load ASPI library. ASPI not installed?");
    return false;
  }
  return true;
}

bool CiSCSI::OpenLink() {
  if (!LoadAspi()) return false;
  unsigned word = 0;
  if (std::sscanf(address_.c_str(), "0x%x", &word) != 1) {
    ReportErrorCode(223);
    return false;
  }
  addressWord_ = word;
  if (!completion_) completion_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!completion_) {
    ReportErrorCode(224);
    return false;
  }
  const DWORD support = supportInfo_ ? supportInfo_() : DWORD(SS_NO_ASPI) << 8;
  if (((support >> 8) & 0xFF) == SS_NO_ASPI) {
    ReportErrorCode(218);
    return false;
  }
  if ((support & 0xFF) == 0) {
    ReportErrorCode(219);
    return false;
  }
  if (!InquireAdapter(HostAdapter()) && !SearchAdapters() && !InquireAdapter(HostAdapter())) {
    ReportErrorCode(220);
    return false;
  }
  if (!Identify(addressWord_)) {
    if (!Rescan(HostAdapter())) {
      ReportError("scsiRescan Error");
      return false;
    }
    if (!Identify(addressWord_) && !SearchAdapters()) {
      ReportErrorCode(221);
      return false;
    }
  }
  if (!AllocateBuffers()) return false;
  bounce_.reset(new (std::nothrow) BYTE[kBounceSize]);
  if (!bounce_) {
    ReportErrorCode(222);
    return false;
  }
  if (!WriteCommandBlock(-3, kInitKey) || !WriteCommandBlock(-3, kInitKey) || !WriteCommandBlock(-6, 500) ||
      !WriteCommandBlock(-5, 500)) {
    ReportErrorCode(225);
    return false;
  }
  BYTE block[kBlock];
  if (!Transfer(false, block, kBlock, kBlock)) {
    ReportErrorCode(226);
    return false;
  }
  std::memcpy(info_, block, kBlock);
  infoRead_ = true;
  const uint32_t id = Word(info_, 7);
  return id == 0x01020009u || id == 0x0101001Fu;
}

bool CiSCSI::InquireAdapter(int hostAdapter) {
  SRB_HAInquiry srb{};
  srb.SRB_Cmd = SC_HA_INQUIRY;
  srb.SRB_HaId = BYTE(hostAdapter);
  return sendCommand_(&srb) == SS_COMP;
}

bool CiSCSI::Rescan(int hostAdapter) {
  SRB_BusRescan srb{};
  srb.SRB_Cmd = SC_RESCAN_SCSI_BUS;
  srb.SRB_HaId = BYTE(hostAdapter);
  return sendCommand_(&srb) == SS_COMP;
}

bool CiSCSI::Identify(DWORD addressWord) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    BYTE answer[36] = {};
    SRB_ExecSCSICmd& srb = writeRequest_->srb;
    std::memset(&srb, 0, sizeof(srb));
    srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
    srb.SRB_HaId = BYTE((addressWord >> 8) & 7);
    srb.SRB_Flags = SRB_DIR_IN | SRB_EVENT_NOTIFY;
    srb.SRB_Target = BYTE((addressWord >> 4) & 15);
    srb.SRB_Lun = BYTE(addressWord & 7);
    srb.SRB_BufLen = sizeof(answer);
    srb.SRB_BufPointer = answer;
    srb.SRB_SenseLen = SENSE_LEN;
    srb.SRB_CDBLen = 6;
    srb.SRB_PostProc = completion_;
    srb.CDBByte[0] = 0x12;
    srb.CDBByte[4] = 36;
    sendCommand_(&srb);
    while (srb.SRB_Status == SS_PENDING)
      if (WaitForSingleObject(completion_, 4000) == WAIT_OBJECT_0) ResetEvent(completion_);
    const bool answered =
        srb.SRB_Status == SS_COMP || (srb.SRB_Status == SS_ERR && srb.SRB_TargStat == STATUS_CHKCOND);
    if (!answered) {
      writeRequest_->MarkCompleted();
      readRequest_->MarkCompleted();
      return false;
    }
    if (std::string(reinterpret_cast<char*>(answer + 8), 8).find("hema hcs") != std::string::npos) return true;
  }
  return false;
}

bool CiSCSI::SearchAdapters() {
  const DWORD support = supportInfo_ ? supportInfo_() : 0;
  const int adapters = static_cast<int>(support & 0xFF);
  for (int adapter = 0; adapter < adapters; ++adapter) {
    const DWORD candidate = (addressWord_ & 0xFF) | DWORD(adapter) << 8;
    if (Identify(candidate) || (Rescan(adapter) && Identify(candidate))) {
      addressWord_ = candidate;
      char text[16];
      std::snprintf(text, sizeof(text), "0x%04X", static_cast<unsigned>(candidate));
      address_ = text;
      if (addressWriter_) addressWriter_(record_.name, address_);
      ReportError("SCSI adapternumber changed! It's now OK!");
      return true;
    }
  }
  return false;
}

bool CiSCSI::WriteCommandBlock(int32_t code, int32_t parameter) {
  BYTE block[kBlock] = {};
  std::memcpy(block, &code, 4);
  std::memcpy(block + 4, &parameter, 4);
  EnterCriticalSection(&lock_);
  const bool ok = Transfer(true, block, kBlock, kBlock);
  LeaveCriticalSection(&lock_);
  return ok;
}

BOOL CiSCSI::SendLinkCommand() { return WriteCommandBlock(-1, 0) ? TRUE : FALSE; }

void CiSCSI::Delay() const {
  if (delayMs_ < 0.001 || yrel::platform::IsManualClockInstalled()) return;
  LARGE_INTEGER frequency, start, now;
  if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&start)) {
    Sleep(static_cast<DWORD>(delayMs_) + 10);
    return;
  }
  const LONGLONG wait = static_cast<LONGLONG>(delayMs_ * 0.001 * double(frequency.QuadPart));
  do {
    QueryPerformanceCounter(&now);
  } while (now.QuadPart - start.QuadPart < wait);
}

bool CiSCSI::Transfer(bool write, BYTE* data, DWORD payload, DWORD length) {
  if (!sendCommand_) return false;
  Delay();
  Request& request = write ? *writeRequest_ : *readRequest_;
  SRB_ExecSCSICmd& srb = request.srb;
  std::memset(&srb, 0, sizeof(srb));
  srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
  srb.SRB_HaId = BYTE(HostAdapter());
  srb.SRB_Flags = (write ? SRB_DIR_OUT : SRB_DIR_IN) | SRB_EVENT_NOTIFY;
  srb.SRB_Target = BYTE(Target());
  srb.SRB_Lun = BYTE(Lun());
  srb.SRB_BufLen = length;
  srb.SRB_BufPointer = data;
  srb.SRB_SenseLen = SENSE_LEN;
  srb.SRB_CDBLen = 10;
  srb.SRB_PostProc = completion_;
  srb.CDBByte[0] = write ? 0x2A : 0x28;
  srb.CDBByte[1] = BYTE(Lun() << 5);
  srb.CDBByte[2] = BYTE(payload >> 24);
  srb.CDBByte[3] = BYTE(payload >> 16);
  srb.CDBByte[4] = BYTE(payload >> 8);
  srb.CDBByte[5] = BYTE(payload);
  const DWORD blocks = length / kBlock;
  srb.CDBByte[7] = BYTE(blocks >> 8);
  srb.CDBByte[8] = BYTE(blocks);
  sendCommand_(&srb);
  while (srb.SRB_Status == SS_PENDING)
    if (WaitForSingleObject(completion_, 20000) == WAIT_OBJECT_0) ResetEvent(completion_);
  return srb.SRB_Status == SS_COMP;
}

BOOL CiSCSI::ReadData(void* buffer, DWORD length) {
  if (!sendCommand_) return FALSE;
  EnterCriticalSection(&lock_);
  BYTE* out = static_cast<BYTE*>(buffer);
  bool ok = true;
  while (ok && length > 0) {
    DWORD n;
    if (length >= transferLimit_) {
      n = transferLimit_;
      ok = Transfer(false, out, n, n);
    } else if (length < kBounceSize) {
      n = length;
      if (n % kBlock == 0) {
        ok = Transfer(false, out, n, n);
      } else {
        const DWORD rounded = (n + kBlock - 1) / kBlock * kBlock;
        ok = bounce_ && Transfer(false, bounce_.get(), n, rounded);
        if (ok) std::memcpy(out, bounce_.get(), n);
      }
    } else {
      n = length / kBlock * kBlock;
      ok = Transfer(false, out, n, n);
    }
    out += n;
    length -= n;
  }
  if (!ok) {
    writeRequest_->MarkCompleted();
    readRequest_->MarkCompleted();
  }
  LeaveCriticalSection(&lock_);
  return ok ? TRUE : FALSE;
}

BOOL CiSCSI::WriteData(const void* data, DWORD length) {
  if (!sendCommand_) return FALSE;
  const BYTE* in = static_cast<const BYTE*>(data);
  bool ok = true;
  while (ok && length > 0) {
    DWORD n;
    EnterCriticalSection(&lock_);
    if (length >= transferLimit_) {
      n = transferLimit_;
      ok = Transfer(true, const_cast<BYTE*>(in), n, n);
    } else if (length < kBounceSize) {
      n = length;
      if (n % kBlock == 0) {
        ok = Transfer(true, const_cast<BYTE*>(in), n, n);
      } else {
        const DWORD rounded = (n + kBlock - 1) / kBlock * kBlock;
        ok = bounce_ != nullptr;
        if (ok) {
          std::memcpy(bounce_.get(), in, n);
          std::memset(bounce_.get() + n, 0, rounded - n);
          ok = Transfer(true, bounce_.get(), n, rounded);
        }
      }
    } else {
      n = length / kBlock * kBlock;
      ok = Transfer(true, const_cast<BYTE*>(in), n, n);
    }
    LeaveCriticalSection(&lock_);
    in += n;
    length -= n;
  }
  if (!ok) {
    writeRequest_->MarkCompleted();
    readRequest_->MarkCompleted();
  }
  return ok ? TRUE : FALSE;
}

uint32_t CiSCSI::FirmwareVersion() const { return infoRead_ ? Word(info_, 4) : 0; }

std::string CiSCSI::GetBoardInfo(int type) const {
  if (record_.dummy) return type == 5 ? std::string() : std::string("Dummy");
  const uint32_t version = Word(info_, 4);
  const int32_t options = static_cast<int32_t>(Word(info_, 5));
  const uint32_t boardType = Word(info_, 17);
  char text[64];
  if (type >= 2 && type <= 5 && version < 1033) return "??";
  if (type >= 6 && type <= 9 && options == -1) return "??";
  switch (type) {
    case 0:
      std::snprintf(text, sizeof(text), "V%d.%03d", static_cast<int>(version / 1000), static_cast<int>(version % 1000));
      return text;
    case 1:
      switch (boardType & 0xFFFF) {
        case 0: return "DRVQ";
        case 16: return "DRVL";
        case 256: return "DRVK";
        default: return "very old";
      }
    case 2: {
      const uint32_t clock = (boardType >> 24) & 15;
      std::string first = clock == 0 ? "40 MHz" : clock == 1 ? "50 MHz" : clock == 2 ? "60 MHz" : "??";
      return first + GetBoardInfo(3);
    }
    case 3: {
      const uint32_t clock = (boardType >> 20) & 15;
      return clock == 0 ? "/ 20 MHz" : clock == 1 ? "/ 26.7 MHz" : "/ ??";
    }
    case 4:
      std::snprintf(text, sizeof(text), "PALs %02x", static_cast<unsigned>(boardType >> 28));
      return text;
    case 5:
      std::snprintf(text, sizeof(text), ", SyncSpeed %4.1f MB/s", Word(info_, 20) * 0.01);
      return text;
    case 6: return (options & 0xF) == 0 ? "OFF" : "ON";
    case 7:
      std::snprintf(text, sizeof(text), "%2u", static_cast<unsigned>((options >> 4) & 0xF));
      return text;
    case 8: return ((options >> 8) & 0xF) != 0 ? "Direct access device" : "Communication device";
    case 9: return ((options >> 12) & 0xF) == 0 ? "OFF" : "ON";
    default: return "Unknown Info Type";
  }
}

}  // namespace yrel::hardware
