// The guided-mode database object on the data server's guided-mode
// database holding a recording: a frame scanned on the simulated
// instrument is exported into it through the root, then a client moves to
// it, reads it, takes its recording and picture and deletes it, by DISPID.
#include "automation/host/tests/MacroRunFixture.h"

#include <string>
#include <vector>

#include "interfaces/automation/IDarvoRecording.h"
#include "platform/win/Dialogs.h"
#include "platform/win/OlePicture.h"

namespace {

using namespace macro_run;

namespace root { enum : DISPID { kGuidedModeDatabase = 6, kStartContinuousScan = 17, kStopScan = 28,
                                 kExportToGuidedMode = 34 }; }
namespace guided { enum : DISPID { kRecordingObject = 1, kIDRecording = 2, kRecordingName = 3,
                                   kRecordingDescription = 4, kRecordingNotes = 5, kMoveIndex = 7, kMoveID = 8,
                                   kDeleteRecording = 9, kPicture = 10 }; }
namespace recording { enum : DISPID { kSamplesPerLine = 4, kScanMode = 20 }; }

constexpr int kExportNameField = 2274;  // of the data server's export question

// Drives the database object through late-bound calls by DISPID alone. The export's dialogs are
// answered by a responder that this fixture installs and the test has to replace again.
class GuidedModeRecordings : public MacroRun {
 protected:
  // The arguments go into the call in list order, which IDispatch reads last first; each call in
  // this test passes at most one. An unexpected HRESULT is recorded with the DISPID but does not
  // stop the test, so the caller still gets whatever the result holds.
  CComVariant Invoke(IDispatch* object, DISPID id, WORD flags, std::vector<CComVariant> args = {},
                     HRESULT expected = S_OK) {
    CComVariant result;
    EXPECT_EQ(Call(object, id, flags, args, &result), expected) << id;
    return result;
  }
  // A value that is no string turns into its type number in brackets, for example "<0>" for
  // VT_EMPTY. A comparison with "" therefore fails on an empty variant instead of passing.
  std::string Text(const CComVariant& value) {
    return value.vt == VT_BSTR ? yrel::com::BstrToUtf8(value.bstrVal) : "<" + std::to_string(value.vt) + ">";
  }
  // The export question gets `name` typed and OK; every box is noted and answered OK.
  void AnswerExport(const char* name) {
    // The responder keeps this fixture and the bare `name` pointer, so both must outlive it. It
    // stays installed until the test calls AnswerEveryCall after the export.
    yrel::platform::SetUiResponder([this, name](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      // Both conditions count: a dialog without the name field falls to the other branch and is
      // noted in `shown` like a message box.
      if (call.kind == yrel::platform::UiKind::Dialog && GetDlgItem(call.window, kExportNameField))
        ::SetDlgItemTextA(call.window, kExportNameField, name);
      else
        shown.push_back(call.text);
      return answer;
    });
  }
  // Filled by the responder during the export; its first text explains a failed export in the
  // test's message.
  std::vector<std::string> shown;
};

TEST_F(GuidedModeRecordings, AScannedFrameExportedThroughTheRootIsReadTakenAndDeletedThroughTheObject) {
  ASSERT_NO_FATAL_FAILURE(LogInByMacro());
  CComPtr<IKqv> kqv7;
  ASSERT_EQ(entry->get_Kqv7(&kqv7), S_OK);
  StartTicking();
  CComVariant document = Invoke(kqv7, root::kStartContinuousScan, DISPATCH_METHOD);
  Pump();
  Invoke(kqv7, root::kStopScan, DISPATCH_METHOD);
  Pump();
  StopTicking();
  ASSERT_EQ(document.vt, VT_DISPATCH);

  AnswerExport("Nuclei");
  EXPECT_EQ(Invoke(kqv7, root::kExportToGuidedMode, DISPATCH_METHOD).boolVal, VARIANT_TRUE)
      << (shown.empty() ? "" : shown.front());
  // Replaces the responder that points into this fixture, before later calls can raise a box.
  yrel::platform::AnswerEveryCall(IDOK);

  CComVariant db = Invoke(kqv7, root::kGuidedModeDatabase, DISPATCH_PROPERTYGET);
  ASSERT_EQ(db.vt, VT_DISPATCH);
  // Borrowed from `db`, which holds the reference; `database` is valid as long as `db` is in
  // scope.
  IDispatch* database = db.pdispVal;
  // Stops the test on failure, since every read below needs a current record.
  ASSERT_EQ(Invoke(database, guided::kMoveIndex, DISPATCH_METHOD, {CComVariant(LONG(0))}).boolVal, VARIANT_TRUE);
  // Kept for the moves by ID, including the one after the deletion that must no longer find it.
  const LONG id = Invoke(database, guided::kIDRecording, DISPATCH_PROPERTYGET).lVal;
  EXPECT_NE(id, 0);
  EXPECT_EQ(Text(Invoke(database, guided::kRecordingName, DISPATCH_PROPERTYGET)), "Nuclei");
  EXPECT_EQ(Invoke(database, guided::kRecordingDescription, DISPATCH_PROPERTYGET).vt, VT_BSTR);
  EXPECT_EQ(Text(Invoke(database, guided::kRecordingNotes, DISPATCH_PROPERTYGET)), "");
  // Indexes count from 0, so 1 is past the single exported record. The failed move also clears the
  // current record, which the ID of 0 on the next check shows.
  EXPECT_EQ(Invoke(database, guided::kMoveIndex, DISPATCH_METHOD, {CComVariant(LONG(1))}).boolVal, VARIANT_FALSE)
      << "one record only";
  EXPECT_EQ(Invoke(database, guided::kIDRecording, DISPATCH_PROPERTYGET).lVal, 0) << "no current record";
  EXPECT_EQ(Invoke(database, guided::kMoveID, DISPATCH_METHOD, {CComVariant(LONG(id + 100))}).boolVal, VARIANT_FALSE);
  // Makes the record current again after two failed moves; the recording, the picture and the
  // deletion below depend on it.
  ASSERT_EQ(Invoke(database, guided::kMoveID, DISPATCH_METHOD, {CComVariant(id)}).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Text(Invoke(database, guided::kRecordingName, DISPATCH_PROPERTYGET)), "Nuclei");

  // The stored recording is the scanned one's.
  CComVariant stored = Invoke(database, guided::kRecordingObject, DISPATCH_PROPERTYGET);
  ASSERT_EQ(stored.vt, VT_DISPATCH);
  // VT_DISPATCH may still carry a null pointer, so the type check alone does not allow the calls
  // that follow.
  ASSERT_NE(stored.pdispVal, nullptr);
  CComPtr<IDarvoRecording> asRecording;
  EXPECT_EQ(stored.pdispVal->QueryInterface(__uuidof(IDarvoRecording), reinterpret_cast<void**>(&asRecording)), S_OK);
  EXPECT_EQ(Text(Invoke(stored.pdispVal, recording::kScanMode, DISPATCH_PROPERTYGET)), "Plane");
  EXPECT_EQ(Invoke(stored.pdispVal, recording::kSamplesPerLine, DISPATCH_PROPERTYGET).lVal, 128);

  // Its thumbnail comes as a bitmap picture.
  CComVariant picture = Invoke(database, guided::kPicture, DISPATCH_METHOD);
  ASSERT_EQ(picture.vt, VT_DISPATCH);
  ASSERT_NE(picture.pdispVal, nullptr);
  CComPtr<IPicture> bitmap;
  ASSERT_EQ(picture.pdispVal->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&bitmap)), S_OK);
  SHORT type = 0;
  ASSERT_EQ(bitmap->get_Type(&type), S_OK);
  EXPECT_EQ(type, PICTYPE_BITMAP);
  // The extra interface reference has to go before the count is read. Then `picture` holds one,
  // AddRef makes it two and Release returns 1; with `bitmap` still held it would return 2.
  bitmap.Release();
  picture.pdispVal->AddRef();
  EXPECT_EQ(picture.pdispVal->Release(), 1u) << "the client holds the picture's only reference";

  // Deleted, it is no current record and gone for every later move.
  EXPECT_EQ(Invoke(database, guided::kDeleteRecording, DISPATCH_METHOD).boolVal, VARIANT_TRUE);
  EXPECT_EQ(Invoke(database, guided::kIDRecording, DISPATCH_PROPERTYGET).lVal, 0);
  EXPECT_EQ(Text(Invoke(database, guided::kRecordingName, DISPATCH_PROPERTYGET)), "");
  CComVariant nothing;
  // S_FALSE is a success code, so the exact value is compared: a SUCCEEDED check could not tell it
  // from S_OK.
  EXPECT_EQ(Call(database, guided::kRecordingObject, DISPATCH_PROPERTYGET, {}, &nothing), S_FALSE)
      << "no recording of a deleted record";
  // Either form of "no object" is accepted, an empty variant or a null dispatch pointer.
  EXPECT_TRUE(nothing.vt == VT_EMPTY || (nothing.vt == VT_DISPATCH && !nothing.pdispVal));
  CComVariant noPicture = Invoke(database, guided::kPicture, DISPATCH_METHOD);
  EXPECT_TRUE(noPicture.vt == VT_EMPTY || (noPicture.vt == VT_DISPATCH && !noPicture.pdispVal));
  // Invoke expects S_OK here too: deleting without a current record is reported by the returned
  // VARIANT_FALSE, not by a failing HRESULT.
  EXPECT_EQ(Invoke(database, guided::kDeleteRecording, DISPATCH_METHOD).boolVal, VARIANT_FALSE)
      << "no current record";
  EXPECT_EQ(Invoke(database, guided::kMoveID, DISPATCH_METHOD, {CComVariant(id)}).boolVal, VARIANT_FALSE);
  EXPECT_EQ(Invoke(database, guided::kMoveIndex, DISPATCH_METHOD, {CComVariant(LONG(0))}).boolVal, VARIANT_FALSE);
}

}  // namespace
