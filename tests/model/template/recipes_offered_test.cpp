// Every layout the catalogue offers, on every paper it is offered on, checked with the template validator:
// one cell per photo, sound cells, the page tiled where the family tiles it, and every handle draggable.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/enum_names.h"
#include "model/template/template_catalogue.h"
#include "model/template/template_factory.h"
#include "template_validator.h"

namespace quilt {
namespace {

// The VozoraRadad shapes designed to cover the whole square.
const std::set<int> kTilingVozoraRadad = {16, 19, 25, 26, 27, 29, 33, 35, 39, 40, 44, 47, 48, 53, 54, 56};

template_checks::TemplateChecks checksFor(int number) {
  template_checks::TemplateChecks checks;
  checks.tiles = (number >= 61 && number <= 195 && number != 62 && number != 71 && number != 72) ||
                 kTilingVozoraRadad.count(number) > 0;
  if (number == 147) checks.areaTolerance = 2e-3;  // the pinwheel placed in one pass
  return checks;
}

class OfferedLayouts : public ::testing::Test {
 protected:
  void SetUp() override { buildTemplateCatalogue(); }
  void TearDown() override { releaseTemplateCatalogue(); }
};

TEST_F(OfferedLayouts, EveryOfferedLayoutIsWellFormedOnEveryPaper) {
  struct Offer {
    PhotoType photoType;
    std::vector<PaperType> papers;
    int largestCount;
  };
  using P = PaperType;
  const Offer offers[] = {
      {PhotoType::Multi, {P::Square, P::Portrait, P::Landscape, P::Portrait23, P::Landscape32}, 8},
      {PhotoType::Wide, {P::Horizontal, P::Vertical, P::HorizontalS, P::VerticalS}, 6},
      {PhotoType::VozoraRadad, {P::Square, P::Portrait, P::Landscape}, 6},
  };
  // The factory ignores the paper below the inset family, so each number's drag checks run once.
  std::map<int, std::string> checked;
  for (const Offer& offer : offers) {
    for (PaperType paper : offer.papers) {
      for (int count = 1; count <= offer.largestCount; ++count) {
        const int layouts = templateCountForPhotoType(offer.photoType, paper, count);
        for (int index = 0; index < layouts; ++index) {
          auto number = templateNumberForPhotoType(offer.photoType, paper, count, index);
          ASSERT_TRUE(number.has_value());
          auto tmpl = makeTemplateForPhotoType(offer.photoType, paper, WallpaperSubType::IPad, count, index);
          ASSERT_TRUE(tmpl.has_value()) << "template " << *number << " on paper " << enumName(paper);
          EXPECT_EQ(static_cast<int>((*tmpl)->sections().size()), count)
              << "template " << *number << " offered for " << count << " photos";
          if (checked.count(*number)) continue;
          checked[*number] =
              template_checks::describeProblems(template_checks::checkTemplate(**tmpl, checksFor(*number)));
          EXPECT_EQ(checked[*number], "") << "template " << *number;
        }
      }
    }
  }
  EXPECT_EQ(checked.size(), 179u);  // every number the Multi, Wide and VozoraRadad lists name
}

// The layouts no list offers still have to be sound.
TEST(UnofferedLayouts, AreWellFormed) {
  const std::pair<int, int> unoffered[] = {{4, 1}, {25, 2}, {46, 4}, {71, 2}, {72, 2}, {168, 6}, {170, 6}};
  for (auto [number, cells] : unoffered) {
    auto tmpl = makeTemplateWithNumber(number, PaperType::Square);
    ASSERT_TRUE(tmpl.has_value()) << number;
    EXPECT_EQ(static_cast<int>((*tmpl)->sections().size()), cells) << number;
    EXPECT_EQ(template_checks::describeProblems(template_checks::checkTemplate(**tmpl, checksFor(number))),
              "")
        << "template " << number;
  }
}

}  // namespace
}  // namespace quilt
