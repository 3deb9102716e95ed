// The information pages and the promotion screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/enum_names.h"
#include "foundation/localized_text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/navigation_controller.h"
#include "shell/info_page_controller.h"
#include "shell/logo_view.h"
#include "shell/promoted_apps.h"
#include "tests/graphics/pixel_compare.h"
#include "tests/shell/home_screen_fixture.h"

namespace {

using quilt::InfoPageController;
using quilt::LogoView;
using quilt::QuiltoramaController;
using shell_test::HomeScreenTest;

class InfoPagesTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    launch();
    settle();
    tapButton(QuiltoramaController::kInfoTag);
    settle();
    info = std::dynamic_pointer_cast<InfoPageController>(home->presentedViewController());
    ASSERT_TRUE(info);
  }
  void tapStage(int tag) {
    shell_test::tapView(host, info->stageBar()->viewWithTag(tag));
    host.advance(0.3);
  }
  std::shared_ptr<InfoPageController> info;
};

TEST_F(InfoPagesTest, OpensOnTheOverviewAtTheTopWithoutTheHomePageButton) {
  EXPECT_EQ(info->stage(), 0);
  EXPECT_TRUE(info->homePageButton()->isHidden());
  EXPECT_EQ(info->scrollView()->contentOffset(), (gfx::Point{0, 0}));
  EXPECT_EQ(info->stageBar()->stage(), -1);
  const auto picture = info->imageView()->image();
  ASSERT_TRUE(picture) << quilt::localizedText("INFO_HOME_IMAGE");
  // The picture is taller than the page: it scrolls.
  EXPECT_GT(picture->size().height, info->scrollView()->bounds().height());
  EXPECT_EQ(info->scrollView()->contentSize(), (gfx::Size{320, picture->size().height}));
}

TEST_F(InfoPagesTest, StagesShowTheirPagesFromTheTop) {
  const std::pair<int, int> stages[] = {
      {quilt::StageBar::kShakeTag, 1}, {quilt::StageBar::kEditTag, 2}, {quilt::StageBar::kShareTag, 3}};
  for (const auto& [tag, page] : stages) {
    info->scrollView()->setContentOffset({0, 200});
    tapStage(tag);
    EXPECT_EQ(info->stage(), page);
    EXPECT_EQ(info->stageBar()->stage(), page - 1);
    EXPECT_EQ(info->scrollView()->contentOffset(), (gfx::Point{0, 0})) << page;
    EXPECT_FALSE(info->homePageButton()->isHidden());
    ASSERT_TRUE(info->imageView()->image()) << page;
  }
  // The same stage again changes nothing: the page stays where it was scrolled.
  info->scrollView()->setContentOffset({0, 120});
  tapStage(quilt::StageBar::kShareTag);
  EXPECT_EQ(info->scrollView()->contentOffset(), (gfx::Point{0, 120}));
}

TEST_F(InfoPagesTest, SettingAndHomePageButtonsAndClosing) {
  tapStage(quilt::StageBar::kSettingTag);
  EXPECT_EQ(info->stage(), 4);
  EXPECT_EQ(info->stageBar()->stage(), -1);
  ASSERT_TRUE(info->imageView()->image());
  shell_test::tapView(host, info->homePageButton());
  host.advance(0.3);
  EXPECT_EQ(info->stage(), 0);
  EXPECT_TRUE(info->homePageButton()->isHidden());
  tapStage(quilt::StageBar::kHomeTag);
  settle();
  EXPECT_EQ(home->presentedViewController(), nullptr);
}

// The round home-page button stands over the top right corner of every page but the overview: no letter
// of a page's white title may lie under it or within a few points of it.
TEST_F(InfoPagesTest, TheHomePageButtonCoversNoLetterOfThePageTitle) {
  constexpr double kClearance = 4;
  for (int page = 1; page <= 4; ++page) {
    info->setStage(page);
    const auto picture = info->imageView()->image();
    ASSERT_TRUE(picture) << page;
    const auto& button = info->homePageButton();
    const gfx::Rect covered = button->convertRectToView(button->bounds(), info->imageView().get())
                                  .insetBy(-kClearance, -kClearance);
    cairo_surface_t* pixels = pixel_compare_detail::argbCopy(picture->surface());
    const double scale = picture->scale();
    const int width = cairo_image_surface_get_width(pixels), height = cairo_image_surface_get_height(pixels);
    int titleInk = 0;
    for (int y = std::max(0, static_cast<int>(covered.minY() * scale));
         y < std::min(height, static_cast<int>(covered.maxY() * scale)); ++y)
      for (int x = std::max(0, static_cast<int>(covered.minX() * scale));
           x < std::min(width, static_cast<int>(covered.maxX() * scale)); ++x) {
        // The title's letters are pure white; the card, its stitches and the paper around it are not.
        const uint32_t argb = pixel_compare_detail::pixelAt(pixels, x, y);
        if (((argb >> 16) & 0xFF) >= 250 && ((argb >> 8) & 0xFF) >= 250 && (argb & 0xFF) >= 250) ++titleInk;
      }
    cairo_surface_destroy(pixels);
    EXPECT_EQ(titleInk, 0) << "page " << page;
  }
}

// A strings table naming a picture the bundle lacks: that page is empty (height 0), the others work.
TEST_F(InfoPagesTest, APictureMissingFromTheBundleShowsAnEmptyPage) {
  const std::string folder = std::string(QUILT_BUNDLE_DIR) + "/zz-test.lproj";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Localizable.strings") << "\"INFO_EDIT_IMAGE\" = \"noSuchPicture.png\";\n";
  quilt::setLanguageOverride("zz-test");
  auto pages = std::make_shared<InfoPageController>();
  (void)pages->view();
  pages->setStage(2);
  EXPECT_FALSE(pages->imageView()->image());
  EXPECT_EQ(pages->scrollView()->contentSize().height, 0);
  pages->setStage(3);
  EXPECT_TRUE(pages->imageView()->image());
  quilt::setLanguageOverride(std::nullopt);
  std::filesystem::remove_all(folder);
}

// Every language has its own pictures with words: the information pages, the banner's pages and its store
// buttons show that language's pictures, none missing and none the English one.
TEST_F(InfoPagesTest, EveryLanguageShowsItsOwnPicturesWithWords) {
  const auto englishPictures = [] {
    std::vector<gfx::ImagePtr> pictures;
    auto pages = std::make_shared<InfoPageController>();
    (void)pages->view();
    for (int page = 0; page <= 4; ++page) {
      pages->setStage(page);
      pictures.push_back(pages->imageView()->image());
    }
    const auto banner = LogoView::create(gfx::Rect(0, 0, 320, 480));
    std::vector<std::shared_ptr<ui::ImageView>> pageViews;
    shell_test::collectViews(banner->scrollView(), pageViews);
    for (const auto& view : pageViews) pictures.push_back(view->image());
    std::vector<std::shared_ptr<ui::Button>> buttons;
    shell_test::collectViews(banner->scrollView(), buttons);
    for (const auto& button : buttons)
      pictures.push_back(button->backgroundImageForState(ui::ControlStateNormal));
    return pictures;
  };
  const std::vector<gfx::ImagePtr> english = englishPictures();
  ASSERT_EQ(english.size(), 5u + LogoView::kPageCount + quilt::kPromotedAppCount);
  for (const char* language : quilt::kLanguageCodes) {
    SCOPED_TRACE(language);
    quilt::setLanguageOverride(std::string(language));
    const std::vector<gfx::ImagePtr> shown = englishPictures();
    quilt::setLanguageOverride(std::nullopt);
    ASSERT_EQ(shown.size(), english.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      ASSERT_TRUE(shown[i]) << "picture " << i;
      if (std::string(language) == "English") {
        EXPECT_EQ(shown[i], english[i]) << "picture " << i;
      } else {
        EXPECT_NE(shown[i], english[i]) << "picture " << i << " is the English one";
      }
    }
  }
}

// ---- The promotion banner ----

class BannerTest : public HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    launch();
    settle();
    tapButton(QuiltoramaController::kLogoTag);
    banner = shell_test::findView<LogoView>(home->view());
    ASSERT_TRUE(banner);
  }
  std::shared_ptr<LogoView> banner;
};

TEST_F(BannerTest, ComesInWithABounceAndPagesWithItsDots) {
  EXPECT_LT(banner->presentationAlpha(), 0.5);
  host.advance(0.1);
  EXPECT_GT(banner->bannerView()->presentationTransform().a, 0.1);
  settle();
  EXPECT_DOUBLE_EQ(banner->presentationAlpha(), 1);
  EXPECT_TRUE(banner->bannerView()->transform().isIdentity());
  EXPECT_EQ(banner->pageControl()->numberOfPages(), 6);
  EXPECT_EQ(banner->pageControl()->currentPage(), 0);
  // Swiping to the last page makes the last dot current.
  for (int page = 1; page < LogoView::kPageCount; ++page) {
    const gfx::Rect area = banner->scrollView()->convertRectToView(banner->scrollView()->bounds(), nullptr);
    host.drag({area.maxX() - 20, area.midY()}, {area.minX() + 20, area.midY()}, 8, 0.2);
    settle();
  }
  EXPECT_EQ(banner->pageControl()->currentPage(), 5);
  EXPECT_DOUBLE_EQ(banner->scrollView()->contentOffset().x, 5 * LogoView::kPageWidth);
}

TEST_F(BannerTest, StoreButtonsOpenTheirApplicationsPagesAndKeepTheBanner) {
  settle();
  // The store buttons, one on each application's page (their tags 0 to 4 are the applications' indexes).
  std::vector<std::shared_ptr<ui::Button>> buttons;
  shell_test::collectViews(banner->scrollView(), buttons);
  ASSERT_EQ(buttons.size(), static_cast<size_t>(quilt::kPromotedAppCount));
  for (int app = 0; app < quilt::kPromotedAppCount; ++app) {
    banner->scrollView()->setContentOffset({(app + 1) * LogoView::kPageWidth, 0});
    host.advance(0.1);
    ASSERT_EQ(buttons[app]->tag(), app);
    shell_test::tapView(host, buttons[app]);
    host.advance(0.5);
    ASSERT_EQ(browser->opened.size(), static_cast<size_t>(app + 1));
    EXPECT_EQ(browser->opened.back(), quilt::storeAppPage(quilt::kPromotedApps[app].storeId));
  }
  EXPECT_TRUE(banner->superview());
}

TEST_F(BannerTest, ATapAroundTheBannerClosesIt) {
  settle();
  // A tap on the banner's own picture leaves it open.
  host.tap(banner->bannerView()->convertRectToView({2, 200, 4, 4}, nullptr).center());
  settle();
  EXPECT_TRUE(banner->superview());
  host.tap({160, 60});
  host.advance(0.15);
  EXPECT_TRUE(banner->superview()) << "it shrinks away first";
  settle();
  EXPECT_FALSE(banner->superview());
}

}  // namespace
