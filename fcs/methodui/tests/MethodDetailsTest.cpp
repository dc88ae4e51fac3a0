// "Method Details" over the FCS display server's method database: the
// report of a stored method against its golden text, the rules of its
// lines as a table of changed methods, "Copy All" and printing into a PDF.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fcs/methodui/dialogs/MethodDetailsDialog.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"

namespace details_test {

using namespace fluxpanel::testing;

// Checks the method details report at two levels: as text composed straight from the link's method
// database, and as the dialog that shows, copies and prints it. The database driver has a current
// method and beam path, so tests first move it to a stored record, may then change values through
// the parameter proxies, and compose afterwards. Report lines are found by label and compared
// whole, with values starting at column 38. The dialog test works from inside a UI responder,
// which presses the buttons while the modal dialog is open.
constexpr const char* kMethod = "Cross Correlation RhGreen/Cy5";

// A dialog of the module to open the details from.
class Recorder final : public CHostedDialog {
 public:
  // Borrows the details dialog's own template, so no test resource has to be added; the class
  // serves only as the dialog the details are opened from.
  Recorder() : CHostedDialog(CMethodDetailsDlg::kTemplate) {}
};

class MethodDetailsTest : public CorvistoFixture {
 protected:
  // The controls library is registered and control containment enabled before any dialog is made.
  // Calls noted during the setup are dropped at the end, so a test sees only its own.
  void SetUp() override {
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    CorvistoFixture::SetUp();
    AfxEnableControlContainer();
    MakeLink();
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    DropLink();
    CorvistoFixture::TearDown();
  }
  // The selection dialog's row of a stored method.
  MethodListRow Row(const char* name) {
    MethodListRow row;
    // Moves the driver to the method; the reads below all come from that current record. The
    // driver stays there when the function returns.
    EXPECT_TRUE(link->methodDatabase.driver.MethodMoveSilent(name)) << name;
    row.name = link->methodDatabase.driver.MethodName();
    row.category = link->methodDatabase.driver.MethodCategory();
    row.user = link->methodDatabase.driver.MethodUser();
    row.beamPath = link->methodDatabase.driver.MethodBeamPathName();
    row.modified = link->methodDatabase.driver.MethodDateTime();
    return row;
  }
  std::string Compose(const MethodListRow& row) {
    CString text;
    UINT failure = 0;
    EXPECT_TRUE(CMethodDetailsReport::Compose(*link, row, text, failure)) << failure;
    return text.str();
  }

};

// Looks beside this source file, so the source tree has to be present at run time. Binary mode
// keeps the CR LF pairs. A file that cannot be opened gives an empty string, which makes the
// comparison fail.
std::string Golden(const char* name) {
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line of a label, without its "\r\n"; empty when there is none.
std::string LineOf(const std::string& report, const std::string& label) {
  for (size_t at = 0; at < report.size();) {
    // On a last line without a line end this is npos; substr then takes the rest and the loop
    // stops below.
    const size_t end = report.find("\r\n", at);
    const std::string line = report.substr(at, end - at);
    // Matching the start alone would also accept a longer label. The line must therefore be the
    // label itself, or have nothing but blanks from the label's end to column 38. A padded label
    // with an empty value passes too, as the search for a non-blank returns npos.
    if (line.rfind(label, 0) == 0 &&
        (line.size() == label.size() ||
         (label.size() < 38 && line.size() >= 38 && line.find_first_not_of(' ', label.size()) >= 38)))
      return line;
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return "";
}

std::string Padded(const std::string& label, const std::string& value) {
  // "Kinetics" has 8 characters and gets 30 blanks. The check keeps the unsigned subtraction from
  // wrapping for labels of 38 or more. Lengths count bytes, not characters.
  return label + std::string(label.size() < 38 ? 38 - label.size() : 0, ' ') + value;
}

TEST_F(MethodDetailsTest, AStoredMethodsReportIsItsGoldenText) {
  const std::string report = Compose(Row(kMethod));
  EXPECT_EQ(report, Golden("CrossCorrelationDetails.txt"));
  // Looks at the first line end only; the golden text covers the others.
  EXPECT_EQ(report.find('\n'), report.find("\r\n") + 1) << "lines end in CR LF";
}

TEST_F(MethodDetailsTest, TheLinesFollowTheMethodAndItsBeamPath) {
  link->corvisto.SetWriteToMethodAllowed(static_cast<SHORT>(-1));
  const MethodListRow row = Row(kMethod);
  // References, not copies: what a case changes through them is what the link's database object
  // holds when the report is composed.
  CKqvProxy<IFcsMeasureParameters>& p = link->methodDatabase.methodParameters.driver;
  CKqvProxy<IFcsBeamPath>& b = link->methodDatabase.beamPath.driver;
  // Run before each change, so every case sets out from a fresh move to the stored method and beam
  // path.
  auto atMethod = [&] {
    ASSERT_TRUE(link->methodDatabase.driver.MethodMoveSilent(row.name));
    ASSERT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(row.beamPath));
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::pair<std::string, std::string>> lines;  // label, whole line ("" absent)
  };
  const std::vector<Case> cases = {
      {"only filter 1",
       [&] { b.put_DetectorFilterName(1L, "  "); },
       {{"   Channel Name", Padded("   Channel Name", "Ch1: Cy 5")},
        {"   Emission Filter", Padded("   Emission Filter", "Ch1: LP 650")},
        {"Pinhole Diameter", Padded("Pinhole Diameter", "Ch1: 40 \u00b5m")}}},
      {"kinetics", [&] {
         // The duration is in seconds: 180 is shown as 3 min. With kinetics on, the heading keeps
         // an empty value and the details follow in lines of their own.
         p.put_Kinetics(static_cast<SHORT>(-1));
         p.put_KineticsMeasureDuration(180.0);
         p.put_KineticsCount(4L);
         p.put_KineticsType(2L);
       },
       {{"Kinetics", Padded("Kinetics", "")},
        {"   Duration", Padded("   Duration", "3 min")},
        {"   Number", Padded("   Number", "4")},
        {"   Shape", Padded("   Shape", "log")}}},
      {"transmissions", [&] {
         // Powers are fractions and the report shows percent: 0.005 becomes 0.5 % and 0.12 becomes
         // 12 %.
         p.put_AttenuatorPowersPower(0L, 0.005);
         p.put_AttenuatorPowersPower(1L, 0.12);
       },
       {{"Excitation Transmission", Padded("Excitation Transmission", "633 nm: 0.5 %, 488 nm: 12 %")}}},
      {"a free and a fixed fit value", [&] {
         // Seconds become microseconds, 250e-6 giving 250. Type 0 shows the number and type 1 a
         // dash. The three components stand in columns 38, 53 and 68: "250" and 12 blanks fill the
         // 15 of the first. The label has 20 characters, so 18 blanks lead to column 38.
         p.put_FitDiffusionTime1(0L, 250e-6);
         p.put_FitDiffusionTime1Type(0L, 0L);
         p.put_FitDiffusionTime1Type(1L, 1L);
         // An end channel of -2 is shown as "max"; the other two components keep their number.
         p.put_FitSkipEndChannels(2L, -2L);
       },
       {{"   Diff. Time 1 [\u00b5s]", "   Diff. Time 1 [\u00b5s]" + std::string(18, ' ') + "250" + std::string(12, ' ') +
                                        "-" + std::string(14, ' ') + "-"},
        {"   End Channel", "   End Channel" + std::string(24, ' ') + "1" + std::string(14, ' ') + "1" +
                             std::string(14, ' ') + "max"}}},
      {"adjusted pinholes", [&] {
         b.put_DetectorFilterName(1L, "BP 505-550");
         // A date as a day count whose fraction is the time of day, so .5 is noon. The expected
         // text comes from the same DateText helper, which keeps the date format out of this test.
         b.put_PinholeAdjustment(40000.5);
         b.put_DetectorPinholePositionX(0L, 11.0), b.put_DetectorPinholePositionY(0L, 12.0);
         b.put_DetectorPinholePositionZ(0L, 13.0), b.put_DetectorPinholePositionX(1L, 21.0);
         b.put_DetectorPinholePositionY(1L, 22.0), b.put_DetectorPinholePositionZ(1L, 23.0);
       },
       {{"   Pinhole Adjustment", Padded("   Pinhole Adjustment", CHostedDialog::DateText(40000.5).str())},
        {"   Pinhole Pos. (x/y/z)", Padded("   Pinhole Pos. (x/y/z)", "Ch1: 11/12/13, Ch2: 21/22/23")}}},
  };
  for (const Case& c : cases) {
    atMethod();
    c.change();
    const std::string report = Compose(row);
    for (const auto& [label, line] : c.lines) EXPECT_EQ(LineOf(report, label), line) << c.name;
  }
  // With kinetics off the heading itself says "No", and the three detail lines must be missing,
  // not merely empty.
  atMethod();
  p.put_Kinetics(static_cast<SHORT>(0));
  const std::string without = Compose(row);
  EXPECT_EQ(LineOf(without, "Kinetics"), Padded("Kinetics", "No"));
  for (const char* label : {"   Duration", "   Number", "   Shape"}) EXPECT_EQ(LineOf(without, label), "") << label;
}

TEST_F(MethodDetailsTest, MissingMethodsAndBeamPathsAreToldAndShowNothing) {
  Recorder from;
  from.AttachLink(link.get());
  ASSERT_TRUE(from.CreateModeless());
  // Both rows start as copies of a real one with a single name spoiled, so each case can fail only
  // at its own lookup.
  MethodListRow gone = Row(kMethod);
  gone.name = "gone";
  MethodListRow noPath = Row(kMethod);
  noPath.beamPath = "gone";
  const struct {
    const MethodListRow* row;
    const char* box;
  } cases[] = {{nullptr, "There is no method selected."},
               {&gone, "The specified method could not be found in the database!"},
               {&noPath, "The specified beam path could not be found in the database!"}};
  for (const auto& c : cases) {
    yrel::platform::TakeUiCalls();
    EXPECT_FALSE(CMethodDetailsDlg::ShowMethodDetails(from, c.row)) << c.box;
    const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
    // Exactly one call, and it is a message box: the details dialog itself was not opened.
    ASSERT_EQ(calls.size(), 1u) << c.box;
    EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::Box);
    EXPECT_EQ(calls[0].text, c.box);
  }
}

TEST_F(MethodDetailsTest, TheDialogShowsTheReportCopiesItAndPrintsItIntoAPdf) {
  Recorder from;
  from.AttachLink(link.get());
  ASSERT_TRUE(from.CreateModeless());
  const MethodListRow row = Row(kMethod);
  // The process id keeps test runs that go on at the same time from sharing a file.
  const std::string pdf = (std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
                           ("method-details-" + std::to_string(getpid()) + ".pdf"))
                              .string();
  std::string shown, caption, clipboard;
  bool printed = false;
  // Entered a second time from within itself: pressing "Print..." below brings up the print setup
  // while the dialog's call is still being answered. That inner call gets the output path and
  // returns early.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == yrel::platform::UiKind::PrintSetup) {
      answer.text = pdf;
      return answer;
    }
    if (call.kind != yrel::platform::UiKind::Dialog) return answer;
    char text[8192] = {};
    GetDlgItemTextA(call.window, 1254, text, sizeof text);
    shown = text;
    GetWindowTextA(call.window, text, sizeof text);
    caption = text;
    // "Copy All" and "Print..." as the user presses them.
    for (int id : {1262, 1263}) {
      HWND button = GetDlgItem(call.window, id);
      // A press and a release at the same point inside the button make a click. SendMessage
      // returns only when the handler is done, so copying and printing are finished after the
      // loop.
      SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
      SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }
    if (OpenClipboard(nullptr)) {
      if (HANDLE data = GetClipboardData(CF_TEXT)) {
        // The handle belongs to the clipboard, so the text is copied out and the handle unlocked
        // but not freed.
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) clipboard = bytes;
        GlobalUnlock(data);
      }
      CloseClipboard();
    }
    printed = std::filesystem::exists(pdf);
    HWND close = GetDlgItem(call.window, 1260);  // "Close"
    SendMessageA(close, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageA(close, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    answer.result = IDOK;
    return answer;
  });
  ASSERT_TRUE(CMethodDetailsDlg::ShowMethodDetails(from, &row));
  const std::string report = Compose(row);
  EXPECT_EQ(shown, report) << "the whole report in the field";
  EXPECT_EQ(caption, std::string("Method Details - ") + kMethod);
  EXPECT_EQ(clipboard, report) << "Copy All";
  // Lists the UI calls made, as kind and text, to explain a run that produced no file.
  std::string kinds;
  for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls())
    kinds += std::to_string(static_cast<int>(call.kind)) + ":" + call.text + " ";
  ASSERT_TRUE(printed) << kinds;
  std::string info;
  // Needs the pdfinfo tool on the path. Its error output is read as well, so a missing tool shows
  // up in the failure message.
  if (FILE* pipe = popen(("pdfinfo '" + pdf + "' 2>&1").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
    pclose(pipe);
  }
  // Removed before the checks on its content, so a failing one leaves no file behind.
  std::filesystem::remove(pdf);
  EXPECT_NE(info.find("Cirvexon 2 Method Details"), std::string::npos) << info;
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // Skips the 6 characters of "Pages:"; atoi passes over the blanks before the number.
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << "one page; what does not fit is cut";
}

}  // namespace details_test
