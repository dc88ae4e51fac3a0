#pragma once
// The SCSI command interface of the workstation: host adapter inquiry, command
// execution and bus rescan through one entry point, as the electronics unit's
// link expects. Requests complete before SendASPI32Command returns; a request
// with SRB_EVENT_NOTIFY also signals its event, so callers that wait on it
// behave as with an asynchronous manager.
#include "platform/base/WinTypes.h"

#define SC_HA_INQUIRY 0x00
#define SC_EXEC_SCSI_CMD 0x02
#define SC_RESCAN_SCSI_BUS 0x07

#define SS_PENDING 0x00
#define SS_COMP 0x01
#define SS_ERR 0x04
#define SS_INVALID_HA 0x81
#define SS_NO_DEVICE 0x82
#define SS_NO_ASPI 0xE4

#define SRB_DIR_IN 0x08
#define SRB_DIR_OUT 0x10
#define SRB_EVENT_NOTIFY 0x40

#define STATUS_GOOD 0x00
#define STATUS_CHKCOND 0x02

#define SENSE_LEN 14

// Every request starts with this header.
struct SRB_Header {
  BYTE SRB_Cmd;
  BYTE SRB_Status;
  BYTE SRB_HaId;
  BYTE SRB_Flags;
  DWORD SRB_Hdr_Rsvd;
};

struct SRB_HAInquiry {
  BYTE SRB_Cmd;
  BYTE SRB_Status;
  BYTE SRB_HaId;
  BYTE SRB_Flags;
  DWORD SRB_Hdr_Rsvd;
  BYTE HA_Count;
  BYTE HA_SCSI_ID;
  BYTE HA_ManagerId[16];
  BYTE HA_Identifier[16];
  BYTE HA_Unique[16];
  WORD HA_Rsvd1;
};

struct SRB_ExecSCSICmd {
  BYTE SRB_Cmd;
  BYTE SRB_Status;
  BYTE SRB_HaId;
  BYTE SRB_Flags;
  DWORD SRB_Hdr_Rsvd;
  BYTE SRB_Target;
  BYTE SRB_Lun;
  WORD SRB_Rsvd1;
  DWORD SRB_BufLen;
  BYTE* SRB_BufPointer;
  BYTE SRB_SenseLen;
  BYTE SRB_CDBLen;
  BYTE SRB_HaStat;
  BYTE SRB_TargStat;
  HANDLE SRB_PostProc;  // event signalled at completion (SRB_EVENT_NOTIFY)
  BYTE SRB_Rsvd2[20];
  BYTE CDBByte[16];
  BYTE SenseArea[SENSE_LEN + 2];
};

struct SRB_BusRescan {
  BYTE SRB_Cmd;
  BYTE SRB_Status;
  BYTE SRB_HaId;
  BYTE SRB_Flags;
  DWORD SRB_Hdr_Rsvd;
};

extern "C" {
// Status byte in bits 8-15, host adapter count in bits 0-7.
DWORD GetASPI32SupportInfo();
// Executes one request; answers its final status (also left in SRB_Status).
DWORD SendASPI32Command(void* srb);
}

typedef DWORD (*PfnGetASPI32SupportInfo)();
typedef DWORD (*PfnSendASPI32Command)(void*);
