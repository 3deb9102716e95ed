/*
 * Turns the fetched photo sets, groups and tags into ListPicker rows, and maps the checked rows
 * back to titles or ids. Set and group rows come straight from their arrays, so a checked index
 * picks the record at that position. The tag controller keeps a full list and a shown list, and
 * editingMode decides which one shownCells reads. filter rebuilds the shown list from the full
 * one. Checks and new tags are written into both lists, matched by title.
 */
#include "share/services/flickr_pickers.h"

#include <functional>

#include "foundation/service_endpoints.h"
#include "share/kit/url_encoding.h"

namespace quilt {

namespace {

constexpr const char* kNoIcon = "noimage.png";

// The icon is missing only when both values are "0"; a farm of "0" with any other server still
// builds a URL.
bool hasIcon(const std::string& farm, const std::string& server) {
  return !(farm == "0" && server == "0");
}

// A set's or a group's row: its icon (the placeholder when it has none) and its count, "%@ photos".
PickerRow listRow(const std::string& title, const std::string& iconURL, const std::string& photos) {
  // The placeholder image is used only when there is no icon URL. A photos value of "12" gives the
  // count "12 photos".
  return {.text = title,
          .iconName = iconURL.empty() ? kNoIcon : "",
          .iconURL = iconURL,
          .count = photos + " photos"};
}

// Keeps the order and any repeats of the given indices, and drops indices below 0 or at or past
// count. Indices {2, -1, 5, 0} with count 3 give name(2), then name(0).
std::vector<std::string> namesAt(const std::vector<int>& indices, size_t count,
                                 const std::function<std::string(size_t)>& name) {
  std::vector<std::string> names;
  for (int index : indices)
    if (index >= 0 && static_cast<size_t>(index) < count) names.push_back(name(static_cast<size_t>(index)));
  return names;
}

}  // namespace

std::string photoSetIconURL(const PhotoSet& set) {
  if (!hasIcon(set._farm, set._server)) return "";
  // Each part is URL-encoded on its own. The farm picks the host, and the path is
  // server/primary_secret_s.jpg.
  return flickrStaticPhotoHost(encode_url(set._farm)) + "/" + encode_url(set._server) + "/" +
         encode_url(set._primary) + "_" + encode_url(set._secret) + "_s.jpg";
}

std::string groupIconURL(const PhotoGroup& group) {
  if (!hasIcon(group._farm, group._server)) return "";
  // Group icons sit under the server's buddyicons folder, named by the group id.
  return flickrStaticPhotoHost(encode_url(group._farm)) + "/" + encode_url(group._server) + "/buddyicons/" +
         encode_url(group._groupid) + ".jpg";
}

std::vector<PickerRow> FlickrPhotoSetController::pickerRows() const {
  std::vector<PickerRow> rows;
  for (const PhotoSet& set : _photoArray)
    rows.push_back(listRow(set._title, photoSetIconURL(set), set._photos));
  return rows;
}

std::vector<std::string> FlickrPhotoSetController::getSelectedCellsText(
    const std::vector<int>& checked) const {
  return namesAt(checked, _photoArray.size(), [this](size_t i) { return _photoArray[i]._title; });
}

std::vector<std::string> FlickrPhotoSetController::getSelectedIds(const std::vector<int>& checked) const {
  return namesAt(checked, _photoArray.size(), [this](size_t i) { return _photoArray[i]._id; });
}

std::vector<PickerRow> FlickrGroupController::pickerRows() const {
  std::vector<PickerRow> rows;
  for (const PhotoGroup& group : _groupArray)
    rows.push_back(listRow(group._title, groupIconURL(group), group._photos));
  return rows;
}

std::vector<std::string> FlickrGroupController::getSelectedCellsText(const std::vector<int>& checked) const {
  return namesAt(checked, _groupArray.size(), [this](size_t i) { return _groupArray[i]._title; });
}

std::vector<std::string> FlickrGroupController::getSelectedIds(const std::vector<int>& checked) const {
  return namesAt(checked, _groupArray.size(), [this](size_t i) { return _groupArray[i]._groupid; });
}

void FlickrTagController::initData(const std::vector<std::string>& tags) {
  _originalTagArray.clear();
  for (const std::string& tag : tags)
    _originalTagArray.push_back({tag, false, static_cast<int>(_originalTagArray.size())});
  _tagArray = _originalTagArray;
  // Back to mode 0, so shownCells reads the full list again.
  editingMode = 0;
}

std::vector<PickerRow> FlickrTagController::pickerRows() const {
  std::vector<PickerRow> rows;
  for (const TagCell& cell : shownCells())
    rows.push_back({.text = cell._strTitle, .checked = cell._bSelected});
  return rows;
}

void FlickrTagController::filter(const std::string& text) {
  if (text.empty()) {
    editingMode = 0;
    // Recopying the full list keeps the shown list current for when mode 1 comes back.
    initOriginalData();
    return;
  }
  std::vector<TagCell> found;
  // Searches the full list rather than the last result, so a longer or a shorter text both work.
  // "ca" over {"cat", "Cart", "scan"} keeps "cat" and "scan".
  for (const TagCell& cell : _originalTagArray)
    if (cell._strTitle.find(text) != std::string::npos) found.push_back(cell);
  editingMode = 1;
  setCurrentData(std::move(found));
}

void FlickrTagController::setChosen(const std::string& title, bool chosen) {
  // Both lists hold copies of the cells, so a choice must be written into each. Every cell with
  // that title changes, duplicates included.
  for (auto* list : {&_originalTagArray, &_tagArray})
    for (TagCell& cell : *list)
      if (cell._strTitle == title) cell._bSelected = chosen;
}

void FlickrTagController::takeChecks(const std::vector<PickerRow>& shownRows) {
  // Cells not among the shown rows keep their current choice.
  for (const PickerRow& row : shownRows) setChosen(row.text, row.checked);
}

int FlickrTagController::addTag(const std::string& text) {
  if (text.empty()) return kTagEmpty;
  // Checked against the full list, so a tag hidden by the filter still counts as existing.
  for (const TagCell& cell : _originalTagArray)
    if (cell._strTitle == text) return kTagExists;
  const TagCell added{text, false, static_cast<int>(_originalTagArray.size())};
  _originalTagArray.push_back(added);
  // Shown at once, filter or not.
  if (editingMode == 1)
    _tagArray.push_back(added);
  else
    _tagArray = _originalTagArray;
  return kTagAdded;
}

std::vector<std::string> FlickrTagController::getSelectedCellsText() const {
  std::vector<std::string> names;
  // Reads the full list, so chosen tags hidden by the filter are still returned.
  for (const TagCell& cell : _originalTagArray)
    if (cell._bSelected) names.push_back(cell._strTitle);
  return names;
}

std::string joinPickedNames(const std::vector<std::string>& names) {
  std::string joined;
  // The separator goes only between names: {"a", "b", "c"} gives "a/b/c", and no names give "".
  for (size_t i = 0; i < names.size(); ++i) joined += (i == 0 ? "" : "/") + names[i];
  return joined;
}

}  // namespace quilt
