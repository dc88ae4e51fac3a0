// A recording document: its title marker, the save question answered by
// script, closing through the framework, display modes and store slots.
#include "dataserver/document/RecordingDocument.h"

#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"

namespace {

// Drives a CRecordingDocument by direct calls, by menu commands and by a real frame window, then
// checks the titles, message texts, session counters and store pointers that result. answer_ must
// be set before a call that may ask something, since it supplies the reply to the message box.
// Shown() hands over the texts displayed since it was last called, so each check sees just the
// messages of the step before it. SessionDouble counts the saves and change notices the document
// sends and decides whether a save succeeds. The view class here draws nothing and exists so that
// a document template can build a frame with a view in it.
class PlainView : public CView {
  DECLARE_DYNCREATE(PlainView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PlainView, CView)

TEST_F(RecordingDocumentTest, TheTitleShowsTheModifiedMarker) {
  struct Case {
    BOOL modified;
    const char* title;
    const char* shown;
  } cases[] = {
      {TRUE, "Image1", "Image1 *"}, {TRUE, "Image1 *", "Image1 *"}, {TRUE, "A", "A *"},
      {TRUE, " *", " * *"},        {FALSE, "Image1 *", "Image1"},   {FALSE, "Image1*", "Image1"},
      {FALSE, "Image1", "Image1"},  {FALSE, "*", "*"},
  };
  // The flag is set before the title, so SetTitle alone has to add or strip the marker. With the
  // flag set, "Image1 *" is not marked twice, but " *" counts as a name and becomes " * *". With
  // it clear, "Image1*" loses its star even without a blank, while a lone "*" is kept as the name.
  for (const Case& c : cases) {
    CRecordingDocument document;
    document.SetModifiedFlag(c.modified);
    document.SetTitle(c.title);
    EXPECT_EQ(document.GetTitle(), c.shown) << c.title << " modified " << c.modified;
  }
}

TEST_F(RecordingDocumentTest, TheMarkerFollowsTheModifiedFlag) {
  CRecordingDocument document;
  document.SetTitle("Image1");
  // Here the title comes first, so it is SetModifiedFlag that has to rewrite the title already in
  // place.
  document.SetModifiedFlag(TRUE);
  EXPECT_EQ(document.GetTitle(), "Image1 *");
  document.SetModifiedFlag(FALSE);
  EXPECT_EQ(document.GetTitle(), "Image1");
  EXPECT_FALSE(document.IsModified());
}

TEST_F(RecordingDocumentTest, AnEmptyNamesMarkerComesAndGoesWhole) {
  CRecordingDocument document;
  document.SetModifiedFlag(TRUE);
  document.SetTitle("");
  EXPECT_EQ(document.GetTitle(), " *");
  // Setting the flag again must recognise " *" as an empty name with its marker. SetTitle given "
  // *" as a new name would add a second one.
  document.SetModifiedFlag(TRUE);
  EXPECT_EQ(document.GetTitle(), " *") << "one marker";
  document.SetModifiedFlag(FALSE);
  EXPECT_EQ(document.GetTitle(), "") << "no blank left";
  document.SetModifiedFlag(TRUE);
  EXPECT_EQ(document.GetTitle(), " *");
}

TEST_F(RecordingDocumentTest, TheSaveQuestionIsAskedAndAnswered) {
  struct Case {
    BOOL modified;
    BOOL scanned;
    int savePrompt;
    int answer;
    const char* question;  // null: no question
    BOOL result;
    int saves;
  } cases[] = {
      {FALSE, TRUE, 1, IDYES, nullptr, TRUE, 0},
      {TRUE, FALSE, 0, IDYES, nullptr, TRUE, 0},
      {TRUE, TRUE, 1, IDNO, "Save changes in \"Image1\"?", TRUE, 0},
      {TRUE, FALSE, 1, IDNO, "Save \"Image1\"?", TRUE, 0},
      {TRUE, TRUE, 1, IDCANCEL, "Save changes in \"Image1\"?", FALSE, 0},
      {TRUE, FALSE, 1, IDYES, "Save \"Image1\"?", TRUE, 1},
  };
  // The scanned flag picks the wording, "Save changes in" or plain "Save". An unmodified document
  // or a savePrompt of 0 skips the question, and SaveModified then answers TRUE without saving,
  // even though the prepared answer is IDYES.
  for (const Case& c : cases) {
    SessionDouble session;
    session.savePrompt = c.savePrompt;
    CRecordingDocument document;
    document.SetSession(&session);
    document.SetTitle("Image1");
    document.SetModifiedFlag(c.modified);
    document.SetScanned(c.scanned);
    answer_ = c.answer;
    // The result means that closing may go on. IDNO therefore gives TRUE with no save, IDCANCEL
    // gives FALSE, and IDYES gives the outcome of the save.
    EXPECT_EQ(document.SaveModified(), c.result) << c.answer;
    const auto shown = Shown();
    if (c.question) {
      // The size is asserted, not just expected, because the next line reads the first element.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], c.question);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(session.saves, c.saves);
  }
}

TEST_F(RecordingDocumentTest, AFailedSaveOrAMissingSessionKeepsTheDocumentOpen) {
  SessionDouble session;
  // The user says yes but the save fails, so SaveModified must answer FALSE or the unsaved data
  // would be lost on closing.
  session.saveResult = FALSE;
  answer_ = IDYES;
  CRecordingDocument saved;
  saved.SetSession(&session);
  saved.SetModifiedFlag(TRUE);
  EXPECT_FALSE(saved.SaveModified());
  // Neither title nor scanned flag was set, so the question uses the default name and the short
  // wording.
  EXPECT_EQ(Shown(), std::vector<std::string>{"Save \"Untitled\"?"});

  // With no session the question is still asked. The error appears only once the yes has to be
  // carried out, and the answer is FALSE again.
  CRecordingDocument alone;
  alone.SetModifiedFlag(TRUE);
  EXPECT_FALSE(alone.SaveModified());
  const auto shown = Shown();
  // The first document's question was already taken by the earlier Shown(), so these two texts are
  // the second document's question followed by its error.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "Internal program error!\nSession root object not available!");
}

TEST_F(RecordingDocumentTest, ClosingTheWindowAsksAndCancelKeepsIt) {
  SessionDouble session;
  auto* docTemplate = new CMultiDocTemplate(3217, RUNTIME_CLASS(CRecordingDocument), RUNTIME_CLASS(CFrameWnd),
                                            RUNTIME_CLASS(PlainView));
  app_->AddDocTemplate(docTemplate);
  // A null path makes a new, empty document, and FALSE keeps its frame hidden.
  auto* document = dynamic_cast<CRecordingDocument*>(docTemplate->OpenDocumentFile(nullptr, FALSE));
  ASSERT_NE(document, nullptr);
  document->SetSession(&session);
  document->SetTitle("Image1");
  document->SetModifiedFlag(TRUE);
  document->SetScanned(TRUE);
  // The template does not return the frame, so it is reached through the document's first view.
  // GetNextView also advances the position.
  POSITION position = document->GetFirstViewPosition();
  CFrameWnd* frame = document->GetNextView(position)->GetParentFrame();
  ASSERT_NE(frame, nullptr);

  // Closing the frame makes the framework ask the document's SaveModified. Cancel answers FALSE,
  // so the document must still be listed by its template.
  answer_ = IDCANCEL;
  ::SendMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Save changes in \"Image1\"?"});
  ASSERT_EQ(docTemplate->Documents().size(), 1u);

  // Declining the save lets the close go through, which destroys the frame and the document.
  // Neither pointer may be used after this message.
  answer_ = IDNO;
  ::SendMessageA(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_TRUE(docTemplate->Documents().empty());
}

TEST_F(RecordingDocumentTest, TheDefaultDisplayModeFollowsTheData) {
  struct Case {
    int kind;
    int dataType;
    int mode;
  } cases[] = {
      {kImageKindLineScan, kDataKindOriginal, eDisplayModeLinescan},
      {kImageKind8, kDataKindOriginal, eDisplayModeLinescan},
      {kImageKindPointScan, kDataKindOriginal, eDisplayModePoinscan},
      {kImageKindMeanOfRoi, kDataKindOriginal, eDisplayModeScanMeanOfRoi},
      {kImageKindFrame, kDataKindTopography, eDisplayModeTopography},
      {kImageKindZScan, kDataKindCalculated, eDisplayModeXY},
  };
  // Each row has its own session and document, so the change counters start at zero and no earlier
  // mode carries over.
  for (const Case& c : cases) {
    SessionDouble session;
    CRecordingDocument document;
    document.SetSession(&session);
    CImageDataStore* store = nullptr;
    // A new document has no main store. GetMainStore makes one on demand, and the kinds that steer
    // the choice are set on it.
    ASSERT_EQ(document.GetMainStore(&store), 1);
    store->SetImageKind(c.kind);
    store->SetDataKind(c.dataType);
    // Asking for eDisplayModeNone leaves the choice to the document. Original data follows the
    // image kind, so a line scan gives the line scan mode, whereas a frame holding topography data
    // is shown as topography.
    EXPECT_EQ(document.SwitchDisplayMode(eDisplayModeNone, 0), 1);
    EXPECT_EQ(document.GetDisplayMode(), c.mode) << c.kind;
    // One switch must send exactly one display notice and one document notice.
    EXPECT_EQ(session.displayChanges, 1);
    EXPECT_EQ(session.documentChanges, 1);
  }
}

TEST_F(RecordingDocumentTest, CommandsWithoutSessionRootOrPrintPreviewReport) {
  CRecordingDocument document;
  struct Case {
    UINT command;
    const char* report;
  } cases[] = {
      {57607, "Don't know what to print !"},
      {2204, "Internal program error!\nSession root object not available!"},
      {2205, "Internal program error!\nSession root object not available!"},
      {3195, "Internal program error!\nSession root object not available!"},
  };
  for (const Case& c : cases) {
    // TRUE says only that the command was handled. It is returned although the command could do no
    // more than report an error.
    EXPECT_TRUE(document.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Shown(), std::vector<std::string>{c.report}) << c.command;
  }
  // The display command 3195 is among the rows, so this shows that it gave up before changing the
  // mode.
  EXPECT_EQ(document.GetDisplayMode(), eDisplayModeNone);
}

TEST_F(RecordingDocumentTest, MenuCommandsSwitchTheDisplayAndSave) {
  SessionDouble session;
  CRecordingDocument document;
  document.SetSession(&session);
  const std::pair<UINT, int> switches[] = {{3195, eDisplayModeOrthoSections}, {3198, eDisplayModeCut},
                                           {3193, eDisplayModeHistogram},     {3197, eDisplayModePseudo3d},
                                           {3194, eDisplayModeLinescan},      {57609, eDisplayModePrintPreview}};
  // The same document goes through all the modes in turn, so each command must replace the mode
  // left by the one before.
  for (auto [command, mode] : switches) {
    EXPECT_TRUE(document.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(document.GetDisplayMode(), mode) << command;
  }
  // The two save commands go to different session calls, so each counter ends at 1 and not one of
  // them at 2.
  document.OnCmdMsg(2204, CN_COMMAND, nullptr, nullptr);
  document.OnCmdMsg(2205, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(session.saves, 1);
  EXPECT_EQ(session.newRecordSaves, 1);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RecordingDocumentTest, ARetiredMainStoreMovesToSlotTwo) {
  CRecordingDocument document;
  CImageDataStore* first = Fill(document, 1, 1, 1, 4, 8);
  EXPECT_EQ(document.RetireMainStore(), 1);
  // PeekMainStore only looks. GetMainStore would fill the empty place with a new store and hide
  // the move.
  EXPECT_EQ(document.PeekMainStore(), nullptr);
  CImageDataStore* second = nullptr;
  ASSERT_EQ(document.GetStore(2, &second, FALSE), 1);
  // The same object changes slots with its data, so pointers to it stay good after the retirement.
  EXPECT_EQ(second, first);
  CImageDataStore* fresh = nullptr;
  ASSERT_EQ(document.GetMainStore(&fresh), 1);
  EXPECT_NE(fresh, first);
  EXPECT_FALSE(fresh->HasData());
  EXPECT_TRUE(first->HasData());
}

TEST_F(RecordingDocumentTest, StoreSlotsAreMadeOnlyWhenAsked) {
  CRecordingDocument document;
  CImageDataStore* store = nullptr;
  // FALSE only looks the slot up: the result is 0 and the caller's pointer stays null.
  EXPECT_EQ(document.GetStore(4, &store, FALSE), 0);
  EXPECT_EQ(store, nullptr);
  EXPECT_EQ(document.GetStore(4, &store, TRUE), 1);
  EXPECT_NE(store, nullptr);
  // Slot 7 is refused even when creation is asked for.
  EXPECT_EQ(document.GetStore(7, &store, TRUE), 0);
  // Only slots 2, 3 and 6 may be released.
  EXPECT_EQ(document.ReleaseStore(4), 1);
  // ReleaseStore answered 1 for slot 4 as well, but the store is still there. The return value
  // does not tell whether a slot was emptied.
  EXPECT_EQ(document.GetStore(4, &store, FALSE), 1);
  EXPECT_EQ(document.GetStore(3, &store, TRUE), 1);
  EXPECT_EQ(document.ReleaseStore(3), 1);
  EXPECT_EQ(document.GetStore(3, &store, FALSE), 0);
}

TEST_F(RecordingDocumentTest, QueriesOfTheMainStoreAnswerZeroWithoutOne) {
  CRecordingDocument document;
  EXPECT_FALSE(document.IsLineScan());
  EXPECT_FALSE(document.IsTopography());
  EXPECT_EQ(document.PeekMainStore(), nullptr);
  // Setting a kind works on a document that had no main store until now, and a later kind replaces
  // the earlier one.
  document.SetKindLineScan();
  EXPECT_TRUE(document.IsLineScan());
  document.SetKindZScan();
  EXPECT_TRUE(document.IsZScan());
  EXPECT_FALSE(document.IsLineScan());
}

}  // namespace
