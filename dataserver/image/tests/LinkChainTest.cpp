/*
 * Tests how calls travel along chains of linked parts, each of which either provides an operation
 * itself or passes it on through m_linkA or m_linkB. Small fakes stand at the end of a chain and
 * give recognisable answers, so a result tells which part was reached. Arguments travel as
 * LinkWord, an integer that carries pointers too, hence the casts in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "interfaces/dataserver/links/Links.h"

namespace {
// A document that names its main store's part as the image-data delegate and
// creates the store on the way, as recording documents do.
class FakeDocument {
 public:
  // Gives back the reference that new made in Store(). A document that was not asked for its store
  // has nothing to release.
  ~FakeDocument() {
    if (m_store) m_store->Release();
  }
  struct Part final : IImageDataLink {
    explicit Part(FakeDocument& d) : doc(d) {}
    IImageDataLink* GetPrimaryDelegate() override { return doc.Store()->GetImageDataLink(); }
    // The word is the address of the caller's pointer variable. The store is written there without
    // adding a reference, so the caller borrows it and must not release it.
    LinkResult GetMainImageStore(LinkWord out) override {
      *reinterpret_cast<CImageDataStore**>(out) = doc.Store();
      return 1;
    }
    FakeDocument& doc;
  } part{*this};
  CImageDataStore* Store() {
    if (!m_store) m_store = new CImageDataStore;
    return m_store;
  }
  CImageDataStore* m_store = nullptr;
};

// A part whose class provides nothing: its links decide.
template <class Link>
struct Plain final : Link {};

// Records what reached it.
struct OptionsRoot final : IOptionsLink {
  // Doubling shows that both ways work: 21 has to arrive intact and 42 has to come back.
  LinkResult Op75(LinkWord value) override { return value * 2; }
};

TEST(LinkChainTest, AViewReachesTheMainStoreAndItsOverlaysThroughItsDocument) {
  FakeDocument doc;
  Plain<IImageDataLink> view;
  view.m_linkA = &doc.part;
  EXPECT_EQ(doc.m_store, nullptr);
  CImageDataStore* store = nullptr;
  EXPECT_EQ(view.GetMainImageStore(reinterpret_cast<LinkWord>(&store)), 1);
  EXPECT_NE(store, nullptr) << "created on the way";
  CVectorOverlay* overlay = nullptr;
  ASSERT_EQ(view.GetOverlay4(reinterpret_cast<LinkWord>(&overlay)), 1) << "answered by the store";
  EXPECT_TRUE(overlay->AreElementNumbersShown());
  auto* replacement = new CVectorOverlay;
  EXPECT_EQ(view.ReplaceOverlay1(reinterpret_cast<LinkWord>(replacement)), 1);
  CVectorOverlay* first = nullptr;
  store->GetOverlay(1, &first);
  EXPECT_EQ(first, replacement);
  // first and replacement are one overlay, dropped twice: once for the use GetOverlay handed out
  // and once for the use held since new.
  first->DropUse();
  replacement->DropUse();
  overlay->DropUse();
  EXPECT_EQ(view.GetImageStore3(1, 2), 0) << "nobody on the chain provides it";
}

TEST(LinkChainTest, APartWithoutLinksAnswersZero) {
  Plain<IOptionsLink> options;
  Plain<ICommandLink> commands;
  Plain<IEventLink> events;
  Plain<IRoiEditorLink> roi;
  EXPECT_EQ(options.Op75(5), 0);
  EXPECT_EQ(options.Op285(), 0);
  EXPECT_EQ(commands.Op55(), 0);
  EXPECT_EQ(events.FirePropertyEvent(1, 2, 3, 4), 0);
  EXPECT_EQ(roi.GetCurrentSlice(9), 0);
}

struct SessionRoot final : IDatabaseOwnerLink {
  LinkResult DatabaseFileReplaced(LinkWord path) override {
    // Copies the characters, because the word is just an address and its text need not outlive the
    // call.
    replaced = reinterpret_cast<const char*>(path);
    return 1;
  }
  std::string replaced;
};

TEST(LinkChainTest, AStoreSendsDatabaseNoticesToWhatItsOwnerLinked) {
  auto* store = new CImageDataStore;
  // With nothing linked yet the notice ends in the store's own link part, which answers 0.
  EXPECT_EQ(store->GetDatabaseOwnerLink()->DatabaseFileReplaced(reinterpret_cast<LinkWord>("a.mdb")), 0);
  SessionRoot root;
  store->GetDatabaseOwnerLink()->m_linkA = &root;
  EXPECT_EQ(store->GetDatabaseOwnerLink()->DatabaseFileReplaced(reinterpret_cast<LinkWord>("a.mdb")), 1);
  EXPECT_EQ(root.replaced, "a.mdb");
  store->Release();
}

TEST(LinkChainTest, ChainsForwardArgumentsAndAnswersUnchanged) {
  OptionsRoot root;
  Plain<IOptionsLink> document, view;
  document.m_linkA = &root;
  view.m_linkA = &document;
  EXPECT_EQ(view.Op75(21), 42);
  document.m_linkA = nullptr;  // the document lost its session root
  // view still links to document, so the call gets one step further and ends there.
  EXPECT_EQ(view.Op75(21), 0);
}

// Answers with the number it was given, so the value returned names the link that was followed.
struct Target final : ICommandLink {
  explicit Target(LinkResult a) : answer(a) {}
  LinkResult Op4() override { return answer; }
  LinkResult Op7(LinkWord) override { return answer; }
  LinkResult answer;
};

struct LineScanTarget final : ILineScanLink {
  explicit LineScanTarget(LinkResult a) : answer(a) {}
  LinkResult GetCenterX(LinkWord) override { return answer; }
  LinkResult NotifyLineChanged() override { return answer; }
  LinkResult answer;
};

// Target 1 hangs on link A and target 2 on link B in both chains; the line scan links expect the
// opposite answers because their primary route is link B.
TEST(LinkChainTest, EachOperationTakesItsRoute) {
  Target a(1), b(2);
  Plain<ICommandLink> commands;
  commands.m_linkA = &a;
  commands.m_linkB = &b;
  EXPECT_EQ(commands.Op4(), 1) << "primary: link A";
  EXPECT_EQ(commands.Op7(0), 2) << "secondary: link B";
  LineScanTarget la(1), lb(2);
  Plain<ILineScanLink> lines;
  lines.m_linkA = &la;
  lines.m_linkB = &lb;
  EXPECT_EQ(lines.GetCenterX(0), 2) << "primary: link B in the selection links";
  EXPECT_EQ(lines.NotifyLineChanged(), 1) << "secondary: link A there";
}
}  // namespace
