// What views reach through a recording document's link parts.
#include "dataserver/document/RecordingDocumentParts.h"

#include "dataserver/document/tests/RecordingDocumentSupport.h"

namespace {

// The session root's options: every colour option dark grey.
struct SessionOptions final : IOptionsLink {
  LinkResult Op11() override { return 0x404040; }
  LinkResult Op12() override { return 0x202020; }
};

using RecordingDocumentPartsTest = RecordingDocumentTest;

TEST_F(RecordingDocumentPartsTest, ColourOptionsAreWhiteWhilePrinting) {
  CRecordingDocument document;
  IOptionsLink& options = document.m_xOptionsLink;
  EXPECT_EQ(options.Op11(), 0xFFFFFF);  // no session root linked
  SessionOptions session;
  options.m_linkA = &session;
  struct Case {
    BOOL printing;
    LinkResult first, second;
  } cases[] = {{FALSE, 0x404040, 0x202020}, {TRUE, 0xFFFFFF, 0xFFFFFF}, {FALSE, 0x404040, 0x202020}};
  // The third case repeats the first to show that printing only covers the session's colours: once
  // it ends, they are passed on again.
  for (const Case& c : cases) {
    document.SetPrinting(c.printing);
    EXPECT_EQ(options.Op11(), c.first);
    EXPECT_EQ(options.Op12(), c.second);
  }
}

TEST_F(RecordingDocumentPartsTest, ImageDataRequestsMakeTheMainStoreOnTheWay) {
  CRecordingDocument document;
  IImageDataLink& images = document.m_xImageDataLink;
  CChannelColorTable* table = nullptr;
  // The address of the result pointer travels as a LinkWord, and the part writes the table through
  // it. No store has been asked for yet, so this request has to create one.
  ASSERT_NE(images.GetChannelColorTable(reinterpret_cast<LinkWord>(&table)), 0);
  ASSERT_NE(table, nullptr);
  // The table is handed out with a use that the caller must give back.
  table->DropUse();
  CImageDataStore* main = document.PeekMainStore();
  ASSERT_NE(main, nullptr);
  CImageDataStore* store = nullptr;
  EXPECT_EQ(images.GetMainImageStore(reinterpret_cast<LinkWord>(&store)), 1);
  EXPECT_EQ(store, main);
  // Slot 2 is still empty, and the answer is 0. Once the main store has retired, the same request
  // returns that very store, and after Op22 it answers 0 again.
  EXPECT_EQ(images.GetImageStore1(reinterpret_cast<LinkWord>(&store), FALSE), 0);
  EXPECT_EQ(images.Op25(), 1);  // the main store retires into slot 2
  EXPECT_EQ(images.GetImageStore1(reinterpret_cast<LinkWord>(&store), FALSE), 1);
  EXPECT_EQ(store, main);
  EXPECT_EQ(images.Op22(), 1);
  EXPECT_EQ(images.GetImageStore1(reinterpret_cast<LinkWord>(&store), FALSE), 0);
}

// With nothing linked behind them, these parts must answer 0 themselves instead of calling through
// an empty link.
TEST_F(RecordingDocumentPartsTest, UnlinkedPartsAnswerZero) {
  CRecordingDocument document;
  EXPECT_EQ(document.m_xCommandLink.Op4(), 0);
  EXPECT_EQ(document.m_xDatabaseOwnerLink.ReleaseDatabaseFile(0), 0);
  EXPECT_EQ(document.m_xEventLink.FireEvent(205, 0), 0);
}

}  // namespace
