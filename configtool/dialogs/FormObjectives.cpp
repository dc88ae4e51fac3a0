/*
 * Offers the objectives of the system database as a tree of favourites, user-defined and catalogue
 * entries, and leaves the id of the one clicked in a shared ObjectiveSelection. NodeClick records
 * both the id and the caption of its group, and Remove needs the two together to choose the table
 * and the record. Adding or removing ends in BuildTree, which reads the database afresh. BuildTree
 * also empties the selection as its last step, so a new click has to fill it again.
 */
#include "configtool/dialogs/FormObjectives.h"

#include "configtool/dialogs/ObjectiveSelection.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {

// One object for the whole program, created at the first call; the dialog and its callers work on
// it through this reference.
ObjectiveSelection& CurrentObjectiveSelection() {
  static ObjectiveSelection selection;
  return selection;
}

namespace {

constexpr const char* kFavouriteTable = "Favourite Objective Lenses";

std::string Text(const VARIANT& value) { return Tools::NullToEmpty(value); }

}  // namespace

FormObjectives::FormObjectives() : ModalDialog("Objectives") {
  Add<forms::TreeView>("TreeView1").OnNodeClick([this](int index) { NodeClick(index); });
  Tree().OnExpandChange([this](int index) { Tree().At(index).image = Tree().At(index).expanded ? "open" : "closed"; });
  Tree().OnDblClick([this] { Close(); });
  Add<forms::CommandButton>("CmdClose").SetCaption("Close");
  Get<forms::CommandButton>("CmdClose").OnClick([this] { Close(); });
  Add<forms::CommandButton>("CmdRemove").SetCaption(" Remove Objective");
  Get<forms::CommandButton>("CmdRemove").OnClick([this] { Remove(); });
  Add<forms::CommandButton>("CmdAdd").SetCaption("    Add Objective");
  Get<forms::CommandButton>("CmdAdd").OnClick([this] { AddClick(); });
  // Both stay off until NodeClick meets a node they apply to.
  Get<forms::CommandButton>("CmdRemove").SetEnabled(false);
  Get<forms::CommandButton>("CmdAdd").SetEnabled(false);
  SetColumns(3, 160);
}

std::string FormObjectives::InputText() const {
  const int selected = Tree().Selected();
  return selected < 0 ? std::string() : Tree().At(selected).text;
}

void FormObjectives::TakeInputText(const std::string& text) {
  // An objective's text is looked for first, and the loop over the groups runs only if that gave
  // -1.
  int node = FindNode(text);
  for (int i = 0; node < 0 && i < Tree().Count(); ++i)
    if (Tree().At(i).parent == forms::TreeView::kRoot && Tree().At(i).text == text) node = i;
  if (node >= 0) Tree().ClickNode(node);
}

// Group nodes are skipped, so a caption such as the user group's gives -1 here and is left to
// TakeInputText.
int FormObjectives::FindNode(const std::string& text) const {
  for (int i = 0; i < Tree().Count(); ++i)
    if (Tree().At(i).parent != forms::TreeView::kRoot && Tree().At(i).text == text) return i;
  return -1;
}

void FormObjectives::BuildTree() {
  ObjectiveSelection& selection = CurrentObjectiveSelection();
  forms::TreeView& tree = Tree();
  tree.Clear();
  // An empty group_ means that no objective has been clicked in this tree, and Remove then returns
  // at once.
  group_.clear();
  CDaoDatabase& database = *SystemDatabase();
  const int favourites = tree.Add(forms::TreeView::kRoot, kFavourites, "", "closed");
  // The join below names this table, so it is created empty in a database that lacks it.
  if (!Tools::TableExists(database, kFavouriteTable)) {
    CDaoTableDef table(&database);
    table.Create(kFavouriteTable);
    table.CreateField("ID Potential", dbText, 50);
    table.CreateField("Focus Speed", dbLong, 4);
    table.Append();
  }
  int remembered = -1;
  // The id and the name trade places as text and tag according to showNames, and NodeClick relies
  // on that same order. A later match replaces remembered only when rememberLast is set, as it is
  // for favourites; elsewhere the first match stands, and only if there was none among the
  // favourites.
  const auto addObjective = [&](int group, const std::string& id, const std::string& name, bool rememberLast) {
    const int node = selection.showNames ? tree.Add(group, name, id, "objective") : tree.Add(group, id, name, "objective");
    if (tree.At(node).text == selection.selected && (rememberLast || remembered < 0)) remembered = node;
  };
  {
    CDaoRecordset records(&database);
    // The favourites table stores no name, so the join fetches Summary from the catalogue. Being
    // an inner join, it leaves out a favourite whose id is no longer in the catalogue.
    records.Open(dbOpenSnapshot,
                 "SELECT DISTINCTROW [Favourite Objective Lenses].[ID Potential], [Potential Objective Lenses].Summary "
                 "FROM [Potential Objective Lenses] INNER JOIN [Favourite Objective Lenses] ON "
                 "[Potential Objective Lenses].[ID Potential] = [Favourite Objective Lenses].[ID Potential]");
    for (; !records.IsEOF(); records.MoveNext())
      addObjective(favourites, Text(records.GetFieldValue(0)), Text(records.GetFieldValue(1)), true);
  }
  // The flag chooses the query for each group. The two conditions exclude each other, so a record
  // is listed under one of these groups, not both.
  const std::pair<const char*, bool> groups[] = {{kUserGroup, true}, {kCatalogue, false}};
  for (const auto& [name, customer] : groups) {
    const int group = tree.Add(forms::TreeView::kRoot, name, "", "closed");
    CDaoRecordset records(&database);
    records.Open(dbOpenSnapshot, customer ? "SELECT * FROM [Potential Objective Lenses] WHERE [Customer Added] = True"
                                          : "SELECT * FROM [Potential Objective Lenses] WHERE [Customer Added] = False");
    for (; !records.IsEOF(); records.MoveNext())
      addObjective(group, Text(records.GetFieldValue("ID Potential")), Text(records.GetFieldValue("Summary")), false);
  }
  Get<forms::CommandButton>("CmdRemove").SetEnabled(false);
  Get<forms::CommandButton>("CmdAdd").SetEnabled(false);
  // The group is opened first so that the selected node can be seen. With no match, all groups
  // stay closed.
  if (remembered >= 0) {
    tree.SetExpanded(tree.At(remembered).parent, true);
    tree.Select(remembered);
    tree.TakeFocus();
  }
  // Cleared after the search above has used it. Closing the dialog without a click on an objective
  // therefore leaves the selection empty.
  selection.selected.clear();
}

void FormObjectives::NodeClick(int index) {
  forms::TreeView& tree = Tree();
  const forms::TreeView::Node& node = tree.At(index);
  // Groups are added with an empty tag, while an objective's tag carries its id or its name.
  if (node.tag.empty()) {
    group_.clear();
    // Objectives can be added only from the user-defined group, where FormAddUserObjective's
    // records appear.
    Get<forms::CommandButton>("CmdAdd").SetEnabled(node.parent == forms::TreeView::kRoot && node.text == kUserGroup);
    Get<forms::CommandButton>("CmdRemove").SetEnabled(false);
    return;
  }
  // Kept as the caption, not as an index, so it can be compared with the group names directly.
  group_ = tree.At(node.parent).text;
  // Catalogue entries cannot be removed, nor can "Empty position" among the favourites.
  const bool removable = (group_ == kFavourites && node.text != "Empty position") || group_ == kUserGroup;
  Get<forms::CommandButton>("CmdRemove").SetEnabled(removable);
  ObjectiveSelection& selection = CurrentObjectiveSelection();
  // The id is stored whichever of the two is on display: it is the tag when names are shown and
  // the text otherwise.
  selection.selected = selection.showNames ? node.tag : node.text;
}

void FormObjectives::Remove() {
  if (group_.empty() || !Get<forms::CommandButton>("CmdRemove").Enabled()) return;
  ObjectiveSelection& selection = CurrentObjectiveSelection();
  // Copied because the selection is cleared further down, while the messages and the query still
  // need the id.
  const std::string id = selection.selected;
  const bool user = group_ == kUserGroup;
  // A user-defined objective that a nosepiece position still holds stays in the catalogue.
  if (user && Tools::RecordExists(*SystemDatabase(), "Available Objective Lenses", "ID Potential", id)) {
    MessageBoxA(nullptr, ("The objective " + id + " is placed on the nosepiece and cannot be removed.").c_str(),
                "Objectives", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const std::string question = "Remove the objective " + id + (user ? " from the catalogue ?" : " from the favourites ?");
  // Any answer but Yes leaves the database, the tree and the selection unchanged.
  if (MessageBoxA(nullptr, question.c_str(), "Objectives", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The query narrows the records to the id, and the loop then insists on an exactly equal text,
  // in case the database ignores case. At most one record is deleted.
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenDynaset, user ? "SELECT * FROM [Potential Objective Lenses] WHERE [ID Potential] = ?"
                                   : "SELECT * FROM [Favourite Objective Lenses] WHERE [ID Potential] = ?",
               {COleVariant(id)});
  while (!records.IsEOF() && Text(records.GetFieldValue("ID Potential")) != id) records.MoveNext();
  if (!records.IsEOF()) records.Delete();
  // Closed before BuildTree opens its own recordsets on the same tables.
  records.Close();
  selection.selected.clear();
  BuildTree();
}

// The rebuild follows however the dialog was left, because it may have added several objectives
// before it was closed. It also drops the current selection.
void FormObjectives::AddClick() {
  addUserObjective_.ShowModal();
  BuildTree();
}

}  // namespace yrel::setarn
