// The SCSI command interface on the simulated bus: one host adapter per
// configured adapter count, the electronics unit's interface board at its
// configured address, nothing else.
#include <cstring>

#include "platform/base/EventObject.h"
#include "platform/instrument/Aspi.h"
#include "platform/instrument/SimulatedBoard.h"

using yrel::instrument::SimulatedBoard;

namespace {

// Bytes 2 to 5 of the command block, high byte first: 00 01 02 03 gives 0x00010203. The casts keep
// the shift by 24 out of a signed int's sign bit.
uint32_t PayloadOf(const BYTE* cdb) {
  return uint32_t(cdb[2]) << 24 | uint32_t(cdb[3]) << 16 | uint32_t(cdb[4]) << 8 | cdb[5];
}
// Also high byte first: 01 00 means 256 blocks, which Execute turns into 131072 bytes.
DWORD BlocksOf(const BYTE* cdb) { return DWORD(cdb[7]) << 8 | cdb[8]; }

BYTE Execute(SRB_ExecSCSICmd* srb) {
  SimulatedBoard& board = SimulatedBoard::Instance();
  srb->SRB_HaStat = 0;
  srb->SRB_TargStat = STATUS_GOOD;
  const int lun = srb->SRB_Lun;
  const BYTE op = srb->CDBByte[0];
  if (op == 0x12) {
    if (!srb->SRB_BufPointer || !(srb->SRB_Flags & SRB_DIR_IN)) return SS_ERR;
    return board.Inquiry(srb->SRB_HaId, srb->SRB_Target, lun, srb->SRB_BufPointer, srb->SRB_BufLen,
                         &srb->SRB_TargStat);
  }
  if (op != 0x2A && op != 0x28) return SS_ERR;
  // The unit number comes twice, in the request and in the top three bits of command byte 1, and
  // both must agree. The length must match exactly too: 4 blocks need an SRB_BufLen of 2048, or
  // the board is not reached.
  const int cdbLun = srb->CDBByte[1] >> 5;
  const DWORD bytes = BlocksOf(srb->CDBByte) * 512;
  if (cdbLun != lun || bytes != srb->SRB_BufLen || !srb->SRB_BufPointer) return SS_ERR;
  const uint32_t payload = PayloadOf(srb->CDBByte);
  if (op == 0x2A) {
    if (!(srb->SRB_Flags & SRB_DIR_OUT)) return SS_ERR;
    return board.Write(srb->SRB_HaId, srb->SRB_Target, lun, payload, srb->SRB_BufPointer, bytes);
  }
  if (!(srb->SRB_Flags & SRB_DIR_IN)) return SS_ERR;
  return board.Read(srb->SRB_HaId, srb->SRB_Target, lun, payload, srb->SRB_BufPointer, bytes);
}

}  // namespace

DWORD GetASPI32SupportInfo() {
  auto identity = SimulatedBoard::Instance().Identity();
  if (!identity.aspiInstalled) return DWORD(SS_NO_ASPI) << 8;
  return DWORD(SS_COMP) << 8 | BYTE(identity.hostAdapters);
}

DWORD SendASPI32Command(void* request) {
  if (!request) return SS_ERR;
  auto* header = static_cast<SRB_Header*>(request);
  auto identity = SimulatedBoard::Instance().Identity();
  if (!identity.aspiInstalled) return header->SRB_Status = SS_NO_ASPI;
  // Adapter ids count from 0, so with one adapter only id 0 passes.
  const bool validAdapter = header->SRB_HaId < identity.hostAdapters;
  switch (header->SRB_Cmd) {
    case SC_HA_INQUIRY: {
      auto* srb = static_cast<SRB_HAInquiry*>(request);
      if (!validAdapter) return srb->SRB_Status = SS_INVALID_HA;
      srb->HA_Count = BYTE(identity.hostAdapters);
      srb->HA_SCSI_ID = 7;
      // Both names fill their 16 bytes exactly, padded with blanks; no terminating zero is copied.
      std::memcpy(srb->HA_ManagerId, "ASPI for YREL   ", 16);
      std::memcpy(srb->HA_Identifier, "SIMULATED SCSI  ", 16);
      return srb->SRB_Status = SS_COMP;
    }
    case SC_RESCAN_SCSI_BUS:
      return header->SRB_Status = validAdapter ? SS_COMP : SS_INVALID_HA;
    case SC_EXEC_SCSI_CMD: {
      auto* srb = static_cast<SRB_ExecSCSICmd*>(request);
      srb->SRB_Status = SS_PENDING;
      const BYTE status = validAdapter ? Execute(srb) : BYTE(SS_INVALID_HA);
      // The final status must be stored before the event is set, because a woken waiter reads
      // SRB_Status. The event is also set after a failure, such as a wrong adapter, so the waiter
      // does not hang.
      srb->SRB_Status = status;
      if ((srb->SRB_Flags & SRB_EVENT_NOTIFY) && srb->SRB_PostProc) SetEvent(srb->SRB_PostProc);
      return status;
    }
    default:
      return header->SRB_Status = SS_ERR;
  }
}
