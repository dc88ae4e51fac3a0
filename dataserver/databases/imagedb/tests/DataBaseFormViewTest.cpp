/*
 * Checks the database form view in a real window over a database on disk, and the volume sketch as
 * geometry and as pixels. The form tests first call OpenRows or open a window themselves, since
 * doc and form are null until then, and then act through window messages as a user would. Previews
 * come from a gated reader, so a test can hold a worker in the middle of a read and decide when it
 * goes on. Work that finishes on another thread is awaited by pumping messages until a condition
 * holds. The sketch tests need no database or form.
 */
#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <fstream>
#include <string>
#include <atomic>
#include <thread>
#include <vector>

#include "dataserver/databases/imagedb/DataBaseFormView.h"
#include "dataserver/databases/imagedb/VolumeSketch.h"
#include "dataserver/databases/imagedb/tests/DatabaseWindowFixture.h"
#include "dataserver/foundation/WorkerThread.h"
#include "platform/base/ManualClock.h"
#include "platform/win/Controls.h"

namespace {

using I = CFastViewInformation;
using F = CDataBaseFormView;

class FormView : public DatabaseWindowTest {
 protected:
  // A database of described rows, opened in a window showing the form.
  CDatabaseDocument* OpenRows(const std::vector<Shape>& shapes, const std::function<void(I&)>& more = nullptr) {
    path = MakeDatabase();
    for (size_t i = 0; i < shapes.size(); ++i) {
      // The image files lie beside the database and hold only a word of text, as the reader double
      // answers without decoding them.
      std::string file = (std::filesystem::path(path).parent_path() / ("image" + std::to_string(i) + ".kqv")).string();
      std::ofstream(file) << "pixels";
      ids.push_back(AddDescribedRow(path, "Recording " + std::to_string(i), shapes[i], file, more));
    }
    doc = OpenWindow(path);
    // Stays null when the window did not open, so a test has to check the returned document before
    // it uses form.
    form = doc ? doc->GetFormView() : nullptr;
    return doc;
  }
  // IsWindowVisible also asks for visible parents, so this is true only while the form itself is
  // shown.
  bool Visible(int id) const { return ::IsWindowVisible(::GetDlgItem(form->m_hWnd, id)) != 0; }
  std::string Text(int id) const {
    char text[256] = {};
    ::GetDlgItemTextA(form->m_hWnd, id, text, sizeof text);
    return text;
  }
  // Reads through a second access to the database, so it tells what was stored and not what a
  // control displays. The query is sorted by id and not moved on, so the value is that of the
  // first row.
  std::string Field(const char* column) {
    CDaoDatabaseAccess access;
    EXPECT_TRUE(access.Open(path.c_str(), FALSE));
    EXPECT_TRUE(access.OpenRecordset("SELECT * FROM [Recordings] ORDER BY [IDRecording];"));
    CSafeString text;
    access.GetFieldString(text, column, "");
    return static_cast<const char*>(text);
  }
  // Setting a trackbar's position by message does not notify its parent, so the scroll message is
  // sent by hand. It carries no position; the form has to ask the slider. The time slider is
  // horizontal and the section slider vertical, hence the two messages.
  void MoveSlider(int id, int position) {
    HWND slider = ::GetDlgItem(form->m_hWnd, id);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
    ::SendMessageA(form->m_hWnd, id == F::kTimeSlider ? WM_HSCROLL : WM_VSCROLL, SB_THUMBPOSITION,
                   reinterpret_cast<LPARAM>(slider));
  }

  std::string path;
  std::vector<long> ids;
  CDatabaseDocument* doc = nullptr;
  CDataBaseFormView* form = nullptr;
};

TEST_F(FormView, SlidersFollowTheSectionsAndTimePointsAndStartInTheMiddle) {
  struct Case {
    Shape shape;
    int sections, times, section, time;
    bool sectionShown, timeShown;
  };
  // Shapes are x, y, sections, time points. The expected start is (count - 1) / 2 counted from 0:
  // 9 sections give 4, 8 give 3, 5 time points give 2 and 4 give 1.
  const Case cases[] = {
      {{64, 1, 1, 7}, 0, 0, 0, 0, false, false},   // one line: no slider whatever the time points
      {{64, 64, 1, 5}, 1, 5, 0, 2, false, true},   // one section, a time series
      {{64, 64, 9, 1}, 9, 1, 4, 0, true, false},   // a stack
      {{64, 64, 8, 4}, 8, 4, 3, 1, true, true},    // a stack time series
      {{64, 64, -1, -1}, 0, 0, 0, 0, false, false},  // unknown counts
  };
  std::vector<Shape> shapes;
  for (const Case& c : cases) shapes.push_back(c.shape);
  // One window shows all the rows in turn, so each case also proves that sliders shown for the row
  // before are hidden again.
  ASSERT_NE(OpenRows(shapes), nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    doc->SelectRecord(static_cast<int>(i));
    EXPECT_EQ(form->GetSectionCount(), c.sections) << i;
    EXPECT_EQ(form->GetTimeCount(), c.times) << i;
    EXPECT_EQ(form->GetSectionPosition(), c.section) << i;
    EXPECT_EQ(form->GetTimePosition(), c.time) << i;
    for (int id : {F::kSectionSlider, F::kSectionLabel, F::kSectionValue}) EXPECT_EQ(Visible(id), c.sectionShown) << i;
    for (int id : {F::kTimeSlider, F::kTimeLabel, F::kTimeValue}) EXPECT_EQ(Visible(id), c.timeShown) << i;
    if (c.timeShown) {
      EXPECT_EQ(Text(F::kTimeValue), std::to_string(c.time + 1)) << "value texts count from 1";
    }
    if (c.sectionShown) {
      EXPECT_EQ(Text(F::kSectionValue), std::to_string(c.section + 1));
    }
    EXPECT_EQ(Text(F::kNameEdit), "Recording " + std::to_string(i));
  }
}

TEST_F(FormView, AMovedSliderCancelsTheReadUnderWayAndThePreviewMatchesTheLastPositions) {
  // The gate is closed before the window opens; otherwise the first read could end before a slider
  // moves and there would be nothing to cancel.
  reader.Hold(true);
  ASSERT_NE(OpenRows({{64, 64, 9, 5}}), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return reader.Waiting() == 1; })) << "the worker reads the middle section";
  EXPECT_FALSE(form->HasPreview());
  MoveSlider(F::kSectionSlider, 7);
  MoveSlider(F::kTimeSlider, 0);
  // A recorded read means the first one has given up, and one waiting means a later read has taken
  // its place at the gate.
  ASSERT_TRUE(PumpUntil([&] { return !reader.Reads().empty() && reader.Waiting() == 1; }));
  reader.Hold(false);
  ASSERT_TRUE(PumpUntil([&] { return form->HasPreview() != 0; }));
  std::vector<CGatedPreviewReader::Read> reads = reader.Reads();
  // The two moves may lead to one further read or to several, so only the first and the last are
  // examined.
  ASSERT_GE(reads.size(), 2u);
  EXPECT_TRUE(reads.front().cancelled) << "the slider's wake cancelled the first read";
  EXPECT_EQ(reads.front().section, 4);
  EXPECT_EQ(reads.back().section, 7);
  EXPECT_EQ(reads.back().timePoint, 0);
  EXPECT_FALSE(reads.back().cancelled);
  EXPECT_EQ(reads.back().path, form->GetPreviewSource());
  // Leaving the record drops the picture; nothing is shown of it afterwards.
  form->SetCurrentRecord(-1);
  EXPECT_FALSE(form->HasPreview());
}

TEST_F(FormView, AWorkerThatDoesNotStopInTimeIsLeftToFinishAndTouchesNoClosedWindow) {
  reader.Hold(true);
  reader.IgnoreCancel(true);
  ASSERT_NE(OpenRows({{64, 64, 3, 1}}), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return reader.Waiting() == 1; }));
  {
    // Lives in its own block so that the manual time ends with the closing of the window and the
    // later pumping runs without it.
    yrel::platform::ManualClock clock;
    // The window's stop waits its 5000 ms on the clock: time runs on until the window is gone.
    std::atomic<bool> closed{false};
    // DestroyWindow blocks this thread while it waits for the worker, so the time has to be moved
    // from another one. Steps of 500 ms reach the 5000 ms after ten rounds. The thread is joined
    // before the clock goes out of scope.
    std::thread advance([&] {
      while (!closed) {
        clock.WaitForTimedWaiters(1, std::chrono::milliseconds(50));
        clock.Advance(500);
      }
    });
    doc->GetFrame()->DestroyWindow();
    closed = true;
    advance.join();
  }
  std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  // A position of 0 from rfind with start 0 means the message begins with this text; whatever
  // follows is left open.
  EXPECT_EQ(shown[0].rfind("Abnormal termination of a program thread", 0), 0u) << shown[0];
  // The abandoned read ends afterwards, with the view long gone.
  reader.Hold(false);
  // A read is recorded only when it leaves the gate, so a count of 1 shows that the held one has
  // ended.
  EXPECT_TRUE(PumpUntil([&] { return reader.Reads().size() == 1; }));
  // Gives messages that the late worker may have posted a chance to be handled while the view no
  // longer exists.
  for (int i = 0; i < 20; ++i) Pump();
}

// Moving the focus from one edit to the other is what triggers the write. Setting a text by
// program clears an edit's modified flag, so the test sets the flag itself to make the change look
// typed.
TEST_F(FormView, LeavingAnEditWritesOnlyAChangedField) {
  ASSERT_NE(OpenRows({{64, 64, 1, 1}}), nullptr);
  HWND name = ::GetDlgItem(form->m_hWnd, F::kNameEdit), notes = ::GetDlgItem(form->m_hWnd, F::kNotesEdit);
  ::SetFocus(name);
  ::SetFocus(notes);  // left unchanged
  Pump();
  EXPECT_EQ(Field("RecordingName"), "Recording 0");
  ::SetWindowTextA(notes, "seen at 488 nm");
  ::SendMessageA(notes, EM_SETMODIFY, TRUE, 0);
  ::SetFocus(name);
  Pump();
  EXPECT_EQ(Field("Notes"), "seen at 488 nm");
  EXPECT_EQ(Field("RecordingName"), "Recording 0") << "the other fields are kept";
  EXPECT_EQ(Field("Description"), "");
}

TEST_F(FormView, DetailFieldsShowTheDescriptionAndTrackColumnsAreLabelledOnlyForSeveralTracks) {
  auto tracks = [](int count) {
    // The count is captured by value because the returned function runs after this call has ended.
    return [count](I& d) {
      for (int t = 0; t < count; ++t) {
        d.GetTable(I::kLaserLines)->SetAt(0, t, ("488 nm T" + std::to_string(t)).c_str());
        d.GetTable(I::kBeamSplitters)->SetAt(0, t, ("HFT " + std::to_string(t)).c_str());
      }
    };
  };
  // The rows are added by hand because OpenRows would give both the same filler, and here they
  // differ in their number of tracks.
  path = MakeDatabase();
  AddDescribedRow(path, "one", {64, 64, 1, 1}, "", tracks(1));
  AddDescribedRow(path, "two", {64, 64, 1, 1}, "", tracks(2));
  doc = OpenWindow(path);
  ASSERT_NE(doc, nullptr);
  form = doc->GetFormView();
  EXPECT_EQ(form->GetFieldText(F::kDateField), "made one");
  EXPECT_EQ(form->GetFieldText(F::kWavelengthField), "488 nm T0\n");
  EXPECT_EQ(form->GetFieldText(F::kBeamSplitterField), "HFT 0\n");
  doc->SelectRecord(1);
  // The label counts from 1 and the stored text from 0, so track 0 with its text ending in T0
  // appears behind T1. With the single track above there is no label at all.
  EXPECT_EQ(form->GetFieldText(F::kWavelengthField), "T1:488 nm T0\nT2:488 nm T1\n");
  EXPECT_EQ(form->GetFieldText(F::kBeamSplitterField), "T1 :HFT 0\nT2 :HFT 1\n");
  EXPECT_EQ(form->GetFieldText(F::kObjectiveField), " ") << "an empty text is a blank";
}

TEST_F(FormView, TheLongestDateAndFrameSizeTextsFitTheirFields) {
  // The texts as the description record writes them for a late date and a
  // large frame; each is drawn whole in its field with the form's font.
  const std::pair<int, const char*> texts[] = {
      {F::kDateField, "Wednesday  ,  12 / 31 / 2026  ,  12 : 59 : 59   PM"},
      {F::kStackSizeField, "2048 x 2048       ,      1000.0 \xC2\xB5m x 1000.0 \xC2\xB5m"},
  };
  ASSERT_TRUE(OpenRows({{64, 64, 1, 1}}, [&](I& d) {
    d.SetText(I::kDateLong, texts[0].second);
    d.SetText(I::kStackSizeWithMicrons, texts[1].second);
  }));
  for (const auto& [id, text] : texts) {
    EXPECT_EQ(form->GetFieldText(id), text);
    HWND field = ::GetDlgItem(form->m_hWnd, id);
    RECT inside{};
    ::GetClientRect(field, &inside);
    HDC dc = ::GetDC(field);
    // A fresh device context has the system font selected, so the field's own font must be put in
    // before measuring or the widths would be those of other letters.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(field, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(field, dc);
    EXPECT_LE(extent.cx, inside.right - inside.left) << text;
    EXPECT_LE(extent.cy, inside.bottom - inside.top) << text;
  }
}

TEST(VolumeSketchGeometry, ExtentsChooseBlankOutlineOrBoxAndTheRotationTurnsAboutTheCentre) {
  EXPECT_TRUE(MakeVolumeSketch(0, 0, 0, 0).blank);
  // An extent along x alone is the outlined case: blank is already ruled out, and y and z are both
  // 0.
  VolumeSketch line = MakeVolumeSketch(50, 0, 0, 0);
  EXPECT_FALSE(line.blank);
  EXPECT_FALSE(line.filled);
  EXPECT_EQ(line.colors[0], RGB(0, 255, 255));
  VolumeSketch box = MakeVolumeSketch(100, 50, 20, 90);
  EXPECT_TRUE(box.filled);
  EXPECT_EQ(box.colors[0], RGB(0, 175, 255));
  EXPECT_EQ(box.colors[2], RGB(0, 143, 207));
  EXPECT_EQ(box.colors[4], RGB(0, 159, 223));
  // Corner (-0.5, -0.25) turned by 90 degrees: (0.25, -0.5), moved by 0.5.
  EXPECT_NEAR(box.faces[0][0].x, 0.75, 1e-9);
  EXPECT_NEAR(box.faces[0][0].y, 0.0, 1e-9);
  EXPECT_NEAR(box.faces[1][0].z, 0.2, 1e-9) << "the top at Z / largest extent";
  // Three strokes for each of the three arrows make 9, and the letters add 2 for X, 3 for Y and 3
  // for Z.
  EXPECT_EQ(box.strokes.size(), 17u);
}

}  // namespace

namespace {

// The sketch drawn into a 24-bit memory bitmap filled with a marker first:
// how many pixels of each colour it leaves.
std::map<COLORREF, int> SketchColours(double x, double y, double z, double rotation) {
  const int w = 96, h = 80;
  HDC dc = ::CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down. At 24 bits a colour is stored
  // exactly, so the counts can be compared with the RGB values drawn.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  const RECT all{0, 0, w, h};
  // The marker differs from the sketch's colours and from the background, so a pixel that still
  // has it was not painted.
  HBRUSH marker = ::CreateSolidBrush(RGB(1, 2, 3));
  ::FillRect(dc, &all, marker);
  ::DeleteObject(marker);
  EXPECT_TRUE(DrawVolumeSketch(dc, all, MakeVolumeSketch(x, y, z, rotation), RGB(200, 200, 200)));
  std::map<COLORREF, int> seen;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) ++seen[::GetPixel(dc, col, row)];
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  return seen;
}

}  // namespace

TEST(VolumeSketchDrawing, TheRasterShowsBlankOutlinedAndFilledVolumes) {
  // Nothing scanned: the field is left as it is.
  auto blank = SketchColours(0, 0, 0, 0);
  // The size is checked before the first lookup with brackets, which would add an entry for a
  // colour that is missing. For the same reason absent colours are tested with count below.
  EXPECT_EQ(blank.size(), 1u);
  EXPECT_EQ(blank[RGB(1, 2, 3)], 96 * 80);

  // A line: cyan outlines on the background, the black axes, no faces.
  auto line = SketchColours(50, 0, 0, 0);
  EXPECT_EQ(line.count(RGB(1, 2, 3)), 0u) << "the raster covers the field";
  // More than half of the 7680 pixels, since outlines and arrows are thin.
  EXPECT_GT(line[RGB(200, 200, 200)], 96 * 80 / 2);
  EXPECT_GT(line[RGB(0, 255, 255)], 20);
  EXPECT_GT(line[RGB(0, 0, 0)], 20);
  EXPECT_EQ(line.count(RGB(0, 175, 255)), 0u);

  // A stack: its faces filled in their three shades, no cyan outline.
  auto box = SketchColours(100, 80, 60, 30);
  EXPECT_GT(box[RGB(0, 175, 255)], 30);
  // Which side faces are in view depends on the rotation and the viewing angle, so the two darker
  // shades are counted together.
  EXPECT_GT(box[RGB(0, 143, 207)] + box[RGB(0, 159, 223)], 30);
  EXPECT_EQ(box.count(RGB(0, 255, 255)), 0u);
  EXPECT_GT(box[RGB(0, 0, 0)], 20);
  EXPECT_GT(box[RGB(200, 200, 200)], 0);
}
