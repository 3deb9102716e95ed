// The photo service's lists as picker rows: set and group icons from the static photo host (none for a
// farm and server of "0"), counts, the names of the checked rows, the tag filter and the adding of tags,
// and the row texts the names are joined into and split from.
#include "share/services/flickr_pickers.h"

#include <gtest/gtest.h>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"

namespace {

using quilt::FlickrGroupController;
using quilt::FlickrPhotoSetController;
using quilt::FlickrTagController;
using quilt::PhotoGroup;
using quilt::PhotoSet;
using Names = std::vector<std::string>;

struct StaticHost : ::testing::Test {
  void SetUp() override {
    core::UserDefaults::standard().set(quilt::kFlickrStaticPhotoHostSetting,
                                       core::Value("http://127.0.0.1:9/farm{farm}"));
  }
  void TearDown() override { core::UserDefaults::standard().remove(quilt::kFlickrStaticPhotoHostSetting); }
};

TEST_F(StaticHost, SetRowsCarryTheCoverThumbnailAndTheCount) {
  FlickrPhotoSetController sets;
  sets.initData({PhotoSet{._title = "Garden",
                          ._id = "1",
                          ._primary = "50",
                          ._secret = "ab",
                          ._farm = "66",
                          ._server = "655",
                          ._photos = "12"},
                 PhotoSet{._title = "Quilts", ._id = "2", ._farm = "0", ._server = "0", ._photos = "3"},
                 PhotoSet{._title = "Garden",
                          ._id = "3",
                          ._primary = "5/../x",
                          ._secret = "s",
                          ._farm = "1",
                          ._server = "2",
                          ._photos = "0"}});
  const auto rows = sets.pickerRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "Garden");
  EXPECT_EQ(rows[0].iconURL, "http://127.0.0.1:9/farm66/655/50_ab_s.jpg");
  EXPECT_EQ(rows[0].count, "12 photos");
  EXPECT_FALSE(rows[0].checked);
  // No cover to show: the placeholder, and no request.
  EXPECT_EQ(rows[1].iconURL, "");
  EXPECT_EQ(rows[1].iconName, "noimage.png");
  // A value from the reply cannot leave its path segment.
  EXPECT_EQ(rows[2].iconURL, "http://127.0.0.1:9/farm1/2/5%2F..%2Fx_s_s.jpg");

  // Checked rows give their titles in list order; two sets of one title give it twice.
  EXPECT_EQ(sets.getSelectedCellsText({0, 2}), (Names{"Garden", "Garden"}));
  EXPECT_EQ(sets.getSelectedCellsText({}), Names{});
  EXPECT_EQ(sets.getSelectedCellsText({7, -1}), Names{});
  FlickrPhotoSetController none;
  none.initData({});
  EXPECT_TRUE(none.pickerRows().empty());
}

TEST_F(StaticHost, GroupRowsCarryTheGroupIconUnlessItHasNone) {
  FlickrGroupController groups;
  groups.initData({PhotoGroup{"34@N01", "Patchwork Lovers", "1", "9", "1203"},
                   PhotoGroup{"51@N01", "Collage Corner", "0", "0", "87"}});
  const auto rows = groups.pickerRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].iconURL, "http://127.0.0.1:9/farm1/9/buddyicons/34%40N01.jpg");
  EXPECT_EQ(rows[0].count, "1203 photos");
  EXPECT_EQ(rows[1].iconURL, "");
  EXPECT_EQ(rows[1].iconName, "noimage.png");
  EXPECT_EQ(groups.getSelectedCellsText({1}), Names{"Collage Corner"});
  EXPECT_EQ(groups.getSelectedIds({0, 1}), (Names{"34@N01", "51@N01"}));
  EXPECT_EQ(groups.getSelectedIds({7, -1}), Names{});
}

TEST(FlickrTags, FilterKeepsChoicesAndAddingFollowsItsRules) {
  FlickrTagController tags;
  tags.initData({"garden", "Quilt", "patchwork", "quilting bee"});
  EXPECT_EQ(tags.getEditingMode(), 0);
  EXPECT_EQ(tags.pickerRows().size(), 4u);
  EXPECT_EQ(tags.getOriginalData()[2]._nIndex, 2);

  // The filter is case-sensitive; a choice made in it is a choice of the full list.
  tags.filter("quilt");
  EXPECT_EQ(tags.getEditingMode(), 1);
  ASSERT_EQ(tags.pickerRows().size(), 1u);
  EXPECT_EQ(tags.pickerRows()[0].text, "quilting bee");
  auto shown = tags.pickerRows();
  shown[0].checked = true;
  tags.takeChecks(shown);
  EXPECT_EQ(tags.getSelectedCellsText(), Names{"quilting bee"});

  // Adding: empty, present (exactly), or new; a new tag shows among the filtered rows.
  const struct {
    const char* text;
    int answer;
  } adds[] = {{"", quilt::kTagEmpty},
              {"garden", quilt::kTagExists},
              {"Garden", quilt::kTagAdded},
              {"Garden", quilt::kTagExists},
              {"sunny", quilt::kTagAdded}};
  for (const auto& add : adds) EXPECT_EQ(tags.addTag(add.text), add.answer) << add.text;
  EXPECT_EQ(tags.getOriginalData().size(), 6u);
  EXPECT_EQ(tags.getOriginalData()[5]._nIndex, 5);
  Names shownTexts;
  for (const auto& row : tags.pickerRows()) shownTexts.push_back(row.text);
  EXPECT_EQ(shownTexts, (Names{"quilting bee", "Garden", "sunny"}));

  // Back to the full list: the choice is still there, and shows checked.
  tags.filter("");
  EXPECT_EQ(tags.getEditingMode(), 0);
  ASSERT_EQ(tags.pickerRows().size(), 6u);
  EXPECT_TRUE(tags.pickerRows()[3].checked);
  EXPECT_EQ(tags.getSelectedCellsText(), Names{"quilting bee"});

  // A new list starts with nothing chosen.
  tags.initData({"a"});
  EXPECT_EQ(tags.getSelectedCellsText(), Names{});
}

TEST(FlickrPickedNames, JoinedForTheRow) {
  EXPECT_EQ(quilt::joinPickedNames({"Garden", "Travel"}), "Garden/Travel");
  EXPECT_EQ(quilt::joinPickedNames({}), "");
}

}  // namespace
