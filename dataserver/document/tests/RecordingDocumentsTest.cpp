// The collection of open recording documents, by position and by title.
#include "dataserver/document/RecordingDocuments.h"

#include "dataserver/document/tests/DispatchCalls.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/document/OleRecordingDocument.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/OleLock.h"

namespace {

// Calls the collection through IDispatch, as a macro does: member 1 gives the count, and member 2
// takes a selector and returns a document object or null. SetUp creates two documents in one
// template and ties them and the collection to session_, through which the collection finds that
// template. TitleOf turns an answer into a title, so the tests can compare plain strings. TearDown
// releases the collection before it deletes the documents, and runs the base class's clean-up
// last.
class RecordingDocumentsTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // The template lists the documents; they need no frames for that.
    docTemplate_ = new CMultiDocTemplate(3217, RUNTIME_CLASS(CRecordingDocument), RUNTIME_CLASS(CFrameWnd), nullptr);
    app_->AddDocTemplate(docTemplate_);
    session_.docTemplate = docTemplate_;
    for (const char* title : {"Image1", "Image2"}) {
      auto* document = dynamic_cast<CRecordingDocument*>(docTemplate_->CreateNewDocument());
      document->SetSession(&session_);
      document->SetTitle(title);
      documents_.push_back(document);
    }
    collection_ = new CRecordingDocuments(&session_);
  }
  void TearDown() override {
    collection_->ExternalRelease();
    // No frame owns these documents, so no window closing would ever delete them.
    for (CRecordingDocument* document : documents_) delete document;
    RecordingDocumentTest::TearDown();
  }
  // The title of the document Item answers, or "null".
  std::string TitleOf(VARIANT selector) {
    // FALSE returns the interface without adding a reference, so there is nothing to release for
    // it.
    VARIANT item = Call(collection_->GetIDispatch(FALSE), 2, {selector});
    if (V_VT(&item) != VT_DISPATCH || !V_DISPATCH(&item)) {
      VariantClear(&item);
      return "null";
    }
    COleRecordingDocument* object = COleRecordingDocument::FromDispatch(V_DISPATCH(&item));
    // The title is copied into a string before VariantClear drops the reference to the object.
    std::string title = object && object->GetDocument() ? object->GetDocument()->GetTitle().str() : "foreign";
    VariantClear(&item);
    return title;
  }
  SessionDouble session_;
  CMultiDocTemplate* docTemplate_ = nullptr;
  std::vector<CRecordingDocument*> documents_;
  CRecordingDocuments* collection_ = nullptr;
};

TEST_F(RecordingDocumentsTest, ItemsArePickedByPositionOrTitle) {
  EXPECT_EQ(Text(Call(collection_->GetIDispatch(FALSE), 1)), "I4 2");
  VARIANT empty;
  VariantInit(&empty);
  VARIANT real = R8(1.4);  // rounds to 1
  struct Case {
    VARIANT selector;
    const char* title;
  } cases[] = {{I4(0), "Image1"},   {I4(1), "Image2"}, {I4(2), "null"},      {I4(-1), "null"},
               {Str("1"), "Image2"}, {real, "Image2"},  {Str("Image2"), "Image2"}, {Str("image2"), "null"},
               {empty, "Image1"}};  // an empty selector converts to 0
  // Text that reads as a number is taken as a position, so "1" picks the second document. Other
  // text must match a title exactly, and "image2" fails on its case.
  for (Case& c : cases) EXPECT_EQ(TitleOf(c.selector), c.title);
}

TEST_F(RecordingDocumentsTest, AModifiedDocumentIsFoundByItsShownTitle) {
  EXPECT_EQ(TitleOf(Str("Image1")), "Image1");
  documents_[0]->SetModifiedFlag(TRUE);
  // Titles are compared as shown, marker included, so the bare name stops matching once the
  // document is modified.
  EXPECT_EQ(TitleOf(Str("Image1")), "null");
  EXPECT_EQ(TitleOf(Str("Image1 *")), "Image1 *");
}

TEST_F(RecordingDocumentsTest, AnUnboundCollectionIsEmptyAndHoldsTheApplication) {
  // The fixture's own objects may hold locks too, so the count is compared with its value at the
  // start.
  const long held = AfxOleGetLockCount();
  // Created by class name, the collection has no session. It must then answer a count of 0 and a
  // null item.
  auto* unbound = dynamic_cast<CRecordingDocuments*>(CRuntimeClass::FromName("CRecordingDocuments")->CreateObject());
  ASSERT_NE(unbound, nullptr);
  EXPECT_EQ(AfxOleGetLockCount(), held + 1);
  EXPECT_EQ(Text(Call(unbound->GetIDispatch(FALSE), 1)), "I4 0");
  EXPECT_EQ(Text(Call(unbound->GetIDispatch(FALSE), 2, {I4(0)})), "DISPATCH null");
  // Dropping the only reference destroys the object, which gives its application lock back.
  unbound->ExternalRelease();
  EXPECT_EQ(AfxOleGetLockCount(), held);
}

}  // namespace
