// The result table over an FCS document's data: the row orders, the cell
// texts and colours of every column kind, lazy formatting, and the same
// table from the document saved and read back from an FCS data file.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/files/FcsDataFile.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsTestApp.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

struct Correlation {
  LONG a, b;  // channel numbers; b 0 for an auto-correlation
};

// One position of `repeats` repetitions of the correlations given.
CFcsData* Measured(int repeats, const std::vector<Correlation>& correlations, int positions = 1) {
  // The caller owns the object and gives it back with Release. Measurements are numbered position
  // by position: with three correlations, correlation 1 of position 1 is measurement 1 * 3 + 1 =
  // 4.
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  const int n = static_cast<int>(correlations.size());
  // EXPECT is used throughout this helper because ASSERT returns without a value, which does not
  // compile in a function that returns a pointer. After a failure the helper therefore carries on.
  EXPECT_TRUE(data->AddDataSet(positions, 1, repeats, n, n > 1 ? 2 : 1));
  CFcsMeasureParameters method;
  EXPECT_TRUE(method.PrepareForImport(0));
  // The count comes first, since the loop below fills the records by index.
  EXPECT_TRUE(method.m_correlations.SetCount(n));
  for (int c = 0; c < n; ++c) {
    method.m_correlations.GetRecord(c)->CorrelationChannelA = correlations[c].a;
    method.m_correlations.GetRecord(c)->CorrelationChannelB = correlations[c].b;
  }
  EXPECT_TRUE(data->SetMeasureParameters(0, &method));
  EXPECT_TRUE(data->SetArraySizes(0, 4, 4, 1, 1));
  return data;
}

// The data link of a document that also answers the queries the data sets
// leave to the carrier and the traces.
class ResultLink : public IFcsData {
 public:
  // Queries that are not overridden below go on to the parent link, so fit values still come from
  // the data while the overridden ones come from the public fields. A test can change a field
  // between two formattings.
  explicit ResultLink(IFcsData* data) { SetParentLink(data); }
  // Chambers are numbered row by row with eight to a row, so row 2 and column 4 give 2 * 8 + 4 =
  // 20. A negative row means no chamber, whatever the column holds.
  int GetChamberIndex(int) override { return chamberRow < 0 ? -1 : chamberRow * 8 + chamberColumn; }
  int GetChamberRow(int) override { return chamberRow; }
  int GetChamberColumn(int) override { return chamberColumn; }
  int GetSamplePositionIndex(int) override { return position; }
  int GetDataSetIndex(int) override { return carrier; }
  double GetMeanCountRate(int, int) override { return countRate; }
  double GetCountsPerMolecule(int, int) override { return countsPerMolecule; }

  // -1 stands for "not known" in these fields. The carrier is the exception and starts at 0, the
  // first one.
  int chamberRow = -1, chamberColumn = -1, position = -1, carrier = 0;
  double countRate = -1, countsPerMolecule = -1;
};

// The table over the data with every row shown, formatted.
void Show(CFcsResultTable& table, IFcsData* source) {
  // The source has to be set before the size, because CountResultRows counts what the source
  // holds.
  table.SetSource(source);
  // A failing ASSERT leaves only this helper; the calling test continues with a table that is not
  // fully set up.
  ASSERT_TRUE(table.SetSize(table.CountResultRows(), kResultColumnCount));
  for (int c = 0; c < kResultColumnCount; ++c) table.SetColumnShown(c, 1);
  for (int r = 0; r < table.GetRowCount(); ++r) table.SetRowShown(r, 1);
  for (int r = 0; r < table.GetRowCount(); ++r) ASSERT_TRUE(table.FormatRow(r)) << r;
}

// Lists each row as measurement and repetition, both from 0, with repetition -1 for an average.
// The presets make an unassigned row come out as (-1, -1) even if the call leaves its outputs
// alone.
std::vector<std::pair<int, int>> RowMap(const CFcsResultTable& table) {
  std::vector<std::pair<int, int>> rows;
  for (int r = 0; r < table.GetRowCount(); ++r) {
    int m = -1, k = -1;
    table.GetRowMeasurement(r, &m, &k);
    rows.emplace_back(m, k);
  }
  return rows;
}

using Rows = std::vector<std::pair<int, int>>;

// One measurement with three repetitions takes 3 + 1 rows. The type cell is filled for the average
// and empty for a repetition, and the number column counts from 1, so row 2 reads "3".
// RowOfMeasurement is the reverse of the row map.
TEST(FcsResultTable, OrderedByCorrelationEachMeasurementListsItsRepetitionsThenItsAverage) {
  FcsTestApp app;
  CFcsData* data = Measured(3, {{1, 0}});
  CFcsResultTable table;
  table.SetOrderByCorrelation(TRUE);
  Show(table, data);
  EXPECT_EQ(RowMap(table), (Rows{{0, 0}, {0, 1}, {0, 2}, {0, -1}}));
  EXPECT_STREQ(table.GetCell(3, kResultType), "Average");
  EXPECT_STREQ(table.GetCell(1, kResultType), "");
  EXPECT_STREQ(table.GetCell(2, kResultNumber), "3");
  EXPECT_EQ(table.RowOfMeasurement(0, -1), 3);
  data->Release();
}

TEST(FcsResultTable, WithoutOrderAPositionListsEachRepetitionOfAllItsCorrelationsThenTheAverages) {
  FcsTestApp app;
  // Two positions with three correlations make six measurements; two repetitions and an average of
  // each make 6 * 3 = 18 rows, nine to a position.
  CFcsData* data = Measured(2, {{1, 0}, {2, 0}, {1, 2}}, 2);
  CFcsResultTable table;
  Show(table, data);
  EXPECT_EQ(RowMap(table), (Rows{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, -1}, {1, -1}, {2, -1},
                                 {3, 0}, {4, 0}, {5, 0}, {3, 1}, {4, 1}, {5, 1}, {3, -1}, {4, -1}, {5, -1}}));
  // Looked up together, in any order, twice, or missing: as one at a time,
  // a few entries and many.
  Rows many = RowMap(table);
  // Reversed, the list starts with (5, -1), which is row 17. The insertion puts the missing (7, 0)
  // at index 3 and (0, 0) at index 4, so (0, 0) now occurs twice, here and at the end. This is the
  // long list of 20 entries; the other one has seven.
  std::reverse(many.begin(), many.end());
  many.insert(many.begin() + 3, {{7, 0}, {0, 0}});
  for (const Rows& wanted : {Rows{{5, -1}, {0, 0}, {4, 1}, {0, 0}, {7, 0}, {2, 2}, {3, 0}}, many}) {
    const std::vector<int> rows = table.RowsOfMeasurements(wanted);
    ASSERT_EQ(rows.size(), wanted.size());
    for (size_t i = 0; i < wanted.size(); ++i)
      EXPECT_EQ(rows[i], table.RowOfMeasurement(wanted[i].first, wanted[i].second)) << wanted.size() << " " << i;
  }
  // Measurement 4, repetition 1 is row 13: the second position starts at row 9, its repetition 1
  // at row 12, and measurement 4 is the second there. (7, 0) has no such measurement and (2, 2) no
  // such repetition, so both give -1, while the repeated (0, 0) gives 0 twice.
  EXPECT_EQ(table.RowsOfMeasurements({{5, -1}, {0, 0}, {4, 1}, {0, 0}, {7, 0}, {2, 2}, {3, 0}}),
            (std::vector<int>{17, 0, 13, 0, -1, -1, 9}));
  EXPECT_EQ(table.RowsOfMeasurements(many)[0], 17);
  EXPECT_EQ(table.RowsOfMeasurements(many)[3], -1);
  EXPECT_EQ(table.RowsOfMeasurements(many)[4], 0);
  // Switching the order on a filled table needs no new SetSize. Measurement 0 now takes rows 0 to
  // 2, two repetitions and its average, and cells formatted under the old order are discarded.
  table.SetOrderByCorrelation(TRUE);
  EXPECT_EQ(RowMap(table).front(), (std::pair<int, int>{0, 0}));
  EXPECT_EQ(RowMap(table)[2], (std::pair<int, int>{0, -1})) << "the order is rebuilt";
  EXPECT_FALSE(table.IsRowFormatted(0)) << "and the cells are formatted again";
  data->Release();
}

TEST(FcsResultTable, ARowCountBeyondTheDocumentLeavesTheRestUnassigned) {
  FcsTestApp app;
  CFcsData* data = Measured(1, {{1, 0}});
  CFcsResultTable table;
  table.SetSource(data);
  // A single repetition gets no average row, so the document fills just one of the five rows.
  // FormatRow answers 0 for an unassigned row in the same way as for one outside the table.
  ASSERT_TRUE(table.SetSize(5, kResultColumnCount));
  EXPECT_EQ(RowMap(table), (Rows{{0, 0}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}));
  EXPECT_EQ(table.FormatRow(3), 0);
  EXPECT_EQ(table.FormatRow(5), 0) << "outside the table";
  data->Release();
}

TEST(FcsResultTable, CellsAreFormattedAsTheirColumnsSay) {
  FcsTestApp app;
  CFcsData* data = Measured(1, {{1, 0}});
  ResultLink link(data);
  // The cases run in order on the same data and link, and each keeps what the earlier ones set.
  // "No outliers" therefore has to precede "outliers", "position" first takes the chamber away
  // because a chamber would be shown instead, and "not fitted" comes last because it blanks the
  // fit results.
  struct Case {
    const char* what;
    // The setters capture by reference, so they change the very objects the table reads from.
    std::function<void()> set;
    int column;
    // Texts are scaled and rounded: a rate of 25000 shows as 25.000 in thousands, 0.0000456 s as
    // 46 microseconds, a fraction of 0.1234 as 12.3 percent. The correlation is 1 + 1/N, so N = 4
    // gives 1.250. Chamber rows are letters at first, row 2 being "C", and numbers once the
    // letters run out, row 30 being "31".
    const char* text;
  } cases[] = {
      {"count rate", [&] { link.countRate = 25000; }, kResultCountRate, "25.000"},
      {"no count rate", [&] { link.countRate = 0; }, kResultCountRate, ""},
      {"counts per molecule", [&] { link.countsPerMolecule = 1234.5; }, kResultCountsPerMolecule, "1.234"},
      {"diffusion time", [&] { data->SetFitDiffusionTime1(0, 0, 0.0000456); }, kResultDiffusionTime1, "46"},
      {"fraction", [&] { data->SetFitFraction1(0, 0, 0.1234); }, kResultFraction1, "12.3"},
      {"triplet time", [&] { data->SetFitTripletLifetime(0, 0, 0.0000025); }, kResultTripletTime, "2.50"},
      {"triplet fraction", [&] { data->SetFitTripletFraction(0, 0, 0.126); }, kResultTripletFraction, "13"},
      {"structure parameter", [&] { data->SetFitStructureParam(0, 0, 5.04); }, kResultStructureParameter, "5.0"},
      {"particles", [&] { data->SetFitNumberParticles(0, 0, 2.0); }, kResultNumberParticles, "2.000"},
      {"correlation", [&] { data->SetFitNumberParticles(0, 0, 4.0); }, kResultCorrelation, "1.250"},
      {"chi", [&] { data->SetChi(0, 0, 1234.0); }, kResultChi, "1.234E+000"},
      {"chamber", [&] { link.chamberRow = 2, link.chamberColumn = 4; }, kResultChamber, "C / 5"},
      {"late chamber", [&] { link.chamberRow = 30, link.chamberColumn = 4; }, kResultChamber, "31 / 5"},
      {"position", [&] { link.chamberRow = -1, link.position = 6; }, kResultChamber, "7"},
      {"no position", [&] { link.position = -1; }, kResultChamber, ""},
      {"kinetics", [] {}, kResultKinetics, "1"},
      {"carrier", [&] { link.carrier = 1; }, kResultCarrier, "2"},
      {"no carrier", [&] { link.carrier = -1; }, kResultCarrier, ""},
      {"one component", [] {}, kResultDiffusionTime2, ""},
      {"no outliers", [] {}, kResultOutliers, ""},
      {"outliers", [&] { data->SetNumberOutliers(0, 2); }, kResultOutliers, "2"},
      {"dust filter", [] {}, kResultCutSections, "0"},
      {"not fitted", [&] { data->SetFitState(0, 0, 0); }, kResultDiffusionTime1, ""},
  };
  // State 1 marks a fit with usable results, without which the parameter cells stay empty. One
  // component keeps the second diffusion time blank.
  data->SetFitState(0, 0, 1);
  data->SetFitNumberComponents(0, 0, 1);
  data->SetUseTriplet(0, 0, 1);
  CFcsResultTable table;
  Show(table, &link);
  for (const Case& c : cases) {
    c.set();
    // A formatted row keeps its texts, so changed data shows up only after the formatting has been
    // invalidated.
    table.InvalidateFormatting();
    ASSERT_TRUE(table.FormatRow(0)) << c.what;
    EXPECT_STREQ(table.GetCell(0, c.column), c.text) << c.what;
  }
  data->Release();
}

TEST(FcsResultTable, ACrossCorrelationShowsTheParticlesOfItsAutoCorrelations) {
  FcsTestApp app;
  CFcsData* data = Measured(1, {{1, 0}, {2, 0}, {1, 2}});
  // The cross-correlation does not show its own N of 2 but the product of its two
  // auto-correlations over it: 4 * 5 / 2 = 10. With its own N at 0 there is no quotient, and the
  // cell stays empty.
  const double n[3] = {4.0, 5.0, 2.0};
  for (int g = 0; g < 3; ++g) {
    data->SetFitState(g, 0, 1);
    data->SetFitNumberParticles(g, 0, n[g]);
  }
  CFcsResultTable table;
  Show(table, data);
  EXPECT_STREQ(table.GetCell(2, kResultNumberParticles), "10.000");
  EXPECT_STREQ(table.GetCell(0, kResultNumberParticles), "4.000");
  data->SetFitNumberParticles(2, 0, 0.0);
  table.InvalidateFormatting();
  ASSERT_TRUE(table.FormatRow(2));
  EXPECT_STREQ(table.GetCell(2, kResultNumberParticles), "") << "no N of its own";
  data->Release();
}

// A channel's name ("Cross correlation") is wider than the channel
// column's first width: formatting its row widens that column to hold the
// name in the cell font with its indent; the other columns keep their
// widths, and fixed widths stay as they are.
TEST(FcsResultTable, TheChannelColumnWidensToItsNamesAndTheOthersKeepTheirWidths) {
  FcsTestApp app;
  for (const BOOL fixed : {FALSE, TRUE}) {
    SCOPED_TRACE(fixed ? "fixed widths" : "free widths");
    CFcsData* data = Measured(1, {{1, 0}, {2, 0}, {1, 2}});
    CFcsResultTable table;
    table.SetFixedWidths(fixed);
    table.SetSource(data);
    ASSERT_TRUE(table.SetSize(table.CountResultRows(), kResultColumnCount));
    std::vector<int> before;
    // The widths have to be noted before the first FormatRow, which may already widen the channel
    // column. That is why this test does not use Show, which formats at once.
    for (int c = 0; c < kResultColumnCount; ++c) before.push_back(table.GetColumn(c)->width);
    for (int r = 0; r < table.GetRowCount(); ++r) ASSERT_TRUE(table.FormatRow(r)) << r;
    HDC dc = GetDC(nullptr);
    // The names are measured in the font the cells use, since another font would give other
    // widths. The caller owns the font and deletes it.
    HFONT font = table.CreateCellFont();
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0, height = 0;
    for (int r = 0; r < table.GetRowCount(); ++r) {
      const char* name = table.GetCell(r, kResultChannel);
      SIZE size{};
      GetTextExtentPoint32A(dc, name, static_cast<int>(std::strlen(name)), &size);
      widest = std::max<int>(widest, size.cx), height = std::max<int>(height, size.cy);
    }
    // The old font goes back into the context first, because a font must not be deleted while it
    // is selected.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    EXPECT_STREQ(table.GetCell(2, kResultChannel), "Cross correlation");
    // Makes sure that the free-width run has something to widen for; otherwise the checks below
    // could pass without any widening.
    ASSERT_GT(widest + height, before[kResultChannel]) << "the name is wider than the column was";
    const CFcsTableColumn& channel = *table.GetColumn(kResultChannel);
    // The text starts half its height plus the margin into the cell and ends inside it.
    const int margin = std::max(0, (channel.width - channel.contentWidth) / 2);
    // The margin is half of what the column has beyond its content. With a margin of 4 and a
    // height of 16 the text starts at 4 + 8 = 12. The last pixel of the width is left out because
    // the grid line is drawn there.
    if (fixed)
      EXPECT_EQ(channel.width, before[kResultChannel]);
    else
      EXPECT_LE(margin + height / 2 + widest, channel.width - 1);
    for (int c = 0; c < kResultColumnCount; ++c)
      if (c != kResultChannel) EXPECT_EQ(table.GetColumn(c)->width, before[c]) << "column " << c;
    data->Release();
  }
}

TEST(FcsResultTable, RowsAndCellsAreColouredByFitStateOutliersAndFixedParameters) {
  FcsTestApp app;
  const COLORREF outlier = RGB(1, 2, 3), failed = RGB(4, 5, 6), fixed = RGB(7, 8, 9), white = RGB(255, 255, 255);
  CFcsData* data = Measured(1, {{1, 0}, {2, 0}, {1, 2}});
  for (int g = 0; g < 3; ++g) {
    data->SetFitState(g, 0, 1);
    data->SetFitNumberComponents(g, 0, 1);
    data->SetFitDiffusionTime1Type(g, 0, 1);  // fitted; the fraction and N held fixed
    data->SetFitFraction1Type(g, 0, 0);
    data->SetFitNumberParticlesType(g, 0, 0);
  }
  CFcsResultTable table;
  table.SetOutlierColour(outlier);
  table.SetFailedFitColour(failed);
  table.SetFixedParameterColour(fixed);
  Show(table, data);
  // The cross-correlation in row 2 stays white in the particle column although its N is held
  // fixed, because that cell is calculated from the auto-correlations. Its correlation cell
  // depends on its own N and takes the fixed colour.
  struct Case {
    int row, column;
    COLORREF colour;
  } plain[] = {{0, kResultNumber, white},           {0, kResultDiffusionTime1, white},
               {0, kResultFraction1, fixed},        {0, kResultNumberParticles, fixed},
               {0, kResultCorrelation, fixed},      {2, kResultNumberParticles, white},
               {2, kResultCorrelation, fixed},      {0, kResultChi, white}};
  for (const Case& c : plain) EXPECT_EQ(table.GetCellColour(c.row, c.column), c.colour) << c.row << " " << c.column;
  // Row 0 has outliers only, row 1 a failed fit (state 2) as well as outliers. Either colour
  // covers the whole row, including cells that had the fixed-parameter colour, and the failed fit
  // takes precedence.
  data->SetNumberOutliers(0, 1);
  data->SetFitState(1, 0, 2);
  data->SetNumberOutliers(1, 1);
  table.InvalidateFormatting();
  for (int r = 0; r < 3; ++r) ASSERT_TRUE(table.FormatRow(r));
  for (int c = 0; c < kResultColumnCount; ++c) {
    EXPECT_EQ(table.GetCellColour(0, c), outlier) << c;
    EXPECT_EQ(table.GetCellColour(1, c), failed) << "the failed fit wins, also over fixed parameters: " << c;
  }
  data->Release();
}

TEST(FcsResultTable, ADocumentReadBackFromItsFileShowsTheSameTable) {
  FcsTestApp app;
  CFcsData* data = Measured(2, {{1, 0}, {2, 0}, {1, 2}});
  for (int g = 0; g < 3; ++g)
    for (int r = 0; r < 2; ++r) {
      data->SetFitState(g, r, 1);
      data->SetFitNumberComponents(g, r, 2);
      // Values differ by measurement and repetition, so a mix-up on writing or reading changes the
      // text. For g 1 and r 0 the sum is 0.00005 s, the 50 looked for at the end.
      data->SetFitDiffusionTime1(g, r, 0.00004 + g * 1e-5 + r * 1e-6);
      data->SetFitDiffusionTime2(g, r, 0.001 * (g + 1));
      data->SetFitFraction1(g, r, 0.25 * (r + 1));
      data->SetFitNumberParticles(g, r, 3.0 + g + r);
      data->SetMeasureDate(g, r, 46000.5 + g);
    }
  const char* folder = std::getenv("TMPDIR");
  // The process number in the name keeps test processes running side by side from overwriting each
  // other's file.
  const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/result-table-" +
                           std::to_string(::getpid()) + ".fcs";
  ASSERT_TRUE(CFcsDataFile::Write(*data, path.c_str(), TRUE, nullptr));
  CSafeString messages;
  int kind = 0;
  // Detection also delivers the file kind, which Read needs, so it has to come first.
  ASSERT_TRUE(CFcsDataFile::DetectFileType(path.c_str(), messages, kind)) << static_cast<const char*>(messages);
  auto* loaded = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  ASSERT_TRUE(CFcsDataFile::Read(*loaded, path.c_str(), kind, nullptr));
  // The file is removed before the tables are compared, so a mismatch there leaves no file behind.
  std::remove(path.c_str());
  CFcsResultTable before, after;
  Show(before, data);
  Show(after, loaded);
  CSafeString a, b;
  ASSERT_TRUE(before.GetText(a));
  ASSERT_TRUE(after.GetText(b));
  EXPECT_STREQ(b, a);
  EXPECT_NE(std::string(a).find("\t50\t"), std::string::npos) << "diffusion time of m2 r0 in µs";
  // Three measurements with two repetitions and one average each: 3 * 3 = 9 rows.
  EXPECT_EQ(after.GetRowCount(), 9);
  data->Release();
  loaded->Release();
}

}  // namespace
