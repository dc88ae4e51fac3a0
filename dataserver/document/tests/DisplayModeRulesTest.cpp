// Whether a display mode may be shown for a document's data: the rule per
// kind of data and automation value, its messages (silent when quiet), the
// options' permission, the automation switch and the make-sure requests.
#include <functional>
#include <map>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/ModuleStrings.h"

namespace {

// Expected outcomes share one int with the message ids: a value above 0 is the id of the string
// that must be shown, 0 means the mode is allowed, and -1 means it is refused without a message.
constexpr int kAllowed = 0, kSilent = -1;

class DisplayModeRulesTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    // SwitchMode and SwitchToEnumMode are run on this document, so it gets a factory that answers
    // any mode with a plain CRecordingModeView. The documents that the table test makes for itself
    // go without one, as that test asks whether a switch is possible and never switches.
    document_->ViewManager().SetViewFactory([](CRecordingDocument& document, int mode) {
      return std::make_unique<CRecordingModeView>(document, mode);
    });
  }
  void TearDown() override {
    // The document holds a pointer to session_ and goes before the base fixture is torn down.
    document_.reset();
    RecordingDocumentTest::TearDown();
  }
  CRecordingViewManager& manager() { return document_->ViewManager(); }
  // Declared before document_, so that it is destroyed after it; the document is given its address
  // in SetUp.
  SessionDouble session_;
  std::unique_ptr<CRecordingDocument> document_;
};

struct DataCase {
  const char* name;
  int channels, times, planes, kind;
  std::function<void(CRecordingDocument&, CImageDataStore&)> prepare;
  std::map<LONG, int> refused;  // value -> message id or kSilent; the others are allowed
};

// Gives all of `values` the same message on top of the exceptions in `more`. emplace leaves an
// existing key alone, so an entry in `more` would win over the common message if a value stood in
// both.
std::map<LONG, int> Refusing(std::initializer_list<LONG> values, int message, std::map<LONG, int> more = {}) {
  for (LONG v : values) more.emplace(v, message);
  return more;
}

}  // namespace

TEST_F(DisplayModeRulesTest, EachKindOfDataAllowsRefusesOrSilentlyDeclinesEachMode) {
  auto nothing = [](CRecordingDocument&, CImageDataStore&) {};
  // The base rules for frame data. Values missing here (1 to 8, 11, 12 and 22) are allowed; 9 is
  // refused without a message.
  const std::map<LONG, int> frameRules = {{0, 3403},  {9, kSilent}, {10, 3408}, {13, 3416}, {14, 3416},
                                          {15, 3416}, {16, 3416},   {17, 3416}, {18, 3416}, {19, 3416},
                                          {20, 3416}, {21, 3416},   {23, 3417}, {24, 3418}, {25, 3418},
                                          {26, 3418}, {27, 3403}};
  // Unlike Refusing, this overwrites: during an image modification 9 changes from silent to 3404,
  // and 10 from 3408 to 3404.
  auto frameWith = [&](std::initializer_list<LONG> values, int message) {
    std::map<LONG, int> rules = frameRules;
    for (LONG v : values) rules[v] = message;
    return rules;
  };
  const DataCase cases[] = {
      {"a stack in time", 2, 3, 4, kImageKindFrame, nothing, frameRules},
      {"spectral", 2, 3, 4, kImageKindFrame, [](CRecordingDocument&, CImageDataStore& s) { s.SetSpectral(TRUE); },
       [&] {
         std::map<LONG, int> rules = frameRules;
         // Erasing an entry makes the mode allowed, so spectral data differs from the plain stack
         // just in opening 24, 25 and 26.
         rules.erase(24), rules.erase(25), rules.erase(26);
         return rules;
       }()},
      {"a point scan", 2, 3, 4, kImageKindPointScan, nothing,
       Refusing({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, 3411,
                {{0, 3403}, {24, 3418}, {25, 3418}, {26, 3418}, {27, 3403}})},
      {"a line scan", 2, 3, 4, kImageKindLineScan, nothing,
       Refusing({1, 2, 3, 4, 5, 6, 8, 9, 11, 22, 23}, 3406,
                {{0, 3403}, {10, 3408}, {14, 3415}, {24, 3418}, {25, 3418}, {26, 3418}, {27, 3403}})},
      {"a z-scan", 2, 3, 4, kImageKindZScan, nothing, frameWith({3, 4, 22}, 3410)},
      {"a topography", 2, 1, 1, kImageKindFrame,
       [](CRecordingDocument&, CImageDataStore& s) { s.SetDataKind(kDataKindTopography); },
       frameWith({3, 4, 22}, 3410)},
      {"a scan mean of regions", 2, 3, 4, kImageKindMeanOfRoi, nothing,
       Refusing({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 27}, 3413,
                {{24, 3418}, {25, 3418}, {26, 3418}})},
      {"during an image modification", 2, 3, 4, kImageKindFrame,
       [](CRecordingDocument& d, CImageDataStore&) { d.SetImageBeingModified(TRUE); },
       frameWith({3, 4, 6, 7, 8, 9, 10, 11, 12, 22}, 3404)},
      {"a preview", 2, 3, 4, kImageKindFrame,
       [](CRecordingDocument& d, CImageDataStore&) { d.ViewManager().SetRestrictedDocument(TRUE); },
       frameWith({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 22}, 3412)},
      {"one channel, one plane, one time point", 1, 1, 1, kImageKindFrame, nothing,
       frameWith({2}, 3407)},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document per case keeps the spectral flag, the modification flag or the preview
    // restriction of one case from reaching the next. The session has to be set again each time.
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    CImageDataStore* store = Fill(*document_, c.channels, c.times, c.planes, 2, 2);
    store->SetImageKind(c.kind);
    c.prepare(*document_, *store);
    // The table is const, so the single values that differ from a case's common message are
    // patched into a copy, picked by the case's name. Renaming a case without changing these
    // comparisons would drop its patches and make its expectations wrong.
    std::map<LONG, int> refused = c.refused;
    if (c.name == std::string("a z-scan")) refused[5] = 3409, refused[6] = 3414;
    if (c.name == std::string("a topography")) refused[5] = 3409;
    if (c.name == std::string("one channel, one plane, one time point"))
      refused[3] = refused[4] = refused[11] = refused[22] = 3410, refused[5] = 3409, refused[9] = 3407;
    for (LONG v = 0; v <= 27; ++v) {
      SCOPED_TRACE(v);
      const auto it = refused.find(v);
      const int expected = it == refused.end() ? kAllowed : it->second;
      // Called for its side effect: it takes away messages left from earlier, so that the next
      // check sees those of the quiet call alone.
      Shown();
      EXPECT_EQ(manager().CanSwitchToEnumMode(v, TRUE), expected == kAllowed);
      EXPECT_TRUE(Shown().empty()) << "quiet refusals show nothing";
      EXPECT_EQ(manager().CanSwitchToEnumMode(v, FALSE), expected == kAllowed);
      const std::vector<std::string> shown = Shown();
      // The loud call must give the same answer as the quiet one and differ only in its message.
      // For the point scan, 5 expects 3411 and thus exactly that one string, while 12 is not in
      // the map, so it is allowed and shows nothing. For frame data, 9 is refused and still shows
      // nothing.
      if (expected > 0) {
        EXPECT_EQ(shown, std::vector<std::string>{FindModuleString(static_cast<UINT>(expected))});
      } else {
        EXPECT_TRUE(shown.empty());
      }
    }
  }
}

TEST_F(DisplayModeRulesTest, TheOptionsDecideTheModesTheyGuardAndReportOnlyWhenAsked) {
  Fill(*document_, 2, 3, 4, 2, 2);
  session_.refusedMode = eDisplayModeSplitXY;
  EXPECT_FALSE(manager().CanSwitchToEnumMode(eDisplayModeSplitXY, TRUE));
  EXPECT_FALSE(manager().CanSwitchToEnumMode(eDisplayModeSplitXY, FALSE));
  EXPECT_TRUE(manager().CanSwitchToEnumMode(eDisplayModeGallery, FALSE));
  EXPECT_TRUE(manager().CanSwitchToEnumMode(eDisplayModeXY, FALSE));  // not guarded
  Shown();
  // Refused although the session's refusedMode is another mode, and the list below shows that the
  // session was not even asked about it.
  EXPECT_FALSE(manager().SwitchToEnumMode(eDisplayModeColocalisation)) << "never, and silently";
  EXPECT_TRUE(Shown().empty());
  // The second value is the opposite of the quiet argument: the quiet request for SplitXY asks
  // with FALSE, the loud one with TRUE. Gallery is asked about too, though it is granted. XY
  // leaves no entry. The order is that of the calls above.
  const std::vector<std::pair<LONG, BOOL>> asked = {
      {eDisplayModeSplitXY, FALSE}, {eDisplayModeSplitXY, TRUE}, {eDisplayModeGallery, TRUE}};
  EXPECT_EQ(session_.permissions, asked);
}

TEST_F(DisplayModeRulesTest, TheSwitchFollowsTheRuleAndARefusalKeepsTheMode) {
  Shown();
  EXPECT_FALSE(manager().SwitchToEnumMode(eDisplayModeXY)) << "no image data: silent";
  // Adds one failure per unexpected message, so the log carries its text.
  for (auto& t : Shown()) ADD_FAILURE() << t;
  // One channel, one time point and one plane: enough for XY, too little for the split view, which
  // needs a second channel.
  Fill(*document_, 1, 1, 1, 2, 2);
  EXPECT_TRUE(manager().SwitchToEnumMode(eDisplayModeXY));
  EXPECT_EQ(manager().GetMode(), kViewModeXY);
  Shown();
  EXPECT_FALSE(manager().SwitchToEnumMode(eDisplayModeSplitXY));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Operation is requires more than one channel."});
  EXPECT_FALSE(manager().SwitchToEnumMode(27));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Invalid display mode."});
  // Both refusals, the one for the data and the one for an unknown value, leave the mode set
  // before them.
  EXPECT_EQ(manager().GetMode(), kViewModeXY);
  // Changes the store already in use, so the next switch must judge the data as it is now and not
  // as it was when filled.
  document_->PeekMainStore()->SetSpectral(TRUE);
  EXPECT_TRUE(manager().SwitchToEnumMode(eDisplayModeLambdaCoded));
  EXPECT_EQ(manager().GetMode(), kViewModeLambdaCoded);
}

TEST_F(DisplayModeRulesTest, MakeSureRequestsKeepAnAcceptedModeElseSwitchToTheirTarget) {
  using R = CRecordingViewManager::ModeRequest;
  // `split` and `gallery` tell whether a kImage request accepts those views. From SplitXY, split 0
  // leads to XY and split 1 stays in SplitXY; from Gallery, split 1 does not help, but gallery 1
  // does. Where `after` equals `current`, the request accepted the mode it found.
  struct Case {
    R request;
    int current;
    BOOL split, gallery;
    int after;
  } cases[] = {
      {R::kLine, kViewModeLinescan, 0, 0, kViewModeLinescan},
      {R::kLine, kViewModeXY, 0, 0, kViewModeLineSelect},
      {R::kLineSelection, kViewModeLinescan, 0, 0, kViewModeLineSelect},
      {R::kTime, kViewModeSplitTX, 0, 0, kViewModeSplitTX},
      {R::kTime, kViewModeLineSelect, 0, 0, kViewModeLineSelect},
      {R::kTime, kViewModePointScan, 0, 0, kViewModeXT},
      {R::kTimeOrPoint, kViewModePointScan, 0, 0, kViewModePointScan},
      {R::kTimeOrPoint, kViewModeLinescan, 0, 0, kViewModeXT},
      {R::kPointScan, kViewModeXT, 0, 0, kViewModePointScan},
      {R::kImage, kViewModeHistogram, 0, 0, kViewModeHistogram},
      {R::kImage, kViewModeSplitXY, 0, 0, kViewModeXY},
      {R::kImage, kViewModeSplitXY, 1, 0, kViewModeSplitXY},
      {R::kImage, kViewModeGallery, 1, 0, kViewModeXY},
      {R::kImage, kViewModeGallery, 0, 1, kViewModeGallery},
      {R::kHorizontalLineSelection, kViewModeXY, 0, 0, kViewModeXY22},
      {R::kPointSelection, kViewModeXY, 0, 0, kViewModeSelectPoint},
      {R::kRangeSelection, kViewModeXY23, 0, 0, kViewModeXY23},
      {R::kScanMeanOfRegions, kViewModeXY, 0, 0, kViewModeScanMeanOfRoi},
      {R::kGallery, kViewModeXY, 0, 0, kViewModeGallery},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Sets the starting mode directly, although the document has no image data here and
    // SwitchToEnumMode would refuse. Since each case sets its own start, their order does not
    // matter.
    ASSERT_TRUE(manager().SwitchMode(c.current, TRUE, FALSE));
    EXPECT_TRUE(manager().MakeSureModeShown(c.request, c.split, c.gallery));
    EXPECT_EQ(manager().GetMode(), c.after);
  }
}

// Different view modes can share one automation value, so that value does not identify the view
// mode: XY22 and XY23 both read back as XY.
TEST_F(DisplayModeRulesTest, TheSelectionModesReportAsTheImageOrAsNone) {
  const std::pair<int, enumDisplayMode> cases[] = {
      {kViewModeXY22, eDisplayModeXY}, {kViewModeXY23, eDisplayModeXY}, {kViewModeSelectPoint, eDisplayModeNone}};
  for (auto [mode, reported] : cases) {
    ASSERT_TRUE(manager().SwitchMode(mode, TRUE, FALSE));
    EXPECT_EQ(manager().GetDisplayModeEnum(), reported) << mode;
  }
}
