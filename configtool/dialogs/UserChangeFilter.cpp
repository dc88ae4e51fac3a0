#include "configtool/dialogs/UserChangeFilter.h"

#include <algorithm>

#include "configtool/dialogs/FilterSelection.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {

UserChangeFilter::UserChangeFilter(std::string name) : Form(name), name_(std::move(name)) {
  for (int p = 1; p <= FilterSelection::kMaxPositions; ++p) {
    Add<forms::CommandButton>(name_ + "Pos" + std::to_string(p)).SetCaption("Pos" + std::to_string(p));
    Position(p).OnClick([this, p] { PositionClick(p); });
    // The filter of the position stands out: bold, centred, in a box of its own.
    Add<forms::Label>(name_ + "LPos" + std::to_string(p)).SetCentred().SetBold().SetBordered().SetCaption("None");
  }
  Add<forms::OptionButton>(name_ + "OptionName", &Group("Display")).SetCaption("Show Name");
  Add<forms::OptionButton>(name_ + "OptionCode", &Group("Display")).SetCaption("Show Kvist No");
  NameOption().SetValue(true);
  NameOption().OnClick([this] { Refresh(); });
  CodeOption().OnClick([this] { Refresh(); });
}

void UserChangeFilter::Choose(int positions, const std::string& wheelId, int typeCount,
                              const std::vector<std::string>& types) {
  positions_ = std::clamp(positions, 0, FilterSelection::kMaxPositions);
  wheelId_ = wheelId;
  types_.assign(types.begin(), types.begin() + std::clamp<size_t>(typeCount, 0, types.size()));
  Refresh();
}

void UserChangeFilter::Refresh() {
  FilterSelection& selection = CurrentFilterSelection();
  for (int p = 1; p <= FilterSelection::kMaxPositions; ++p) {
    Position(p).SetVisible(p <= positions_);
    PositionLabel(p).SetVisible(p <= positions_);
  }
  NameOption().SetVisible(positions_ > 0);
  CodeOption().SetVisible(positions_ > 0);
  const bool names = NameOption().Value();
  for (int p = 1; p <= positions_; ++p) {
    const COleVariant id = Tools::LookupFilterAtPosition(wheelId_, p);
    if (id.vt == VT_NULL) {
      const std::string text = wheelId_ + " Position " + std::to_string(p) + " no Filter exist in Available FilterPlacement";
      MessageBoxA(nullptr, text.c_str(), "Setarn", MB_OK);
      continue;
    }
    const std::string filter = Tools::NullToEmpty(id);
    selection.selected.at(static_cast<size_t>(p)) = filter;
    PositionLabel(p).SetCaption(names ? filter : Tools::NullToEmpty(Tools::LookupFilterCodeNumber(filter)));
  }
}

void UserChangeFilter::PositionClick(int p) {
  FilterSelection& selection = CurrentFilterSelection();
  selection.wheelId = wheelId_;
  selection.position = p;
  selection.types = types_;
  selection.showNames = NameOption().Value();
  Refresh();
  chooser_.ShowModal();
  const std::string chosen = selection.Current();
  if (!chosen.empty()) {
    bool known = false;
    {
      CDaoRecordset favourites(SystemDatabase());
      favourites.Open(dbOpenSnapshot, "SELECT * FROM [Favourite Filters] WHERE [ID Potential] = ?", {COleVariant(chosen)});
      for (; !favourites.IsEOF() && !known; favourites.MoveNext()) {
        if (Tools::NullToEmpty(favourites.GetFieldValue("ID Potential")) != chosen) continue;
        known = chosen == "None" || selection.Fits(Tools::NullToEmpty(favourites.GetFieldValue("Type")));
      }
    }
    if (!known) {
      CDaoRecordset favourites(SystemDatabase());
      favourites.Open(dbOpenDynaset, "SELECT * FROM [Favourite Filters]");
      favourites.AddNew();
      favourites.SetFieldValue("ID Potential", COleVariant(chosen));
      favourites.SetFieldValue("Type", Tools::LookupFilterType(chosen));
      favourites.Update();
    }
    CDaoRecordset placement(SystemDatabase());
    placement.Open(dbOpenDynaset, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
                   {COleVariant(wheelId_), COleVariant(static_cast<long>(p))});
    while (!placement.IsEOF() && Tools::NullToEmpty(placement.GetFieldValue("ID Available")) != wheelId_)
      placement.MoveNext();
    if (!placement.IsEOF()) {
      placement.Edit();
      placement.SetFieldValue("ID Potential", COleVariant(chosen));
      placement.Update();
    }
  }
  Refresh();
}

}  // namespace yrel::setarn
