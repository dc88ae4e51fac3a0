// A small program on the framework: a frame with a view and a dialog bar,
// painted, printed to a PDF file and with a settings dialog run through data
// exchange. Headless the dialog is answered by the UI script; on a desktop
// it is shown and confirmed by itself, and a screenshot can be taken.
//
//   yrel_afx_demo --pdf <file> [--screenshot <file.png>]
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/afx/Afx.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

// Walks once through the framework and returns 0 only when its checks hold: a click on the bar's
// button must colour the view, the dialog must hand back 2.5, and printing must succeed. The
// document holds colour and gain, the view reads both at each draw, and UpdateAllViews gets a
// change to the screen. The dialog has a gain of its own, which main copies into the document
// after OK. The dialog resources must be registered before OnFileNew, because the frame builds its
// bar from one of them while it is being created.
constexpr UINT IDD_BAR = 100, IDD_SETTINGS = 101, IDC_RUN = 1001, IDC_GAIN = 1002, ID_PAINT_RED = 1003;

const char* kResources[] = {
    R"(IDD_BAR DIALOG 0, 0, 320, 22
       STYLE WS_CHILD
       FONT 8, "MS Sans Serif"
       BEGIN
         PUSHBUTTON "Red", ID_PAINT_RED, 4, 4, 50, 14
         LTEXT "Gain:", IDC_STATIC, 64, 7, 24, 8
         EDITTEXT IDC_GAIN, 90, 4, 40, 14
       END)",
    R"(IDD_SETTINGS DIALOGEX 0, 0, 180, 60
       STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
       CAPTION "Settings"
       FONT 8, "MS Sans Serif"
       BEGIN
         LTEXT "Gain:", IDC_STATIC, 7, 9, 30, 8
         EDITTEXT IDC_GAIN, 40, 7, 60, 14
         DEFPUSHBUTTON "OK", IDOK, 70, 38, 50, 14
         PUSHBUTTON "Cancel", IDCANCEL, 123, 38, 50, 14
       END)",
};

// Set by main only on a desktop, before DoModal; headless it stays false, because the responder
// fills in the field and answers.
bool g_autoConfirm = false;

class DemoDoc : public CDocument {
  DECLARE_DYNCREATE(DemoDoc)
 public:
  COLORREF color = RGB(0, 90, 200);
  double gain = 1.0;
  // A null sender means that no view is left out of the update.
  void OnPaintRed() {
    color = RGB(220, 30, 30);
    UpdateAllViews(nullptr);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoDoc, CDocument)
BEGIN_MESSAGE_MAP(DemoDoc, CDocument)
  ON_COMMAND(ID_PAINT_RED, OnPaintRed)
END_MESSAGE_MAP()

class DemoView : public CView {
  DECLARE_DYNCREATE(DemoView)
 public:
  void OnDraw(CDC* dc) override {
    auto* doc = static_cast<DemoDoc*>(GetDocument());
    CRect client;
    // A printed page has no client area to measure, so a fixed area stands in for it.
    if (dc->IsPrinting()) client = CRect(0, 0, 1000, 700);
    else GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(doc->color);
    HGDIOBJ old = dc->SelectObject(brush);
    // The centre of this ellipse is ((20+220)/2, (20+160)/2) = (120, 90), the pixel main samples;
    // move one and the other must follow.
    dc->Ellipse(20, 20, 220, 160);
    // GDI does not delete a brush that is still selected, so the old one goes back first.
    dc->SelectObject(old);
    DeleteObject(brush);
    CString text;
    text.Format("Gain %.2f", doc->gain);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(240, 60, text);
  }
};
IMPLEMENT_DYNCREATE(DemoView, CView)

class DemoFrame : public CFrameWnd {
  DECLARE_DYNCREATE(DemoFrame)
 public:
  CDialogBar bar;
  int OnCreate(LPCREATESTRUCTA cs) {
    // Returning -1 makes the creation of the window fail, so a frame without its bar never comes
    // up.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    return bar.Create(this, IDD_BAR, CBRS_TOP | WS_VISIBLE, AFX_IDW_DIALOGBAR) ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DemoFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(DemoFrame, CFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class SettingsDialog : public CDialog {
 public:
  SettingsDialog() : CDialog(IDD_SETTINGS) {}
  double gain = 1.0;
  void DoDataExchange(CDataExchange* dx) override {
    // On saving, the exchange fills gain before the range test reads it: 2.5 passes, while 12 is
    // refused and keeps the dialog open.
    DDX_Text(dx, IDC_GAIN, gain);
    DDV_MinMaxDouble(dx, gain, 0.1, 10.0);
  }
  BOOL OnInitDialog() override {
    // The base shows the members in the controls, so it must run before the text is set or 1.00
    // would replace 2.5.
    CDialog::OnInitDialog();
    if (g_autoConfirm) {
      SetDlgItemText(IDC_GAIN, "2.5");
      // Posted, not sent, so that OK is handled only once initialisation has returned and the
      // modal loop runs.
      PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    }
    return TRUE;
  }
};

class DemoApp : public CWinApp {
 public:
  DemoApp() : CWinApp("Framework demo") {}
};

int Fail(const char* what) {
  std::fprintf(stderr, "demo: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pdf, screenshot;
  // The bound leaves room for a value after each option; a last "--pdf" without one is passed over
  // and ends in the usage message.
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--pdf")) pdf = argv[++i];
    else if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[++i];
  }
  if (pdf.empty()) return Fail("usage: yrel_afx_demo --pdf <file> [--screenshot <file.png>]");
  yrel::platform::EnsureGuiApplication();
  bool headless = yrel::platform::IsHeadless();
  const std::vector<std::pair<std::string, int>> symbols = {{"IDD_BAR", IDD_BAR},   {"IDD_SETTINGS", IDD_SETTINGS},
                                                            {"IDC_RUN", IDC_RUN},   {"IDC_GAIN", IDC_GAIN},
                                                            {"ID_PAINT_RED", ID_PAINT_RED}};
  for (const char* script : kResources) {
    int id;
    DialogTemplate dialog;
    std::string error;
    if (!yrel::platform::ParseDialogResource(script, symbols, id, dialog, error)) return Fail(error.c_str());
    yrel::platform::AddDialogResource(nullptr, MAKEINTRESOURCE(id), dialog);
  }

  DemoApp app;
  app.AddDocTemplate(new CSingleDocTemplate(1, RUNTIME_CLASS(DemoDoc), RUNTIME_CLASS(DemoFrame), RUNTIME_CLASS(DemoView)));
  app.OnFileNew();
  auto* frame = static_cast<DemoFrame*>(app.m_pMainWnd);
  if (!frame) return Fail("no frame");
  auto* doc = static_cast<DemoDoc*>(frame->GetActiveDocument());
  auto* view = frame->GetActiveView();

  // A click on the bar's button reaches the document through the frame and view.
  ::SendMessageA(::GetDlgItem(frame->bar.m_hWnd, ID_PAINT_RED), BM_CLICK, 0, 0);
  // The click only invalidated the view; this paints it now, before the capture.
  view->UpdateWindow();
  HBITMAP picture = yrel::platform::win::CaptureWindow(view->m_hWnd);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, picture);
  COLORREF centre = GetPixel(dc, 120, 90);
  DeleteDC(dc);
  DeleteObject(picture);
  if (centre != RGB(220, 30, 30)) return Fail("the view did not paint the document's colour");

  // The settings dialog: scripted headless, confirming itself on a desktop.
  SettingsDialog settings;
  if (headless) {
    yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Dialog) SetDlgItemTextA(call.window, IDC_GAIN, "2.5");
      answer.result = IDOK;
      return answer;
    });
  } else {
    g_autoConfirm = true;
  }
  // The member starts at 1.0, so the second test catches an OK that moved no data.
  if (settings.DoModal() != IDOK || settings.gain != 2.5) return Fail("the settings dialog did not return its value");
  yrel::platform::ClearUiScript();
  doc->gain = settings.gain;
  doc->UpdateAllViews(nullptr);

  CPrintInfo info;
  info.SetMaxPage(2);
  info.m_strOutput = pdf;
  if (!static_cast<CView*>(view)->PrintDocument(&info)) return Fail("printing failed");

  if (!screenshot.empty()) {
    if (headless) return Fail("a screenshot needs a desktop");
    for (int round = 0; round < 50; ++round) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      yrel::platform::ProcessGuiEvents();
    }
    if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
    std::printf("screenshot: %s\n", screenshot.c_str());
  }
  // The frame deletes itself with its window, so neither it nor its bar may be used after this.
  frame->DestroyWindow();
  std::printf("demo: painted, printed %s, dialog gain %.2f\n", pdf.c_str(), settings.gain);
  return 0;
}
