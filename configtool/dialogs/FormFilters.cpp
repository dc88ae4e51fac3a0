/*
 * Shows the filters of the system database as a tree and keeps the user's pick in one shared
 * FilterSelection. BuildTree reads the wheel, the display mode and the current filter from it to
 * fill and mark the tree, and NodeClick writes the clicked filter's id back. group_ links a click
 * to Remove, telling it which table to delete from. It is a node index, so it holds only until
 * BuildTree next clears the tree.
 */
#include "configtool/dialogs/FormFilters.h"

#include "configtool/dialogs/FilterSelection.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {

// Created on first use and kept until the program ends. Callers get a reference, so a change made
// through it is seen by this dialog and the other way round.
FilterSelection& CurrentFilterSelection() {
  static FilterSelection selection;
  return selection;
}

namespace {

constexpr const char* kFavourites = "Favourite Filters";

std::string Text(const VARIANT& value) { return Tools::NullToEmpty(value); }

}  // namespace

FormFilters::FormFilters() : ModalDialog("Filters") {
  Add<forms::TreeView>("TreeView1").OnNodeClick([this](int index) { NodeClick(index); });
  Tree().OnExpandChange([this](int index) { Tree().At(index).image = Tree().At(index).expanded ? "open" : "closed"; });
  // The handler just closes, so the pick has to come from NodeClick.
  Tree().OnDblClick([this] { Close(); });
  Add<forms::CommandButton>("CmdClose").SetCaption("Close");
  Get<forms::CommandButton>("CmdClose").OnClick([this] { Close(); });
  Add<forms::CommandButton>("CmdRemove").SetCaption(" Remove       Filter");
  Get<forms::CommandButton>("CmdRemove").OnClick([this] { Remove(); });
  Add<forms::CommandButton>("CmdAdd").SetCaption("    Add           Filter");
  Get<forms::CommandButton>("CmdAdd").OnClick([this] { addUserFilter_.ShowModal(); });
  Add<forms::CheckBox>("CheckViewAll").SetCaption(" View     All Filters");
  Get<forms::CheckBox>("CheckViewAll").OnClick([this] { BuildTree(); });
  SetColumns(4, 150);
}

std::string FormFilters::InputText() const {
  const int selected = Tree().Selected();
  return selected < 0 ? std::string() : Tree().At(selected).text;
}

void FormFilters::TakeInputText(const std::string& text) {
  // Filters are tried before groups, so a filter wins over a group with the same text. An unknown
  // text clicks nothing.
  int node = FindNode(text);
  // A group is clicked by its text when no filter has it.
  for (int i = 0; node < 0 && i < Tree().Count(); ++i)
    if (Tree().At(i).parent == forms::TreeView::kRoot && Tree().At(i).text == text) node = i;
  if (node >= 0) Tree().ClickNode(node);
}

int FormFilters::FindNode(const std::string& text) const {
  // A filter can stand in several groups; the node with the lowest index is returned.
  for (int i = 0; i < Tree().Count(); ++i)
    if (Tree().At(i).parent != forms::TreeView::kRoot && Tree().At(i).text == text) return i;
  return -1;
}

void FormFilters::BuildTree() {
  FilterSelection& selection = CurrentFilterSelection();
  forms::TreeView& tree = Tree();
  tree.Clear();
  // The old index would point into the cleared tree. With -1, Remove does nothing until a filter
  // is clicked.
  group_ = -1;
  CDaoDatabase& database = *SystemDatabase();
  const int favourites = tree.Add(forms::TreeView::kRoot, "Favourite Filters for " + selection.wheelId, "", "closed");
  // A database without the favourites table gets an empty one, since the query below could not be
  // opened without it.
  if (!Tools::TableExists(database, kFavourites)) {
    CDaoTableDef table(&database);
    table.Create(kFavourites);
    table.CreateField("ID", dbLong, 4, dbAutoIncrField);
    table.CreateField("ID Potential", dbText, 50);
    table.CreateField("Type", dbText, 50);
    table.Append();
  }
  int remembered = -1;
  // A node shows the id or the code and keeps the other as its tag; NodeClick picks the id out
  // again by the same showNames flag. remembered is the node to select at the end. The last
  // matching favourite wins, and the other groups count only if nothing matched before: a filter
  // at node 2 in the favourites and at node 9 in the catalogue is selected at 2.
  const auto addFilter = [&](int group, const std::string& id, const std::string& code, bool rememberLast) {
    const int node = selection.showNames ? tree.Add(group, id, code, "filter") : tree.Add(group, code, id, "filter");
    if (id == selection.Current() && (rememberLast || remembered < 0)) remembered = node;
  };
  {
    CDaoRecordset records(&database);
    records.Open(dbOpenSnapshot, "SELECT * FROM [Favourite Filters]");
    for (; !records.IsEOF(); records.MoveNext()) {
      const std::string id = Text(records.GetFieldValue("ID Potential"));
      // "None" is kept whatever its type, so a stored favourite of that name shows for any wheel.
      if (!selection.Fits(Text(records.GetFieldValue("Type"))) && id != "None") continue;
      addFilter(favourites, id, Text(Tools::LookupFilterCodeNumber(id)), true);
    }
  }
  const int users = tree.Add(forms::TreeView::kRoot, kUserGroup, "", "closed");
  const int catalogue = tree.Add(forms::TreeView::kRoot, "Filters for " + selection.wheelId, "", "closed");
  const bool all = Get<forms::CheckBox>("CheckViewAll").Checked();
  {
    CDaoRecordset records(&database);
    records.Open(dbOpenSnapshot, "SELECT * FROM [Potential Filters]");
    // One pass over the table serves two groups: user-defined filters are added at once, the
    // catalogue's are collected and added afterwards.
    std::vector<std::pair<std::string, std::string>> catalogueFilters;
    for (; !records.IsEOF(); records.MoveNext()) {
      const std::string id = Text(records.GetFieldValue("ID Potential"));
      const COleVariant codeValue = records.GetFieldValue("Kvist Code No");
      // A null code becomes "0", so the node still has a text when codes are shown.
      const std::string code = codeValue.vt == VT_NULL ? "0" : Text(codeValue);
      const bool fits = selection.Fits(Text(records.GetFieldValue("Type")));
      // "View All Filters" does not widen this group. A user-defined filter that fits is listed
      // here and in the catalogue as well.
      if (Tools::IsTrue(records.GetFieldValue("Customer Added")) && fits) addFilter(users, id, code, false);
      if (all || fits || id == "None") catalogueFilters.emplace_back(id, code);
    }
    for (const auto& [id, code] : catalogueFilters) addFilter(catalogue, id, code, false);
  }
  // Both buttons depend on the node clicked, and the new tree has had no click yet.
  Get<forms::CommandButton>("CmdRemove").SetEnabled(false);
  Get<forms::CommandButton>("CmdAdd").SetEnabled(false);
  if (remembered >= 0) {
    tree.SetExpanded(tree.At(remembered).parent, true);
    tree.Select(remembered);
    tree.TakeFocus();
  }
}

void FormFilters::NodeClick(int index) {
  forms::TreeView& tree = Tree();
  const forms::TreeView::Node& node = tree.At(index);
  if (node.parent == forms::TreeView::kRoot) {
    // A click on a group forgets the last filter's group but leaves the current selection as it
    // was.
    group_ = -1;
    Get<forms::CommandButton>("CmdAdd").SetEnabled(node.text == kUserGroup);
    Get<forms::CommandButton>("CmdRemove").SetEnabled(false);
    return;
  }
  group_ = node.parent;
  const std::string& group = tree.At(group_).text;
  // The favourites caption ends with the wheel's id, so only its beginning is compared; rfind from
  // position 0 is a starts-with test.
  const bool removable = (group.rfind("Favourite Filters for ", 0) == 0 || group == kUserGroup) && node.text != "None";
  Get<forms::CommandButton>("CmdRemove").SetEnabled(removable);
  CurrentFilterSelection().Current() = CurrentFilterSelection().showNames ? node.text : node.tag;
}

void FormFilters::Remove() {
  if (group_ < 0 || !Get<forms::CommandButton>("CmdRemove").Enabled()) return;
  FilterSelection& selection = CurrentFilterSelection();
  // Taken as a copy, because the selection is cleared before the tree is rebuilt.
  const std::string id = selection.Current();
  const bool user = Tree().At(group_).text == kUserGroup;
  // A user-defined filter that a wheel still holds stays in the catalogue.
  if (user && Tools::RecordExists(*SystemDatabase(), "Available FilterPlacement", "ID Potential", id)) {
    MessageBoxA(nullptr, ("The filter " + id + " is placed on a filter wheel and cannot be removed.").c_str(), "Filters",
                MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::string question = "Remove the filter " + id + (user ? " from the catalogue ?" : " from the favourites ?");
  if (MessageBoxA(nullptr, question.c_str(), "Filters", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // A dynaset is opened because a snapshot cannot delete. The database's comparison may ignore
  // case, so the loop goes on to the record whose id is exactly equal.
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenDynaset, user ? "SELECT * FROM [Potential Filters] WHERE [ID Potential] = ?"
                                   : "SELECT * FROM [Favourite Filters] WHERE [ID Potential] = ?",
               {COleVariant(id)});
  while (!records.IsEOF() && Text(records.GetFieldValue("ID Potential")) != id) records.MoveNext();
  if (!records.IsEOF()) records.Delete();
  records.Close();
  // Without this, a filter just taken from the favourites would be selected again at its node in
  // another group.
  selection.Current().clear();
  BuildTree();
}

}  // namespace yrel::setarn
