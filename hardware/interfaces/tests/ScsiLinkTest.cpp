/*
 * Drives the SCSI link against a simulated board. The order matters: the board's identity and the
 * buffer driver are prepared first, then the link is built from a record and Init opens it, and by
 * then it holds its buffers. Reads and writes are judged by the board's transfer log, failures to
 * open by Init's result, the state code and the recorded error texts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hardware/interfaces/ScsiLink.h"
#include "hardware/testing/BoardFixture.h"
#include "platform/instrument/BufferDriverControl.h"

using yrel::hardware::CiSCSI;
using yrel::hardware::ScsiLinkRecord;
using yrel::instrument::BoardIdentity;
using yrel::instrument::LoggedTransfer;

namespace {

class ScsiLinkTest : public yrel::hardware::testing::BoardFixture {
 protected:
  static ScsiLinkRecord Record(const char* address = "0x0010") {
    ScsiLinkRecord record;
    record.name = "SCSI1";
    record.address = address;
    return record;
  }
};

TEST_F(ScsiLinkTest, OpensTheBoardAtItsAddressAndReadsItsInformation) {
  CiSCSI link(Record());
  ASSERT_TRUE(link.Init());
  EXPECT_EQ(link.StateCode(), 1);
  EXPECT_EQ(link.StatusText(), "connected");
  EXPECT_EQ(link.FirmwareVersion(), 2050u);
  EXPECT_EQ(link.GetBoardInfo(0), "V2.050");
  EXPECT_EQ(link.GetBoardInfo(1), "DRVK");
  EXPECT_EQ(board().InitialisationCount(), 1);
  EXPECT_TRUE(errors.Texts().empty());
}

struct OpenFailure {
  const char* what;
  BoardIdentity identity;
  const char* address;
  const char* report;
};

BoardIdentity WithVendor(const char* vendor) {
  BoardIdentity id;
  id.vendor = vendor;
  return id;
}
BoardIdentity WithoutAspi() {
  BoardIdentity id;
  id.aspiInstalled = false;
  return id;
}
BoardIdentity WithoutAdapters() {
  BoardIdentity id;
  id.hostAdapters = 0;
  return id;
}
BoardIdentity WithBoardId(uint32_t boardId) {
  BoardIdentity id;
  id.boardId = boardId;
  return id;
}

TEST_F(ScsiLinkTest, RefusesToOpenWithAClearReport) {
  const OpenFailure cases[] = {
      {"other vendor", WithVendor("acme dev"), "0x0010", "Unable to identify hema interface board"},
      {"no manager", WithoutAspi(), "0x0010", "ASPI manager not installed"},
      {"no adapter", WithoutAdapters(), "0x0010", "No SCSI Adapter installed"},
      {"bad address", BoardIdentity(), "0010", "SCSI address variable not correct"},
      {"wrong board", WithBoardId(0x01010001), "0x0010", "Cant initialize SCSI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    board().Reset(c.identity);
    errors.Clear();
    CiSCSI link(Record(c.address));
    EXPECT_FALSE(link.Init());
    EXPECT_EQ(link.StateCode(), 2);
    EXPECT_TRUE(errors.Contains(c.report));
    // The general report is expected in each case beside the specific one. For the wrong board the
    // two texts are the same, so that case checks the general report alone.
    EXPECT_TRUE(errors.Contains("Cant initialize SCSI"));
  }
}

TEST_F(ScsiLinkTest, AdapterSearchFindsTheBoardOnAnotherAdapterAndStoresTheAddress) {
  BoardIdentity id;
  id.hostAdapters = 3;
  id.hostAdapter = 2;
  board().Reset(id);
  std::string written;
  CiSCSI link(Record("0x0010"));
  // The writer is set before Init, because the search that calls it runs there. The board sits on
  // adapter 2, so 0x0010 becomes 0x0210 both in the link and in what the writer receives.
  link.SetAddressWriter([&](const std::string&, const std::string& address) {
    written = address;
    return true;
  });
  ASSERT_TRUE(link.Init());
  EXPECT_EQ(link.AddressText(), "0x0210");
  EXPECT_EQ(written, "0x0210");
  EXPECT_TRUE(errors.Contains("SCSI adapternumber changed! It's now OK!"));
}

struct SplitCase {
  const char* what;
  bool driver;
  int grants;
  bool write;
  DWORD length;
  std::vector<LoggedTransfer> expected;
};

TEST_F(ScsiLinkTest, SplitsTransfersByLimitAndBlocks) {
  // payload is the part of the caller's data, length the same amount rounded up to whole 512-byte
  // blocks: 700 becomes 1024. Writing 200000 bytes with one driver buffer goes out as 133120, then
  // 66560 (130 blocks), then the last 320 padded to 512. The heap limit of 65536 cuts 140000 into
  // two full pieces and 8928, padded to 18 blocks or 9216.
  const SplitCase cases[] = {
      {"short read through bounce", false, 0, false, 700, {{false, 700, 1024}}},
      {"long write over the one-buffer limit", true, 1, true, 200000,
       {{true, 133120, 133120}, {true, 66560, 66560}, {true, 320, 512}}},
      {"heap limit", false, 0, true, 140000, {{true, 65536, 65536}, {true, 65536, 65536}, {true, 8928, 9216}}},
      {"two driver buffers", true, 2, false, 300000, {{false, 266240, 266240}, {false, 33760, 33792}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    yrel::instrument::SetBufferDriverInstalled(c.driver, c.grants);
    board().Reset();
    CiSCSI link(Record());
    ASSERT_TRUE(link.Init());
    // The program loader takes writes of any size, the interface board's own
    // firmware answers reads of any size.
    ASSERT_TRUE(link.SendLinkCommand());
    // Opening the link and sending the command may be logged too; clearing leaves only the
    // transfers of the call under test.
    board().ClearTransferLog();
    std::vector<BYTE> data(c.length, 0x5A);
    if (c.write)
      EXPECT_TRUE(link.WriteData(data.data(), c.length));
    else
      EXPECT_TRUE(link.ReadData(data.data(), c.length));
    auto log = board().TransferLog();
    ASSERT_EQ(log.size(), c.expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].write, c.expected[i].write);
      EXPECT_EQ(log[i].payload, c.expected[i].payload) << i;
      EXPECT_EQ(log[i].length, c.expected[i].length) << i;
    }
  }
}

TEST_F(ScsiLinkTest, WithoutTheDriverTheSecondBufferIsTheMiddleOfTheHeapBuffer) {
  yrel::instrument::SetBufferDriverInstalled(false);
  CiSCSI link(Record());
  ASSERT_TRUE(link.Init());
  EXPECT_EQ(link.GetBufferSize(), CiSCSI::kHeapBufferSize);
  // The heap buffer is one piece of memory used as two halves, so the second pointer lies half its
  // size behind the first.
  EXPECT_EQ(link.GetBuffer(true), link.GetBuffer(false) + CiSCSI::kHeapBufferSize / 2);
  EXPECT_EQ(link.TransferLimit(), 65536u);
}

// The inner block ends the link's life, and its destructor must return both buffers, bringing the
// granted count from 2 to 0.
TEST_F(ScsiLinkTest, DriverBuffersGoBackWhenTheLinkEnds) {
  {
    CiSCSI link(Record());
    ASSERT_TRUE(link.Init());
    EXPECT_TRUE(link.HasTwoBuffers());
    EXPECT_EQ(link.TransferLimit(), CiSCSI::kDriverBufferSize);
    EXPECT_EQ(yrel::instrument::BufferDriverGrantedCount(), 2);
  }
  EXPECT_EQ(yrel::instrument::BufferDriverGrantedCount(), 0);
}

struct InfoCase {
  uint32_t version;
  int32_t options;
  uint32_t typeWord;
  int type;
  const char* text;
};

TEST_F(ScsiLinkTest, BoardInformationTexts) {
  const InfoCase cases[] = {
      {1032, 0, 0, 2, "??"},
      {1033, 0, 1u << 24 | 1u << 20, 2, "50 MHz/ 26.7 MHz"},
      {1033, 0, 0, 5, ", SyncSpeed 10.0 MB/s"},
      {2050, 0, 16, 1, "DRVL"},
      {2050, 0, 5, 1, "very old"},
      {2050, 0, 0xA0000000u, 4, "PALs 0a"},
      {2050, -1, 0, 6, "??"},
      {2050, 0x1F3, 0, 6, "ON"},
      {2050, 0x1F3, 0, 7, "15"},
      {2050, 0x1F3, 0, 8, "Direct access device"},
      {2050, 0x0F3, 0, 9, "OFF"},
      {2050, 0, 0, 12, "Unknown Info Type"},
  };
  for (const auto& c : cases) {
    BoardIdentity id;
    id.firmwareVersion = c.version;
    id.options = c.options;
    id.boardTypeWord = c.typeWord;
    board().Reset(id);
    CiSCSI link(Record());
    ASSERT_TRUE(link.Init());
    EXPECT_EQ(link.GetBoardInfo(c.type), c.text) << c.version << " type " << c.type;
  }
}

TEST_F(ScsiLinkTest, DummyLinkAnswersDummyInformationWithoutTheBoard) {
  // Without an ASPI manager a normal link fails in Init, as the refusal test shows, so success
  // here proves that the dummy path skips the board.
  board().Reset(WithoutAspi());
  ScsiLinkRecord record = Record();
  record.dummy = true;
  CiSCSI link(record);
  EXPECT_TRUE(link.Init());
  EXPECT_EQ(link.GetBoardInfo(0), "Dummy");
  EXPECT_EQ(link.GetBoardInfo(5), "");
  EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(ScsiLinkTest, FailedTransferAnswersFalse) {
  CiSCSI link(Record());
  ASSERT_TRUE(link.Init());
  // The fault hits a single read: the first ReadData answers false, and the same call then works
  // without reopening the link.
  board().InjectFault(yrel::instrument::BoardFault::ReadFailure);
  BYTE block[512];
  EXPECT_FALSE(link.ReadData(block, 512));
  EXPECT_TRUE(link.ReadData(block, 512));
}

}  // namespace
