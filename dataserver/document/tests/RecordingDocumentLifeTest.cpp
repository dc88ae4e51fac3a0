// A recording document's whole life in an image window: made by its
// template, filled, titled, saved when the closing window asks (the answer
// given by script) and closed, the image then readable from its file.
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/base/TempFile.h"

namespace {

// The least a template needs to make a view: OnDraw has to be overridden although nothing is
// drawn, and the DYNCREATE pair lets the template create the view from its runtime class.
class ImageView : public CView {
  DECLARE_DYNCREATE(ImageView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(ImageView, CView)

// Saves a document's main image as a native file, as the session's database save does.
class SavingSession : public SessionDouble {
 public:
  // Counts the call before writing, so a failed attempt is counted too. Only a result of exactly
  // one written image is a success; anything else tells the closing document that it was not
  // saved.
  BOOL SaveDocumentToDatabase(CRecordingDocument* document) override {
    ++saves;
    CNativeImageWriter writer;
    return writer.WriteImages(file.c_str(), document->PeekMainStore(), nullptr, nullptr, nullptr, FALSE) == 1;
  }
  std::string file;
};

using RecordingDocumentLifeTest = RecordingDocumentTest;

TEST_F(RecordingDocumentLifeTest, AFilledDocumentIsSavedWhenItsWindowClosesWithYes) {
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  SavingSession session;
  session.file = std::string(folder) + "Image1.kqv";
  auto* docTemplate = new CMultiDocTemplate(3217, RUNTIME_CLASS(CRecordingDocument), RUNTIME_CLASS(CFrameWnd),
                                            RUNTIME_CLASS(ImageView));
  app_->AddDocTemplate(docTemplate);
  session.docTemplate = docTemplate;

  // A null file name makes a new, empty document with its frame and view, and FALSE keeps the
  // window hidden.
  auto* document = dynamic_cast<CRecordingDocument*>(docTemplate->OpenDocumentFile(nullptr, FALSE));
  ASSERT_NE(document, nullptr);
  document->SetSession(&session);
  // 2 channels, 1 time, 3 planes, 8 lines of 16 samples; the geometry and the pixel read back
  // below depend on these sizes.
  Fill(*document, 2, 1, 3, 8, 16);
  document->SetScanned(TRUE);
  document->SetTitle("Image1");
  document->SetModifiedFlag(TRUE);
  EXPECT_EQ(document->GetTitle(), "Image1 *");

  POSITION position = document->GetFirstViewPosition();
  CFrameWnd* frame = document->GetNextView(position)->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  // The answer must be set before WM_CLOSE is sent: SendMessage returns only after the box was
  // answered, the image saved and the window closed. On success the document is gone by then, so
  // neither it nor the frame is used afterwards.
  answer_ = IDYES;
  ::SendMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Save changes in \"Image1\"?"});
  EXPECT_EQ(session.saves, 1);
  EXPECT_TRUE(docTemplate->Documents().empty());

  CImageDataStore* read = new CImageDataStore;
  CNativeImageReader reader;
  ASSERT_EQ(reader.ReadImages(session.file.c_str(), read, nullptr, nullptr, nullptr, TRUE), 1);
  const CImageGeometry g = read->GetGeometry();
  EXPECT_EQ(g.m_nChannels, 2u);
  EXPECT_EQ(g.m_nPlanes, 3u);
  int value = 0;
  // The last sample of the last channel, plane and line, in the order c, t, z, y, x. Its value
  // 10285 proves that the whole block was written in the right order.
  ASSERT_TRUE(read->GetPixelValue(value, 1, 0, 2, 7, 15));
  EXPECT_EQ(value, 15 + 70 + 200 + 10000);
  read->Release();
}

TEST_F(RecordingDocumentLifeTest, AFailedSaveKeepsTheWindowOpen) {
  SavingSession session;
  // The folder does not exist, so the writer cannot create the file and the session reports a
  // failed save.
  session.file = "C:\\no such folder\\deeper\\Image1.kqv";
  auto* docTemplate = new CMultiDocTemplate(3217, RUNTIME_CLASS(CRecordingDocument), RUNTIME_CLASS(CFrameWnd),
                                            RUNTIME_CLASS(ImageView));
  app_->AddDocTemplate(docTemplate);
  auto* document = dynamic_cast<CRecordingDocument*>(docTemplate->OpenDocumentFile(nullptr, FALSE));
  ASSERT_NE(document, nullptr);
  document->SetSession(&session);
  Fill(*document, 1, 1, 1, 4, 4);
  document->SetTitle("Image1");
  document->SetModifiedFlag(TRUE);
  POSITION position = document->GetFirstViewPosition();
  CFrameWnd* frame = document->GetNextView(position)->GetParentFrame();
  answer_ = IDYES;
  ::SendMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(session.saves, 1);
  ASSERT_EQ(docTemplate->Documents().size(), 1u);
  // The question differs from the one in the test above, where the document was marked as scanned.
  // Only the first box is compared.
  EXPECT_EQ(Shown().front(), "Save \"Image1\"?");
  // Closes the document directly, without the question, while the session it points to still
  // exists.
  document->OnCloseDocument();
  EXPECT_TRUE(docTemplate->Documents().empty());
}

}  // namespace
