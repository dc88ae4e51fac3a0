#pragma once
// CiSCSI: the SCSI link to the electronics unit's interface board. Finds the
// board through the SCSI command interface, initialises it, reads its
// information block and moves data blocks with WRITE(10) and READ(10); each
// transfer is whole 512-byte blocks with the exact payload size in the block
// address field. Transfer buffers come from the kernel buffer driver when it
// is installed, else from the heap.
//
// Owned by the interface registry; the electronics unit's transceiver thread
// is the main caller. ReadData holds the link lock for the whole read,
// WriteData per transfer; Init and destruction run on the boot/main thread
// while no transfer runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "hardware/interfaces/DspLink.h"
#include "hardware/interfaces/InterfacesOle.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/WinTypes.h"

namespace yrel::hardware {

// The columns the link reads from its "Ketra Interfaces" record.
struct ScsiLinkRecord {
  std::string name;                   // "ID Available"
  std::string address = "0x0010";     // "Address": "0x" and hexadecimal digits
  int maxTransferRateMBs = 0;         // "Baud Rate"
  bool dummy = false;                 // "Status" = "Dummy"
  std::string summary;                // "Summary"
};

class CiSCSI : public CInterfacesOle, public DspLink {
 public:
  static constexpr DWORD kBounceSize = 65536;
  static constexpr DWORD kDriverBufferSize = 0x41000;
  static constexpr DWORD kHeapBufferSize = 0x80000;
  static constexpr int32_t kInitKey = 0x4B51564B;

  explicit CiSCSI(const ScsiLinkRecord& record);
  ~CiSCSI();
  CiSCSI(const CiSCSI&) = delete;
  CiSCSI& operator=(const CiSCSI&) = delete;

  // Allocates buffers and opens the link; a dummy record only allocates.
  BOOL Init() override;

  BOOL ReadData(void* buffer, DWORD length) override;
  BOOL WriteData(const void* data, DWORD length) override;
  BYTE* GetBuffer(bool second) override;
  DWORD GetBufferSize() const override { return bufferSize_; }
  bool HasTwoBuffers() const override { return buffer2_ != nullptr; }
  BOOL SendLinkCommand() override;
  std::string GetBoardInfo(int type) const override;
  // The firmware version of the interface board times 1000 (0 before open).
  uint32_t FirmwareVersion() const override;
  int MaxTransferRateMBs() const override { return record_.maxTransferRateMBs; }

  const std::string& AddressText() const { return address_; }
  DWORD TransferLimit() const { return transferLimit_; }
  double ScsiDelayMs() const { return delayMs_; }

  // Called when the adapter search found the board at another address: the
  // new "0x%04X" text goes to the "Address" column of "Available Interfaces".
  void SetAddressWriter(std::function<bool(const std::string& name, const std::string& address)> writer) {
    addressWriter_ = std::move(writer);
  }

 private:
  struct Request;
  bool AllocateBuffers();
  void FreeBuffers();
  bool OpenLink();
  bool LoadAspi();
  bool Identify(DWORD addressWord);
  bool Rescan(int hostAdapter);
  bool InquireAdapter(int hostAdapter);
  bool SearchAdapters();
  bool WriteCommandBlock(int32_t code, int32_t parameter);
  bool Transfer(bool write, BYTE* data, DWORD payload, DWORD length);
  void Delay() const;
  int HostAdapter() const { return (addressWord_ >> 8) & 7; }
  int Target() const { return (addressWord_ >> 4) & 15; }
  int Lun() const { return addressWord_ & 7; }

  ScsiLinkRecord record_;
  HMODULE aspi_ = nullptr;
  DWORD (*sendCommand_)(void*) = nullptr;
  DWORD (*supportInfo_)() = nullptr;
  std::string address_;
  DWORD addressWord_ = 0;
  BYTE* buffer1_ = nullptr;
  BYTE* buffer2_ = nullptr;
  DWORD bufferSize_ = 0;
  DWORD driverId1_ = 0, driverId2_ = 0;
  std::unique_ptr<BYTE[]> heapBuffer_;
  std::unique_ptr<BYTE[]> bounce_;
  HANDLE completion_ = nullptr;
  std::unique_ptr<Request> writeRequest_;
  std::unique_ptr<Request> readRequest_;
  BYTE info_[512] = {};
  bool infoRead_ = false;
  DWORD transferLimit_ = 65536;
  HANDLE driver_ = INVALID_HANDLE_VALUE;
  mutable CRITICAL_SECTION lock_;
  double delayMs_ = 0.05;
  std::function<bool(const std::string&, const std::string&)> addressWriter_;
};

}  // namespace yrel::hardware
