// The beam-path group's command table: the 180 records in handle order with
// their ids, the callbacks each has and the ranges they keep.
#include "uiroot/beampath/BeamPathGroup.h"

namespace frontis {

namespace {

// Each bit selects one or more callbacks, or a fixed range, that BuildCommands writes into a
// record. Several bits share a slot: two for IsVisible, two for GetStringValue, and more for
// GetColor and GetLongValue. No row below combines two bits that compete for the same slot; keep
// it so, because the later assignment would silently replace the earlier one.
enum : unsigned {
  kVisible = 1u << 0,        // IsVisible: IsCommandVisible
  kListVisible = 1u << 1,    // IsVisible: IsListCommandVisible
  // Rows without this bit get no IsEnabled callback from the table, as the data channel buttons 48
  // to 64 show, which have only visibility, text, colour and execution.
  kEnabled = 1u << 2,
  kChecked = 1u << 3,
  kExecute = 1u << 4,
  // One bit fills four slots, GetLongValue among them, so a list row cannot also carry kLong: its
  // long value is already the selected index.
  kList = 1u << 5,           // list size, texts, the selected index, the selection
  kListColor = 1u << 6,
  kSelectionText = 1u << 7,  // GetStringValue: GetSelectionText
  kSelectionColor = 1u << 8,
  kChannelText = 1u << 9,    // GetStringValue: GetChannelText
  kChannelColor = 1u << 10,  // GetColor: GetChannelColor
  // The limits are asked for through callbacks each time, in contrast to the kRange bits, which
  // store fixed numbers in the record.
  kMinMax = 1u << 11,
  // Without kSetDouble the value can only be read, as in rows 134, 136, 137 and 138.
  kDouble = 1u << 12,
  kSetDouble = 1u << 13,
  kLong = 1u << 14,          // GetLongValue: GetLongValue
  // An extra command on a list, separate from choosing an entry, which kList already covers. Rows
  // 45, 158, 159, 174 and 179 have both.
  kListCommand = 1u << 15,
  // Gives each list entry a number besides its text; only the transmission filter, id 174, uses
  // it.
  kListDouble = 1u << 16,
  kInterface = 1u << 17,
  kTrackName = 1u << 18,     // SetStringValue, GetListLongValue, SetLongValue of the track list
  kFace = 1u << 19,          // GetColor: the button face
  // The three range bits exclude one another. Rows with none of them keep whatever limits
  // BuildRecord left in the record.
  kRangeZero = 1u << 20,     // the record's range 0 to 0
  kRangeOne = 1u << 21,      // 0 to 1
  kRangePercent = 1u << 22,  // 0 to 100
  kColors = 1u << 23,        // the channel colour list

  // The short names bundle the bits that recur in the table. This one is a button with a checked
  // state: 4 + 8 + 16 = 28.
  kS = kEnabled | kChecked | kExecute,
  // A plain button, the same without the checked state: 4 + 16 = 20. Rows that can also be hidden
  // add kVisible themselves.
  kB = kEnabled | kExecute,
  kL = kList,
  // A filter or splitter list with a colour per entry and with the text and colour of the
  // selection. It takes its visibility from kListVisible, so kVisible must not be added to it.
  kF = kList | kListVisible | kListColor | kSelectionText | kSelectionColor,
  // A data channel button. It has neither an enabled nor a checked callback; whether the channel
  // is acquired is the matter of the separate DataChannelAcquire rows.
  kK = kVisible | kChannelText | kChannelColor | kExecute,
  // An editable number whose limits come from callbacks, so it needs no range bit.
  kN = kMinMax | kDouble | kSetDouble,
  kColorList = kColors,
};

// One row of the table. The id is what the event code fires and is independent of the row's
// position; the callbacks field is a combination of the bits above.
struct BeamPathCommand {
  const char* name;
  LONG id;
  unsigned callbacks;
};

// The row order is the handle order and must not be sorted by id: ChannelTrack is row 3 with id 4
// and UnmixingTrack row 4 with id 3. The ids 0 to 179 each occur exactly once. A new row needs a
// free id and a larger kCommandCount. Too many rows do not compile, but too few do, and leave
// empty rows with a null name and id 0 at the end.
constexpr BeamPathCommand kCommands[CBeamPathGroup::kCommandCount] = {
    {"BeamPath.Mode.SingleTrack", 0, kS},
    {"BeamPath.Mode.MultiTrack", 1, kS},
    {"BeamPath.Mode.LambdaTrack", 2, kS},
    {"BeamPath.Mode.ChannelTrack", 4, kS},
    {"BeamPath.Mode.UnmixingTrack", 3, kS},
    {"BeamPath.Mode.MultiTrackFrame", 5, kVisible},
    {"BeamPath.Mode.ChannelRecordingFrame", 6, kVisible | kChecked | kExecute},
    {"BeamPath.Mode.LambdaRecordingFrame", 7, kVisible | kChecked | kExecute},
    {"BeamPath.Mode.ZOVFrame", 8, kVisible},
    {"BeamPath.Track.Ratio.Enable", 9, kS},
    {"BeamPath.Track.Ratio.Frame", 10, kVisible},
    {"BeamPath.Advanced.1Channel", 11, kS},
    {"BeamPath.Advanced.2Channel", 12, kS},
    {"BeamPath.Advanced.3Channel", 13, kS},
    {"BeamPath.Advanced.4Channel", 14, kS},
    {"BeamPath.Recording.LoadSave", 15, kVisible | kB},
    {"BeamPath.Track.Name", 16, kL | kSelectionText | kTrackName},
    {"BeamPath.Track.Channels", 17, kL},
    {"BeamPath.Track.LaserLines", 18, kL},
    {"BeamPath.Track.AddNew", 19, kB},
    {"BeamPath.Track.Remove", 20, kB},
    {"BeamPath.Track.MoveUp", 21, kB},
    {"BeamPath.Track.MoveDown", 22, kB},
    {"BeamPath.Track.LoadSave", 23, kVisible | kB},
    {"BeamPath.Track.Switch.Line", 24, kVisible | kS},
    {"BeamPath.Track.Switch.Frame", 25, kVisible | kS},
    {"BeamPath.Track.Switch.FrameFast", 26, kVisible | kS},
    {"BeamPath.Track.Mode.Standart", 27, kVisible | kS},
    {"BeamPath.Track.Mode.Advanced", 28, kS},
    {"BeamPath.Track.Mode.NDD", 29, kS},
    {"BeamPath.Track.Mode.Camera", 30, kS},
    {"BeamPath.BeamSplitter.HT", 41, kF},
    {"BeamPath.BeamSplitter.NT1", 42, kF},
    {"BeamPath.BeamSplitter.NT2", 43, kF},
    {"BeamPath.BeamSplitter.NT3", 44, kF},
    {"BeamPath.EmissionFilter.Ch1", 31, kF},
    {"BeamPath.EmissionFilter.Ch2", 32, kF},
    {"BeamPath.EmissionFilter.Ch3", 33, kF},
    {"BeamPath.EmissionFilter.Ch4", 34, kF},
    {"BeamPath.EmissionFilter.ChM1", 39, kF},
    {"BeamPath.EmissionFilter.ChM2", 40, kF},
    {"BeamPath.BeamSplitter.NDDNT1", 46, kF},
    {"BeamPath.BeamSplitter.NDDNT2", 47, kF},
    {"BeamPath.EmissionFilter.ChD", 35, kVisible | kChannelText | kChannelColor},
    {"BeamPath.EmissionFilter.ChNDD2", 36, kVisible | kChannelText | kChannelColor},
    {"BeamPath.EmissionFilter.ChNDD3", 37, kVisible | kChannelText | kChannelColor},
    {"BeamPath.EmissionFilter.ChNDD4", 38, kVisible | kChannelText | kChannelColor},
    {"BeamPath.BeamSplitter.FW1", 45, kF | kListCommand},
    {"BeamPath.Track.Ratio.Source1R1", 100, kL},
    {"BeamPath.Track.Ratio.Source1R2", 102, kL},
    {"BeamPath.Track.Ratio.Source2R1", 101, kL},
    {"BeamPath.Track.Ratio.Source2R2", 103, kL},
    {"BeamPath.DataChannel.BandWidth.ChZOV1", 134, kDouble | kRangeZero},
    {"BeamPath.DataChannel.Ch1", 48, kK},
    {"BeamPath.DataChannel.Ch2", 49, kK},
    {"BeamPath.DataChannel.Ch3", 50, kK},
    {"BeamPath.DataChannel.Ch4", 51, kK},
    {"BeamPath.DataChannel.ChM", 52, kK},
    {"BeamPath.DataChannel.ChD", 53, kK},
    {"BeamPath.DataChannel.ChNDD2", 54, kK},
    {"BeamPath.DataChannel.ChNDD3", 55, kK},
    {"BeamPath.DataChannel.ChNDD4", 56, kK},
    {"BeamPath.DataChannel.ChZOV1", 57, kK},
    {"BeamPath.DataChannel.ChZOV2", 58, kK},
    {"BeamPath.DataChannel.ChZOV3", 59, kK},
    {"BeamPath.DataChannel.ChZOV4", 60, kK},
    {"BeamPath.DataChannel.ChZOV5", 61, kK},
    {"BeamPath.DataChannel.ChZOV6", 62, kK},
    {"BeamPath.DataChannel.ChZOV7", 63, kK},
    {"BeamPath.DataChannel.ChZOV8", 64, kK},
    {"BeamPath.DataChannel.TV", 66, kK},
    {"BeamPath.DataChannel.TVColor", 67, kVisible | kChannelText | kExecute},
    {"BeamPath.DataChannel.ChR1", 68, kK},
    {"BeamPath.DataChannel.ChR2", 69, kK},
    {"BeamPath.DataChannel.ChRSPI1", 70, kK},
    {"BeamPath.DataChannel.ChRSPI2", 71, kK},
    {"BeamPath.DataChannel.ChRSPI3", 72, kK},
    {"BeamPath.DataChannel.ChRSPI4", 73, kK},
    {"BeamPath.DataChannel.ChRSPI5", 74, kK},
    {"BeamPath.DataChannel.ChRSPI6", 75, kK},
    {"BeamPath.DataChannel.ChRSPI7", 76, kK},
    {"BeamPath.DataChannel.ChRSPI8", 77, kK},
    {"BeamPath.DataChannelAcquire.Ch1", 78, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.Ch2", 79, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.Ch3", 80, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.Ch4", 81, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChM", 82, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChD", 83, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChNDD2", 92, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChNDD3", 93, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChNDD4", 94, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV1", 84, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV2", 85, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV3", 86, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV4", 87, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV5", 88, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV6", 89, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV7", 90, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChZOV8", 91, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChR1", 95, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChR2", 96, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI1", 162, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI2", 163, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI3", 164, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI4", 165, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI5", 166, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI6", 167, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI7", 168, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannelAcquire.ChRSPI8", 169, kVisible | kChecked | kExecute},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV1", 105, kN},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV2", 106, kN},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV3", 107, kN},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV4", 108, kN},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV5", 109, kN},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV6", 110, kN},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV7", 111, kN},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV8", 112, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV1", 114, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV2", 115, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV3", 116, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV4", 117, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV5", 118, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV6", 119, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV7", 120, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV8", 121, kN},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV1", 123, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV2", 124, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV3", 125, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV4", 126, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV5", 127, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV6", 128, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV7", 129, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV8", 130, kLong | kRangeOne},
    {"BeamPath.DataChannel.ChZOV", 65, kVisible | kChannelColor},
    {"BeamPath.DataChannel.WavelengthStart.ChZOV", 113, kN},
    {"BeamPath.DataChannel.WavelengthEnd.ChZOV", 122, kN},
    {"BeamPath.DataChannel.WavelengthAllowed.ChZOV", 131, kLong | kRangeOne},
    {"BeamPath.DataChannel.WavelengthStep.ChZOV", 132, kL},
    {"BeamPath.DataChannel.NumberOfPasses.ChZOV", 133, kVisible | kLong | kRangeZero},
    {"BeamPath.DataChannel.Color.ChZOV1", 141, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChZOV2", 142, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChZOV3", 143, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChZOV4", 144, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChZOV5", 145, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChZOV6", 146, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChZOV7", 147, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChZOV8", 148, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI1", 149, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI2", 150, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI3", 151, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI4", 152, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI5", 153, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI6", 154, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI7", 155, kVisible | kChannelColor},
    {"BeamPath.DataChannel.Color.ChRSPI8", 156, kVisible | kChannelColor},
    {"BeamPath.ChannelColors", 98, kColorList},
    {"BeamPath.DefineChannelColors", 99, kExecute},
    {"BeamPath.FiberOut.Ch4", 97, kVisible | kFace},
    {"BeamPath.ShowSpectraDialog", 104, kB},
    {"BeamPath.Track.CenterWavelength", 135, kN},
    {"BeamPath.Track.BandWidth", 136, kDouble | kRangeZero},
    {"BeamPath.Track.CenterWavelengthSpectra", 137, kMinMax | kDouble},
    {"BeamPath.Track.BandWidthSpectra", 138, kDouble | kRangeZero},
    {"BeamPath.Track.DyeSpectra", 139, kInterface},
    {"BeamPath.DataChannel.DyeSpectra", 140, kInterface},
    {"DyeDatabase.Folder", 157, kL},
    {"DyeDatabase.Dye", 158, kL | kListCommand},
    {"DyeDatabase.UnknownDye", 159, kL | kListCommand},
    {"DyeDatabase.DyeDatabaseDialog", 160, kVisible | kB},
    {"DyeDatabase.DyeName", 161, kChannelText},
    {"BeamPath.Track.FrontLensSwitch", 170, kVisible | kChecked | kExecute},
    {"BeamPath.Track.FielStop", 171, kVisible | kN},
    {"BeamPath.Track.CondensorAperture", 172, kVisible | kN},
    {"BeamPath.Track.CondensorFilter", 173, kL | kListVisible},
    {"BeamPath.Track.TransmissionFilter", 174, kL | kListVisible | kListDouble | kDouble | kSetDouble | kListCommand},
    {"BeamPath.Track.ReflectionLamp.Excitation", 175, kVisible | kDouble | kSetDouble | kRangePercent},
    {"BeamPath.Track.TransmissionLamp.Excitation", 176, kVisible | kDouble | kSetDouble | kRangePercent},
    {"BeamPath.Track.ReflectionLamp.On", 177, kVisible | kChecked | kChannelText | kExecute},
    {"BeamPath.Track.TransmissionLamp.On", 178, kVisible | kChecked | kChannelText | kExecute},
    {"BeamPath.Track.TubeLens", 179, kL | kListVisible | kSelectionText | kListCommand},
};

}  // namespace

// Turns every row of kCommands into a record and answers true only when all of them were built. It
// stops at the first record it cannot get, when the rows before it have already been filled in.
bool CBeamPathGroup::BuildCommands() {
  using G = CBeamPathGroup;
  int base = 0;
  // The whole number of records is announced before the first one is built, so a refusal here
  // leaves the table unread.
  if (!BeginBuild(kCommandCount, base)) return false;
  for (int k = 0; k < kCommandCount; ++k) {
    const BeamPathCommand& command = kCommands[k];
    // The row number k goes in beside base, and the id only as a further value, which is why
    // moving a row changes its handle but not its id.
    Record* r = BuildRecord(base, k, command.name, command.id);
    if (!r) return false;
    const unsigned c = command.callbacks;
    // From here each bit is tested on its own and only writes when set, so an absent bit leaves
    // the slot as BuildRecord made it. Row 0 with kS gets IsEnabled, IsChecked and ExecuteCommand
    // and none of the slots that follow.
    if (c & kVisible) r->IsVisible = &G::IsCommandVisible;
    // Writes the same slot as the line before; with both bits set the list version would win.
    if (c & kListVisible) r->IsVisible = &G::IsListCommandVisible;
    if (c & kEnabled) r->IsEnabled = &G::IsCommandEnabled;
    if (c & kChecked) r->IsChecked = &G::IsCommandChecked;
    if (c & kExecute) r->ExecuteCommand = &G::ExecuteCommandById;
    if (c & kList) {
      r->GetListSize = &G::GetListSize;
      r->GetListString = &G::GetListString;
      // For a list the long value is the index of the selection, and ExecuteListSelection is its
      // counterpart for choosing another entry.
      r->GetLongValue = &G::GetSelectionIndex;
      r->ExecuteListSelection = &G::ExecuteListSelectionById;
    }
    if (c & kListColor) r->GetListColor = &G::GetListColor;
    if (c & kSelectionText) r->GetStringValue = &G::GetSelectionText;
    if (c & kSelectionColor) r->GetColor = &G::GetSelectionColor;
    // Shares GetStringValue with the selection text above. Rows that are no data channels use it
    // too, such as DyeName and the two lamp switches, so GetChannelText has to answer for ids 161,
    // 177 and 178 as well.
    if (c & kChannelText) r->GetStringValue = &G::GetChannelText;
    if (c & kChannelColor) r->GetColor = &G::GetChannelColor;
    if (c & kMinMax) {
      r->GetMinimum = &G::GetMinimum;
      r->GetMaximum = &G::GetMaximum;
    }
    // Reading and writing are separate bits, so that a computed value such as the band width, id
    // 136, can be shown without being editable.
    if (c & kDouble) r->GetDoubleValue = &G::GetDoubleValue;
    if (c & kSetDouble) r->SetDoubleValue = &G::SetDoubleValueById;
    // Replaces the selection index if the row is also a list. The rows that use it are 123 to 131,
    // with the range 0 to 1, and 133, with the range 0 to 0.
    if (c & kLong) r->GetLongValue = &G::GetLongValue;
    if (c & kListCommand) r->ExecuteListCommand = &G::ExecuteListCommandById;
    // The slot is general, but the callback is the one for transmission values, so another list
    // given kListDouble would be answered by the same method.
    if (c & kListDouble) r->GetListDoubleValue = &G::GetTransmissionValue;
    if (c & kInterface) r->GetInterface = &G::GetDyeSpectraSource;
    // Only the track list, id 16, has this bit. Its GetLongValue stays the selected index from
    // kList, while SetLongValue sets the acquire state of a track; the reading counterpart of that
    // setter is GetListLongValue, not GetLongValue.
    if (c & kTrackName) {
      r->SetStringValue = &G::SetTrackName;
      r->GetListLongValue = &G::GetTrackAcquire;
      r->SetLongValue = &G::SetTrackAcquire;
    }
    if (c & kFace) r->GetColor = &G::GetButtonFaceColor;
    // Much like kList, but without GetListString: the entries of the colour list, id 98, are
    // colours and have no text. Since GetListSize, GetSelectionIndex and ExecuteListSelectionById
    // are shared with the ordinary lists, they have to tell this one by its id.
    if (c & kColors) {
      r->GetListSize = &G::GetListSize;
      r->GetListColor = &G::GetListColor;
      r->GetLongValue = &G::GetSelectionIndex;
      r->GetColor = &G::GetSelectionColor;
      r->ExecuteListSelection = &G::ExecuteListSelectionById;
    }
    // Any range bit sets both limits, always starting from 0. A row without one is skipped, so
    // that limits are not forced to 0 on rows that obtain them by callback.
    if (c & (kRangeZero | kRangeOne | kRangePercent)) {
      r->Minimum = 0;
      // kRangeOne is tested first, then kRangePercent, and what remains is kRangeZero. The lamp
      // excitation, id 175, thus gets 0 to 100, and the band width, id 136, gets 0 to 0.
      r->Maximum = (c & kRangeOne) ? 1 : (c & kRangePercent) ? 100 : 0;
    }
  }
  return true;
}

}  // namespace frontis
