// What the photo service's upload view picks from: its photo sets, its groups and its tags, each shown in
// a multiple-choice ListPicker. These controllers turn a fetched list into the picker's rows (icons from
// the static photo host, photo counts) and the rows the user checked back into names. The tag controller
// also keeps the full tag list behind the search strip's filter and takes new tags. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "share/kit/flickr_records.h"
#include "share/pickers/list_picker.h"

namespace quilt {

// The cover photo's square thumbnail of a set, the icon of a group; none when farm and server are "0".
std::string photoSetIconURL(const PhotoSet& set);
std::string groupIconURL(const PhotoGroup& group);

class FlickrPhotoSetController {
 public:
  void initData(std::vector<PhotoSet> sets) { _photoArray = std::move(sets); }
  const std::vector<PhotoSet>& sets() const { return _photoArray; }
  // One row per set in list order, none checked.
  std::vector<PickerRow> pickerRows() const;
  // The titles of the checked rows, in list order (equal titles as often as they are checked).
  std::vector<std::string> getSelectedCellsText(const std::vector<int>& checked) const;
  // The ids of the checked rows' sets, in list order: two sets of one title stay two sets.
  std::vector<std::string> getSelectedIds(const std::vector<int>& checked) const;

 private:
  std::vector<PhotoSet> _photoArray;
};

class FlickrGroupController {
 public:
  void initData(std::vector<PhotoGroup> groups) { _groupArray = std::move(groups); }
  const std::vector<PhotoGroup>& groups() const { return _groupArray; }
  std::vector<PickerRow> pickerRows() const;
  std::vector<std::string> getSelectedCellsText(const std::vector<int>& checked) const;
  // The ids of the checked rows' groups, in list order: groups of one title, or of a title holding "/",
  // stay the groups that were checked.
  std::vector<std::string> getSelectedIds(const std::vector<int>& checked) const;

 private:
  std::vector<PhotoGroup> _groupArray;
};

// Adding a tag: what addTag() answers.
enum FlickrAddTagResult : int { kTagEmpty = -1, kTagExists = 0, kTagAdded = 1 };

class FlickrTagController {
 public:
  // Every tag text as a cell, none chosen; the full list and the shown list are the same.
  void initData(const std::vector<std::string>& tags);

  const std::vector<TagCell>& getOriginalData() const { return _originalTagArray; }
  // The rows shown: the full list (mode 0) or the filtered one (mode 1).
  const std::vector<TagCell>& shownCells() const { return editingMode == 0 ? _originalTagArray : _tagArray; }
  std::vector<PickerRow> pickerRows() const;

  // Mode 1 with the cells whose title contains the text (case-sensitive); an empty text goes back to
  // mode 0 with the full list.
  void filter(const std::string& text);
  void setCurrentData(std::vector<TagCell> cells) { _tagArray = std::move(cells); }
  void initOriginalData() { _tagArray = _originalTagArray; }
  int getEditingMode() const { return editingMode; }
  void setEditingMode(int mode) { editingMode = mode; }

  // Takes the checks of the rows shown (in the shown order) into the full list, by title.
  void takeChecks(const std::vector<PickerRow>& shownRows);
  // Empty: kTagEmpty; a title already in the full list (exact comparison): kTagExists; otherwise the tag
  // is added, unchosen, to the full list and to the rows shown: kTagAdded.
  int addTag(const std::string& text);
  // The chosen titles of the full list, in list order.
  std::vector<std::string> getSelectedCellsText() const;

 private:
  void setChosen(const std::string& title, bool chosen);

  std::vector<TagCell> _originalTagArray;
  std::vector<TagCell> _tagArray;
  int editingMode = 0;
};

// Names joined as the form's rows show them ("a/b"). The row only shows them: what was picked is kept by
// id, since a name may itself hold "/".
std::string joinPickedNames(const std::vector<std::string>& names);

}  // namespace quilt
