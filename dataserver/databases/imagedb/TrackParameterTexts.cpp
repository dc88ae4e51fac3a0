/*
 * Describes a recording's tracks in tables and texts: beam splitters, laser lines, filters,
 * pinholes, pixel time, gains and offsets. The work starts from TracksInOrder, which lists the
 * tracks with flags for what they acquired. The agree checks then compare the first qualifying
 * track with the later ones, and on a match one column or one unlabelled block stands for them
 * all. FillTrackTables writes the four tables of a CFastViewInformation, and ComposeSummaries
 * reads them back, so it must run second. The Format functions go from the recording to text
 * without those tables.
 */
#include "dataserver/databases/imagedb/TrackParameterTexts.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/FastViewInformation.h"
#include "dataserver/parameters/OleBeamSplitter.h"
#include "dataserver/parameters/OleBeamSplitters.h"
#include "dataserver/parameters/OleDataChannels.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"
#include "dataserver/parameters/OleTracks.h"

namespace {

constexpr const char* kJoin = " ,      ";
constexpr const char* kGroupSeparator = "   ";
// Lines at or below this power are left out of the laser table and of LasersAgree; FormatLaserText
// uses 0.0 as its floor instead.
constexpr double kTablePowerFloor = 1e-6;

using Table = CFastViewInformation::Table;

std::string Printf(const char* format, ...) {
  CSafeString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  return std::string(text);
}

std::string Text(const CSafeString& s) { return std::string(static_cast<const char*>(s)); }

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// One track and what the texts need of it.
struct TrackFacts {
  long order = 0;
  COleTrack* track = nullptr;
  bool acquired = false;
  bool qualifiesSpectral = false;  // acquired, with an acquired channel (spectral counted)
  bool qualifiesPlain = false;     // the same without camera channels
};

// The tracks by multiplex order 1 .. count; complete is false when an order has no track.
std::vector<TrackFacts> TracksInOrder(COleRecording* recording, bool& complete) {
  std::vector<TrackFacts> tracks;
  complete = true;
  // The track list must not be null here; StartText and FillTrackTables check it before they call.
  long count = recording->GetTrackList()->GetCount();
  for (long order = 1; order <= count; ++order) {
    COleTrack* track = recording->GetTrackByMultiplexOrder(order);
    // Orders have to run without a gap. With three tracks of orders 1, 2 and 4, the loop keeps 1
    // and 2, finds nothing for 3 and stops with `complete` false.
    if (track == nullptr) {
      complete = false;
      break;
    }
    TrackFacts f;
    f.order = order;
    f.track = track;
    f.acquired = track->GetAcquire() != 0;
    f.qualifiesSpectral = f.acquired && recording->IsTrackChannelAcquired(track, TRUE);
    f.qualifiesPlain = f.acquired && recording->IsTrackChannelAcquired(track, FALSE);
    tracks.push_back(f);
  }
  return tracks;
}

// Acquired detection channels that have a data channel of their name.
std::vector<COleDetectionChannel*> ChannelsOf(COleTrack* track) {
  std::vector<COleDetectionChannel*> channels;
  COleDetectionChannels* detection = track->DetectionChannels();
  for (long i = 0; i < detection->GetCount(); ++i) {
    auto* channel = static_cast<COleDetectionChannel*>(detection->GetItemAt(i));
    if (channel == nullptr || !channel->GetAcquire()) continue;
    if (track->DataChannels()->FindItemByName(channel->GetName()) != nullptr) channels.push_back(channel);
  }
  return channels;
}

std::vector<COleIlluminationChannel*> LinesOf(COleTrack* track, double powerFloor) {
  std::vector<COleIlluminationChannel*> lines;
  COleIlluminationChannels* illumination = track->IlluminationChannels();
  for (long i = 0; i < illumination->GetCount(); ++i) {
    auto* line = static_cast<COleIlluminationChannel*>(illumination->GetItemAt(i));
    // The comparison is strict, so even a floor of 0.0 drops a line without power.
    if (line != nullptr && line->GetAcquire() && line->GetPower() > powerFloor) lines.push_back(line);
  }
  return lines;
}

std::vector<COleBeamSplitter*> BeamSplittersOf(COleTrack* track) {
  std::vector<COleBeamSplitter*> splitters;
  COleBeamSplitters* all = track->BeamSplitters();
  for (long i = 0; i < all->GetCount(); ++i)
    if (auto* b = static_cast<COleBeamSplitter*>(all->GetItemAt(i))) splitters.push_back(b);
  return splitters;
}

// The start of the channel's name selects the source of the text. "ChS" gives wavelength ranges
// cut to whole numbers, where a range counts when its start is below its end: 500.7 to 550.2 with
// an empty second range gives "500-550", and with 600 to 650 as the second "500-550,600-650". If
// neither range counts, the first is printed as it stands. "ChD" gives an empty text, and other
// names give the filter's id.
std::string FilterTextOf(COleDetectionChannel* channel) {
  std::string name = Text(channel->GetName());
  if (name.compare(0, 3, "ChS") == 0) {
    long s1 = static_cast<long>(channel->GetZovWavelengthStart1()), e1 = static_cast<long>(channel->GetZovWavelengthEnd1());
    long s2 = static_cast<long>(channel->GetZovWavelengthStart2()), e2 = static_cast<long>(channel->GetZovWavelengthEnd2());
    bool first = s1 < e1, second = s2 < e2;
    if (!second) return Printf("%ld-%ld", s1, e1);
    if (!first) return Printf("%ld-%ld", s2, e2);
    return Printf("%ld-%ld,%ld-%ld", s1, e1, s2, e2);
  }
  if (name.compare(0, 3, "ChD") == 0) return std::string();
  return Text(channel->GetIdPotentialFilter());
}

// A leading "NT" or "HT" is replaced and the rest of the name kept: "NT1" with filter "F" becomes
// "DBS1 : F", and "HT1" becomes "MBS1 : F".
std::string BeamSplitterTextOf(COleBeamSplitter* splitter) {
  std::string name = Text(splitter->GetName()), filter = Text(splitter->GetIDPotentialFilter());
  if (name.compare(0, 2, "NT") == 0) return Printf("DBS%s : %s", name.c_str() + 2, filter.c_str());
  if (name.compare(0, 2, "HT") == 0) return Printf("MBS%s : %s", name.c_str() + 2, filter.c_str());
  return Printf("%s : %s", name.c_str(), filter.c_str());
}

// The result points into `tracks`, so that vector must outlive it and must not grow meanwhile.
std::vector<const TrackFacts*> Spectral(const std::vector<TrackFacts>& tracks) {
  std::vector<const TrackFacts*> out;
  for (const TrackFacts& t : tracks)
    if (t.qualifiesSpectral) out.push_back(&t);
  return out;
}

// Looks up each beam splitter of the first qualifying track by name and filter in the later ones,
// in whatever position it stands there. The search runs in this direction only. Fewer than two
// qualifying tracks agree by definition.
bool BeamSplittersAgree(const std::vector<TrackFacts>& tracks) {
  std::vector<const TrackFacts*> q = Spectral(tracks);
  if (q.size() < 2) return true;
  for (COleBeamSplitter* b : BeamSplittersOf(q[0]->track)) {
    std::string name = Text(b->GetName()), filter = Text(b->GetIDPotentialFilter());
    // A blank name or filter counts as a difference, even if the other tracks have the same blank.
    if (name.empty() || filter.empty()) return false;
    for (size_t k = 1; k < q.size(); ++k) {
      bool found = false;
      for (COleBeamSplitter* other : BeamSplittersOf(q[k]->track))
        found = found || (SameText(Text(other->GetName()), name) && SameText(Text(other->GetIDPotentialFilter()), filter));
      if (!found) return false;
    }
  }
  return true;
}

// Compares by position and with exact equality, unlike the beam splitters: 488 then 543 in one
// track and 543 then 488 in another do not agree. Lines under the floor are gone before the counts
// are compared.
bool LasersAgree(const std::vector<TrackFacts>& tracks) {
  std::vector<const TrackFacts*> q = Spectral(tracks);
  if (q.size() < 2) return true;
  std::vector<COleIlluminationChannel*> first = LinesOf(q[0]->track, kTablePowerFloor);
  for (size_t k = 1; k < q.size(); ++k) {
    std::vector<COleIlluminationChannel*> lines = LinesOf(q[k]->track, kTablePowerFloor);
    if (lines.size() != first.size()) return false;
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i]->GetWavelength() != first[i]->GetWavelength() || lines[i]->GetPower() != first[i]->GetPower())
        return false;
  }
  return true;
}

// Filters (pinholes false) or pinholes agree: every channel of the first
// track has its like in every later track; track 2 is also checked back.
bool ChannelsAgree(const std::vector<TrackFacts>& tracks, bool pinholes) {
  std::vector<const TrackFacts*> q = Spectral(tracks);
  if (q.size() < 2) return true;
  auto same = [pinholes](COleDetectionChannel* a, COleDetectionChannel* b) {
    if (!SameText(Text(a->GetName()), Text(b->GetName()))) return false;
    // Pinholes get a small tolerance because they are floating-point values; filters are compared
    // as the text that would be shown, so two "ChD" channels of one name match.
    return pinholes ? std::fabs(a->GetPinholeDiameter() - b->GetPinholeDiameter()) <= 1e-6
                    : SameText(FilterTextOf(a), FilterTextOf(b));
  };
  auto covered = [&](COleTrack* from, COleTrack* in) {
    for (COleDetectionChannel* c : ChannelsOf(from)) {
      bool found = false;
      for (COleDetectionChannel* other : ChannelsOf(in)) found = found || same(c, other);
      if (!found) return false;
    }
    return true;
  };
  for (size_t k = 1; k < q.size(); ++k) {
    // A track that has only camera channels acquired has no say in whether filters or pinholes
    // agree.
    if (!q[k]->qualifiesPlain) continue;
    if (!covered(q[0]->track, q[k]->track)) return false;
    // The way back finds channels that only the second track has: Ch1 against Ch1 and Ch2 passes
    // forwards and fails here.
    if (k == 1 && !covered(q[k]->track, q[0]->track)) return false;
  }
  return true;
}

class TableFiller {
 public:
  TableFiller(CTextTable* table, bool agree) : m_table(table), m_agree(agree) {}
  // Takes the column first, whereas SetAt takes the row first.
  bool Put(int column, int row, const std::string& text) { return m_table->SetAt(row, column, text.c_str()) != 0; }
  // A column without entries: one blank when the tracks differ.
  bool Empty(int column) { return m_agree || Put(column, 0, " "); }

 private:
  CTextTable* m_table;
  bool m_agree;
};

// Calls fill(column, facts) for each acquired track until fill or the column's track ends the table.
template <typename Fill>
bool ForEachColumn(const std::vector<TrackFacts>& tracks, bool agree, Fill fill) {
  int column = 0;
  for (const TrackFacts& t : tracks) {
    // A track that is not acquired uses up no column: with tracks 1 and 3 acquired and 2 not,
    // track 3 lands in column 1.
    if (!t.acquired) continue;
    // An acquired track without an acquired channel ends the table early, which is no failure.
    if (!t.qualifiesSpectral) break;
    if (!fill(column, t)) return false;
    // When the tracks agree, the first column speaks for all of them.
    if (agree) break;
    ++column;
  }
  return true;
}

// Appends a line: a line feed first unless the text is empty.
bool AddLine(std::string& out, const std::string& line) {
  if (!out.empty()) out.push_back('\n');
  out.append(line);
  // The constant result lets callers write a heading and set their `headed` flag in one statement.
  return true;
}

// The text is assigned even when `ok` is false, so a recording with a gap in its track orders
// still yields the text of the tracks before the gap, along with FALSE.
BOOL Finish(CSafeString& out, const std::string& text, BOOL ok) { return out.Assign(text.c_str()) && ok; }

bool StartText(CSafeString& out, COleRecording* recording, std::vector<TrackFacts>& tracks, bool& complete) {
  // Emptied before the checks, so that a failure leaves no earlier text behind.
  out.Empty();
  if (recording == nullptr || recording->GetTrackList() == nullptr) return false;
  tracks = TracksInOrder(recording, complete);
  return true;
}

enum class ChannelValue { kDetectorGain, kAmplifierOffset, kAmplifierGain };

// Writes one line per channel. Under ABC correction it shows the first value and, if different,
// the last one; otherwise it shows the value of the first image. Channel Ch1 of track 2 with
// detector gains 600 and 650 reads "Ch1 - 2 : 600 - 650" when several tracks qualify.
BOOL FormatChannelValues(CSafeString& out, COleRecording* recording, ChannelValue kind) {
  std::vector<TrackFacts> tracks;
  bool complete = true;
  if (!StartText(out, recording, tracks, complete)) return FALSE;
  // Tracks are counted with camera channels included although the loop below skips camera-only
  // tracks, so the order number can appear even when a single track is listed.
  bool multi = Spectral(tracks).size() > 1, abc = recording->GetUseABCCorrection() != 0;
  std::string text;
  for (const TrackFacts& t : tracks) {
    if (!t.qualifiesPlain) continue;
    for (COleDetectionChannel* c : ChannelsOf(t.track)) {
      std::string line = Text(c->GetName());
      if (multi) line += Printf(" - %0ld", t.order);
      double first = 0, last = 0, plain = 0;
      const char* format = " : %0.2lf";
      switch (kind) {
        case ChannelValue::kDetectorGain:
          first = c->GetDetectorGainABC1(), last = c->GetDetectorGainABC2(), plain = c->GetDetectorGainFirstImage();
          format = " : %0.0lf";
          break;
        case ChannelValue::kAmplifierOffset:
          first = c->GetAmplifierOffsetABC1(), last = c->GetAmplifierOffsetABC2(), plain = c->GetAmplifierOffsetFirstImage();
          format = " : %0.2lf V";
          break;
        case ChannelValue::kAmplifierGain:
          first = c->GetAmplifierGainABC1(), last = c->GetAmplifierGainABC2(), plain = c->GetAmplifierGainFirstImage();
          break;
      }
      if (abc) {
        line += Printf(format, first);
        // Skipping three characters removes " : " from the format and keeps the number's precision
        // and unit: " : %0.2lf V" becomes " - %0.2lf V", giving " : 1.50 V - 2.00 V".
        if (last != first) line += Printf(std::string(" - ").append(format + 3).c_str(), last);
      } else {
        line += Printf(format, plain);
      }
      AddLine(text, line);
    }
  }
  return Finish(out, text, complete);
}

// Pinhole (true) or filter lines of the acquired plain-qualifying tracks.
BOOL FormatChannelTexts(CSafeString& out, COleRecording* recording, bool pinholes) {
  std::vector<TrackFacts> tracks;
  bool complete = true;
  if (!StartText(out, recording, tracks, complete)) return FALSE;
  bool agree = ChannelsAgree(tracks, pinholes);
  std::string text;
  for (const TrackFacts& t : tracks) {
    if (!t.qualifiesPlain) continue;
    for (COleDetectionChannel* c : ChannelsOf(t.track)) {
      std::string line = Text(c->GetName());
      // The order number is needed only where the same channel name can stand for different
      // settings.
      if (!agree) line += Printf(" - %0ld", t.order);
      line += pinholes ? Printf(" : %.0lf µm", c->GetPinholeDiameter()) : " : " + FilterTextOf(c);
      AddLine(text, line);
    }
    // The break comes after the first track that was listed, not after the first track, since
    // skipped tracks never reach it.
    if (agree) break;
  }
  return Finish(out, text, complete);
}

}  // namespace

// Picks unit and decimals by size, for a time in seconds. The limits are strict: 10 falls to the
// second line and gives "10.00 s", 0.05 gives "50.0 ms" and 0.0000016 gives "1.60 µs". At 1e-10 or
// below, zero and negative times included, nothing is appended and the result is still TRUE.
BOOL AppendTimeText(CSafeString& out, double t) {
  if (t > 10) return out.AppendFormat("%.1lf s", t);
  if (t > 1) return out.AppendFormat("%.2lf s", t);
  if (t > 0.1) return out.AppendFormat("%.0lf ms", t * 1000);
  if (t > 0.01) return out.AppendFormat("%.1lf ms", t * 1000);
  if (t > 0.001) return out.AppendFormat("%.2lf ms", t * 1000);
  if (t > 0.0001) return out.AppendFormat("%.0lf µs", t * 1000000);
  if (t > 0.00001) return out.AppendFormat("%.1lf µs", t * 1000000);
  if (t > 1e-10) return out.AppendFormat("%.2lf µs", t * 1000000);
  return TRUE;
}

BOOL FillTrackTables(CFastViewInformation& record, COleRecording* recording) {
  if (recording == nullptr || recording->GetTrackList() == nullptr) return FALSE;
  bool complete = true;
  std::vector<TrackFacts> tracks = TracksInOrder(recording, complete);
  CTextTable* tables[4];
  // The array is indexed by the Table constants, so the four tables must have the values 0 to 3.
  // Clearing them first keeps cells of an earlier fill from surviving in rows or columns that are
  // not written now.
  for (int t = 0; t < 4; ++t) {
    tables[t] = record.GetTable(static_cast<Table>(t));
    tables[t]->Clear();
  }
  bool ok = true;

  // `agree` is reused for each table. The lambdas read it by reference, so it must be set before
  // the ForEachColumn call that uses it. A failure in one table is kept in `ok` while the others
  // are still filled.
  bool agree = BeamSplittersAgree(tracks);
  TableFiller splitters(tables[CFastViewInformation::kBeamSplitters], agree);
  ok &= ForEachColumn(tracks, agree, [&](int column, const TrackFacts& t) {
    int row = 0;
    // The row advances only for splitters with a name, so skipped ones leave no gap.
    for (COleBeamSplitter* b : BeamSplittersOf(t.track))
      if (!Text(b->GetName()).empty() && !splitters.Put(column, row++, BeamSplitterTextOf(b))) return false;
    return row > 0 || splitters.Empty(column);
  });

  agree = LasersAgree(tracks);
  TableFiller lasers(tables[CFastViewInformation::kLaserLines], agree);
  ok &= ForEachColumn(tracks, agree, [&](int column, const TrackFacts& t) {
    int row = 0;
    for (COleIlluminationChannel* line : LinesOf(t.track, kTablePowerFloor)) {
      // A wavelength of practically zero means that none is given, and the line's name stands in:
      // 488 at 5.4 reads "488 nm , 5 %".
      std::string cell = line->GetWavelength() >= 1e-9
                             ? Printf("%.0lf nm , %.0lf %%", line->GetWavelength(), line->GetPower())
                             : Printf("%s , %.0lf %%", static_cast<const char*>(line->GetName()), line->GetPower());
      if (!lasers.Put(column, row++, cell)) return false;
    }
    return row > 0 || lasers.Empty(column);
  });

  for (bool pinholes : {false, true}) {
    agree = ChannelsAgree(tracks, pinholes);
    TableFiller cells(tables[pinholes ? CFastViewInformation::kPinholes : CFastViewInformation::kFilters], agree);
    ok &= ForEachColumn(tracks, agree, [&](int column, const TrackFacts& t) {
      // The blank holds the column of a camera-only track, so that the filter and pinhole tables
      // keep the same column for a track when tracks differ.
      if (!t.qualifiesPlain) return cells.Put(column, 0, " ");
      int row = 0;
      for (COleDetectionChannel* c : ChannelsOf(t.track)) {
        std::string name = Text(c->GetName());
        std::string cell;
        // The number after the channel name is the column plus one, not the multiplex order: if
        // track 2 is not acquired, track 3's channel reads "Ch1-2". The Format functions use the
        // order instead.
        if (pinholes)
          cell = agree ? Printf("%s : %.0lf µm", name.c_str(), c->GetPinholeDiameter())
                       : Printf("%s-%ld : %.0lf µm", name.c_str(), static_cast<long>(column + 1), c->GetPinholeDiameter());
        else
          cell = agree ? Printf("%s : %s", name.c_str(), FilterTextOf(c).c_str())
                       : Printf("%s-%ld : %s", name.c_str(), static_cast<long>(column + 1), FilterTextOf(c).c_str());
        if (!cells.Put(column, row++, cell)) return false;
      }
      return row > 0 || cells.Empty(column);
    });
  }
  return ok ? TRUE : FALSE;
}

// Joins the cells of each table into one summary line and then serializes the record. The tables
// must already be filled, because nothing here looks at the recording.
BOOL ComposeSummaries(CFastViewInformation& record) {
  auto column = [&](Table t, int c) {
    std::string joined;
    for (int r = 0, rows = record.GetRowCount(t, c); r < rows; ++r) {
      if (r) joined += kJoin;
      joined += record.GetCell(t, c, r);
    }
    return joined;
  };
  // A single column stands without a label. Two columns, with cells a and b in the first and c in
  // the second, give "T1 : a ,      b   T2 : c"; no columns give an empty text.
  auto byTrack = [&](Table t) {
    int columns = record.GetColumnCount(t);
    if (columns == 1) return column(t, 0);
    std::string text;
    for (int c = 0; c < columns; ++c) {
      if (c) text += kGroupSeparator;
      text += Printf("T%ld : ", static_cast<long>(c + 1)) + column(t, c);
    }
    return text;
  };
  // Needs no track labels, because the cells carry a number themselves when the tracks differ. An
  // empty column adds no separator, but a column holding the single blank does.
  auto all = [&](Table t) {
    std::string text;
    for (int c = 0, columns = record.GetColumnCount(t); c < columns; ++c) {
      std::string cells = column(t, c);
      if (!text.empty() && !cells.empty()) text += kJoin;
      text += cells;
    }
    return text;
  };
  BOOL ok = record.SetText(CFastViewInformation::kBeamSplitterSummary, byTrack(CFastViewInformation::kBeamSplitters).c_str()) &&
            record.SetText(CFastViewInformation::kLaserSummary, byTrack(CFastViewInformation::kLaserLines).c_str()) &&
            record.SetText(CFastViewInformation::kFilterSummary, all(CFastViewInformation::kFilters).c_str()) &&
            record.SetText(CFastViewInformation::kPinholeSummary, all(CFastViewInformation::kPinholes).c_str());
  // Comes last, so that the serialized form includes the four summaries; it is skipped if one of
  // them could not be set.
  return ok && record.Serialize();
}

BOOL FormatPixelTimeText(CSafeString& out, COleRecording* recording) {
  std::vector<TrackFacts> tracks;
  bool complete = true;
  if (!StartText(out, recording, tracks, complete)) return FALSE;
  std::vector<const TrackFacts*> q = Spectral(tracks);
  // Later tracks are compared with the first one only, within 1e-10 seconds. Times of 1.6 and 2 µs
  // give "Track1: 1.60 µs" and "Track2: 2.00 µs" on two lines, while equal times give one value
  // without a heading.
  bool differ = false;
  if (tracks.size() >= 2)
    for (size_t k = 1; k < q.size(); ++k)
      differ = differ || std::fabs(q[k]->track->GetSampleObservationTime() - q[0]->track->GetSampleObservationTime()) > 1e-10;
  BOOL ok = TRUE;
  for (size_t k = 0; k < q.size(); ++k) {
    if (differ) ok &= out.AppendFormat(k == 0 ? "Track%0ld: " : "\nTrack%0ld: ", q[k]->order);
    ok &= AppendTimeText(out, q[k]->track->GetSampleObservationTime());
    if (!differ) break;
  }
  return ok && complete;
}

BOOL FormatDetectorGainText(CSafeString& out, COleRecording* recording) {
  return FormatChannelValues(out, recording, ChannelValue::kDetectorGain);
}

BOOL FormatAmplifierOffsetText(CSafeString& out, COleRecording* recording) {
  return FormatChannelValues(out, recording, ChannelValue::kAmplifierOffset);
}

BOOL FormatAmplifierGainText(CSafeString& out, COleRecording* recording) {
  return FormatChannelValues(out, recording, ChannelValue::kAmplifierGain);
}

BOOL FormatBeamSplitterText(CSafeString& out, COleRecording* recording) {
  std::vector<TrackFacts> tracks;
  bool complete = true;
  if (!StartText(out, recording, tracks, complete)) return FALSE;
  bool agree = BeamSplittersAgree(tracks);
  std::string text;
  for (const TrackFacts* t : Spectral(tracks)) {
    // A track's heading goes before its first entry: a track without
    // entries leaves no heading.
    bool headed = agree;
    // With agreeing tracks `headed` starts as true, so no heading is written and the loop ends
    // after the first track.
    for (COleBeamSplitter* b : BeamSplittersOf(t->track)) {
      if (!headed) headed = AddLine(text, Printf("Track%0ld", t->order));
      AddLine(text, BeamSplitterTextOf(b));
    }
    if (agree) break;
  }
  return Finish(out, text, complete);
}

BOOL FormatPinholeText(CSafeString& out, COleRecording* recording) { return FormatChannelTexts(out, recording, true); }

BOOL FormatFilterText(CSafeString& out, COleRecording* recording) { return FormatChannelTexts(out, recording, false); }

BOOL FormatLaserText(CSafeString& out, COleRecording* recording) {
  std::vector<TrackFacts> tracks;
  bool complete = true;
  if (!StartText(out, recording, tracks, complete)) return FALSE;
  bool agree = LasersAgree(tracks), abc = recording->GetUseABCCorrection() != 0;
  // One decimal below 10 and none from 10 on: 9.5 gives "9.5 %" and 12.4 gives "12 %". The choice
  // is made before rounding, so 9.96 gives "10.0 %".
  auto power = [](double value) { return Printf("%.*lf %%", value < 10 ? 1 : 0, value); };
  std::string text;
  for (const TrackFacts* t : Spectral(tracks)) {
    bool headed = agree;
    // The floor of 0.0 also lists very weak lines that LasersAgree left out of its comparison.
    for (COleIlluminationChannel* line : LinesOf(t->track, 0.0)) {
      if (!headed) headed = AddLine(text, Printf("Track%0ld", t->order));
      std::string entry = line->GetWavelength() >= 1e-9 ? Printf("%.0lf nm", line->GetWavelength())
                                                        : Text(line->GetName());
      // Under ABC correction the entry shows a range when both powers differ, such as "488 nm ,
      // 5.0 % - 12 %". Whether a line is listed at all depends on GetPower in both cases.
      if (abc) {
        entry += " , " + power(line->GetPowerABC1());
        if (line->GetPowerABC2() != line->GetPowerABC1()) entry += " - " + power(line->GetPowerABC2());
      } else {
        entry += " , " + power(line->GetPower());
      }
      AddLine(text, entry);
    }
    if (agree) break;
  }
  return Finish(out, text, complete);
}
