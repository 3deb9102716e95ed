// Dealing pages for the tray's photos: the catalogue order and its styling per photo type, random deals
// that never deal the same layout twice in a row, photos placed as permutations (each photo at most once),
// re-dealing the photos of a page, and what happens when the catalogue has no layout for the photos.
#include <gtest/gtest.h>

#include <set>

#include "foundation/app_values.h"
#include "foundation/localized_text.h"
#include "model/template/template_catalogue.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
namespace {

using quilt::Page;
using quilt::PaperType;
using quilt::PhotoType;

class PageDealingTest : public TrayScreen {
 protected:
  // A tray of `count` photos of the photo type on the paper.
  void fill(PhotoType type, PaperType paper, int count) {
    editor->photoType = type;
    contents().setPaperType(paper);
    loadSolidPhotos(count);
    if (auto alert = visibleAlert()) pressAlertButton(0);
  }
  int templates() const {
    return quilt::templateCountForPhotoType(editor->photoType, *tray->trayContents()->paperType(),
                                            tray->trayContents()->getPhotoCount());
  }
  // The photo indices the page's cells show, in cell order (-1: none).
  static std::vector<int> indices(const Page& page) {
    std::vector<int> result;
    for (const auto& section : page.sections()) result.push_back(section->imageIndex());
    return result;
  }
  // Every cell that shows photo i shows the tray's photo i, and no photo shows twice.
  void expectPhotosOnce(const Page& page) {
    const auto images = contents().getImages();
    std::set<int> seen;
    for (const auto& section : page.sections()) {
      const int index = section->imageIndex();
      if (index < 0) {
        EXPECT_FALSE(section->image());
        continue;
      }
      ASSERT_LT(index, static_cast<int>(images.size()));
      EXPECT_EQ(section->image(), images[static_cast<size_t>(index)]);
      EXPECT_TRUE(seen.insert(index).second) << "photo " << index << " dealt twice";
      EXPECT_TRUE(section->cellColor().has_value());
    }
  }
};

constexpr auto kNoPinking = quilt::FramePinking::None;
constexpr auto kNoCorner = quilt::FrameCorner::None;
constexpr auto kNoShadow = quilt::ShadowType::None;

TEST_F(PageDealingTest, CataloguePagesAreStyledByPhotoType) {
  struct Case {
    PhotoType type;
    PaperType paper;
    int photos;
    double outFrame, inFrame;
    quilt::FramePinking pinking;
    quilt::FrameCorner corner;
    quilt::ShadowType shadow;
    bool pattern;
  } const cases[] = {
      {PhotoType::Multi, PaperType::Square, 3, 4, 1, kNoPinking, kNoCorner, kNoShadow, false},
      {PhotoType::Grid, PaperType::Portrait, 5, 2, 0, kNoPinking, kNoCorner, kNoShadow, false},
      {PhotoType::Instant, PaperType::Square, 1, 15, 1, kNoPinking, kNoCorner, kNoShadow, true},
      {PhotoType::PIP, PaperType::Square, 2, 4, 1, kNoPinking, kNoCorner, quilt::ShadowType::Grow, false},
      {PhotoType::VozoraRadad, PaperType::Square, 1, 12, 0, kNoPinking, kNoCorner, kNoShadow, false},
      {PhotoType::VozoraRadad, PaperType::Square, 3, 4, 2, kNoPinking, kNoCorner, kNoShadow, false},
      {PhotoType::Wallpaper, PaperType::Portrait, 2, 4, 1, kNoPinking, kNoCorner, kNoShadow, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(quilt::enumName(c.type) + std::string(" with ") + std::to_string(c.photos));
    contents().setPhotos({});
    fill(c.type, c.paper, c.photos);
    const int count = templates();
    ASSERT_GT(count, 0);
    auto page = tray->requestPageBySequence(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->outFrameThickness(), c.outFrame);
    EXPECT_EQ(page->inFrameThickness(), c.inFrame);
    EXPECT_EQ(page->framePinking(), c.pinking);
    EXPECT_EQ(page->frameCorner(), c.corner);
    EXPECT_EQ(page->frameShadow(), c.shadow);
    EXPECT_EQ(page->patternImage() != nullptr, c.pattern);
    // The photos in catalogue order, the other cells a colour of their own.
    const auto images = contents().getImages();
    for (size_t i = 0; i < page->sections().size(); ++i) {
      const auto& section = page->sections()[i];
      if (i < images.size()) {
        EXPECT_EQ(section->imageIndex(), static_cast<int>(i));
        EXPECT_EQ(section->image(), images[i]);
      } else {
        EXPECT_EQ(section->imageIndex(), -1);
        EXPECT_TRUE(section->cellColor().has_value());
      }
    }
    if (c.type == PhotoType::Instant) {
      EXPECT_EQ(page->sections()[0]->cellColor(), gfx::Color::white());
      EXPECT_EQ(page->sections()[0]->overlayType(), quilt::CellOverlay::Vignette);
      EXPECT_EQ(page->sections()[0]->overlayColor(), gfx::Color::black());
    }
    EXPECT_FALSE(tray->requestPageBySequence(count)) << "past the catalogue: nothing";
    EXPECT_FALSE(tray->requestPageBySequence(-1));
  }
}

TEST_F(PageDealingTest, RandomDealsNeverRepeatTheLayoutAndDealEachPhotoOnce) {
  fill(PhotoType::Multi, PaperType::Square, 3);
  ASSERT_GE(templates(), 2);
  std::set<int> dealt;
  int last = -1;
  for (int i = 0; i < 60; ++i) {
    auto page = tray->requestPageByRandomRepeat(i > 0);
    ASSERT_TRUE(page);
    EXPECT_NE(tray->lastRandomIndex(), last);
    last = tray->lastRandomIndex();
    dealt.insert(last);
    expectPhotosOnce(*page);
    // With as many cells as photos, every photo shows.
    std::vector<int> shown = indices(*page);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
  }
  EXPECT_EQ(static_cast<int>(dealt.size()), templates()) << "every layout comes up";
}

TEST_F(PageDealingTest, WithMorePhotosThanCellsASubsetShowsAndWithFewerTheRestIsColour) {
  // The Instant page has one cell and one layout: every deal uses it and shows one photo of four.
  fill(PhotoType::Instant, PaperType::Square, 4);
  ASSERT_EQ(templates(), 1);
  std::set<int> shown;
  for (int i = 0; i < 40; ++i) {
    auto page = tray->requestPageByRandomRepeat(true);
    ASSERT_TRUE(page);
    EXPECT_EQ(tray->lastRandomIndex(), 0);
    expectPhotosOnce(*page);
    shown.insert(page->sections()[0]->imageIndex());
    EXPECT_EQ(page->sections()[0]->cellColor(), gfx::Color::white());
  }
  EXPECT_EQ(shown, (std::set<int>{0, 1, 2, 3})) << "a random subset, not always the first";

  // A grid has more cells than five photos: each photo once, anywhere, the rest only colour.
  contents().setPhotos({});
  fill(PhotoType::Grid, PaperType::Square, 5);
  std::set<std::vector<int>> arrangements;
  for (int i = 0; i < 20; ++i) {
    auto page = tray->requestPageByRandomRepeat(true);
    ASSERT_TRUE(page);
    expectPhotosOnce(*page);
    const auto cells = indices(*page);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), -1), static_cast<long>(cells.size()) - 5);
    arrangements.insert(cells);
    // A grid keeps a plain edge and a thin frame.
    EXPECT_EQ(page->outFrameThickness(), 2);
    EXPECT_TRUE(page->inFrameThickness() == 0 || page->inFrameThickness() == 0.5);
    EXPECT_EQ(page->framePinking(), kNoPinking);
  }
  EXPECT_GT(arrangements.size(), 10u);
}

TEST_F(PageDealingTest, PinkingOnlyWithTheOptionAndEachTypeItsOwnLook) {
  fill(PhotoType::PIP, PaperType::Square, 2);
  std::set<quilt::FramePinking> pinkings;
  for (int i = 0; i < 40; ++i) {
    auto first = tray->requestPageByRandomRepeat(false);
    EXPECT_EQ(first->framePinking(), kNoPinking);
    EXPECT_EQ(first->frameShadow(), quilt::ShadowType::Grow);
    auto again = tray->requestPageByRandomRepeat(true);
    EXPECT_TRUE(quilt::isEnumValue(again->framePinking()));
    pinkings.insert(again->framePinking());
  }
  EXPECT_GT(pinkings.size(), 5u);
}

TEST_F(PageDealingTest, VozoraRadadAlwaysGetsANewPatternAndInstantOneWhenAsked) {
  fill(PhotoType::VozoraRadad, PaperType::Square, 1);
  gfx::ImagePtr previous;
  for (int i = 0; i < 60; ++i) {
    auto page = tray->requestPageByRandomRepeat(i % 2 == 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->patternImage()) << "never the empty entry";
    EXPECT_NE(page->patternImage(), previous);
    previous = page->patternImage();
    EXPECT_EQ(page->outFrameThickness(), 12);
  }
  for (int i = 0; i < 200; ++i) {
    const auto name = quilt::BrowseViewController::randomExtreamPatternName(true);
    ASSERT_TRUE(name.has_value());
    EXPECT_NE(name, quilt::extremePatternName(0));
  }
  EXPECT_EQ(quilt::BrowseViewController::randomInstantPatternName(false), quilt::instantPatternName(0));
  std::optional<std::string> last;
  for (int i = 0; i < 100; ++i) {
    const auto name = quilt::BrowseViewController::randomInstantPatternName(true);
    ASSERT_TRUE(name.has_value());
    EXPECT_NE(name, last);
    last = name;
  }
}

TEST_F(PageDealingTest, ReDealingMovesThePhotosAndATwoCellPageOnlySwaps) {
  fill(PhotoType::PIP, PaperType::Square, 2);
  auto page = tray->requestPageBySequence(0);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->tmpl()->numPhoto(), 2);
  const auto before = indices(*page);
  tray->requestShufflePhoto(*page);
  EXPECT_EQ(indices(*page), (std::vector<int>{before[1], before[0]}));

  contents().setPhotos({});
  fill(PhotoType::Grid, PaperType::Square, 5);
  auto grid = tray->requestPageBySequence(0);
  std::set<std::vector<int>> arrangements;
  for (int i = 0; i < 10; ++i) {
    tray->requestShufflePhoto(*grid);
    expectPhotosOnce(*grid);
    const auto cells = indices(*grid);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), -1), static_cast<long>(cells.size()) - 5);
    arrangements.insert(cells);
  }
  EXPECT_GT(arrangements.size(), 5u);
}

TEST_F(PageDealingTest, WithoutALayoutNothingIsDealtAndTheUserIsTold) {
  // A grid on a paper the grid has no layout for; and a tray whose paper was never chosen.
  fill(PhotoType::Grid, PaperType::Horizontal, 3);
  ASSERT_EQ(templates(), 0);
  EXPECT_FALSE(tray->requestPageByRandomRepeat(true));
  EXPECT_FALSE(tray->requestPageBySequence(0));
  sounds.clear();
  tray->doShake();
  host->advance(0.5);
  EXPECT_FALSE(tray->shakingView());
  EXPECT_TRUE(sounds.empty()) << "no shake sound for a shake that deals nothing";
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("NO_LAYOUT"));
  pressAlertButton(0);

  tray->doLayout(true);
  host->advance(0.5);
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("NO_LAYOUT"));
  pressAlertButton(0);
  EXPECT_FALSE(editor->sharePage);

  contents().setPaperType(std::nullopt);
  EXPECT_FALSE(tray->requestPageByRandomRepeat(false));
}

}  // namespace
}  // namespace tray_test
