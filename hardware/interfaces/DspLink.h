#pragma once
// What the electronics unit's transceiver needs of its transport: block
// writes and reads, the two transfer buffers, the loader command and the
// interface board's version. The SCSI link is the one transport.
#include <cstdint>
#include <string>

#include "platform/base/WinTypes.h"

namespace yrel::hardware {

class DspLink {
 public:
  virtual BOOL ReadData(void* buffer, DWORD length) = 0;
  virtual BOOL WriteData(const void* data, DWORD length) = 0;
  virtual BYTE* GetBuffer(bool second) = 0;
  virtual DWORD GetBufferSize() const = 0;
  virtual bool HasTwoBuffers() const = 0;
  virtual BOOL SendLinkCommand() = 0;
  virtual uint32_t FirmwareVersion() const = 0;
  virtual std::string GetBoardInfo(int type) const = 0;
  virtual int MaxTransferRateMBs() const = 0;

 protected:
  ~DspLink() = default;
};

}  // namespace yrel::hardware
