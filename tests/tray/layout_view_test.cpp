// The layout picker: every layout for the photos, one page each, paged with the dots and the next-layout
// button (which wraps), the "page" sound on every change, and exits that hand on the layout shown.
#include "tray/layout_view.h"

#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "model/template/template_catalogue.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
namespace {

using quilt::LayoutView;
using quilt::PhotoType;

class LayoutPickerTest : public TrayScreen {
 protected:
  // Leaves the stage for Edit and answers the question with YES: the picker opens and makes its pages.
  std::shared_ptr<LayoutView> openPicker(bool share = false) {
    tray->doLayout(share);
    host->advance(0.5);
    auto alert = visibleAlert();
    EXPECT_TRUE(alert);
    if (!alert) return nullptr;
    EXPECT_EQ(alert->message(), quilt::localizedText("GOTO_EDIT"));
    pressAlertButton(1);
    auto picker = tray->layoutView();
    host->advance(2.5);
    return picker;
  }
  int layouts() const {
    return quilt::templateCountForPhotoType(editor->photoType, *tray->trayContents()->paperType(),
                                            tray->trayContents()->getPhotoCount());
  }
};

TEST_F(LayoutPickerTest, EveryLayoutIsAPageAndTheNextButtonWalksThemAndWraps) {
  loadSolidPhotos(3);
  auto picker = openPicker();
  ASSERT_TRUE(picker);
  const int count = layouts();
  ASSERT_GE(count, 3);
  EXPECT_EQ(picker->pageCount(), count);
  EXPECT_EQ(picker->pageControl()->numberOfPages(), count);
  EXPECT_EQ(picker->currentPage(), 0);
  EXPECT_EQ(picker->scrollView()->contentSize(), (gfx::Size{10 + 300.0 * count, 340}));
  EXPECT_EQ(picker->scrollView()->frame(), picker->rectView());
  EXPECT_EQ(picker->rectView(), (gfx::Rect{10, 50, 300, 340}));
  EXPECT_EQ(picker->pageControl()->frame().minY(), 375) << "below the pages on a 3.5-inch screen";

  sounds.clear();
  for (int step = 1; step <= count; ++step) {
    tap(*picker->actButton());
    host->advance(1);
    EXPECT_EQ(picker->currentPage(), step % count);
    EXPECT_DOUBLE_EQ(picker->scrollView()->contentOffset().x, 300.0 * (step % count));
  }
  EXPECT_EQ(sounds, std::vector<quilt::SoundEffect>(static_cast<size_t>(count), quilt::SoundEffect::Page));

  // Share hands on the layout shown, once.
  tap(*picker->actButton());
  host->advance(1);
  const int shown = picker->currentPage();
  tap(*picker->exitButtons()[2]);
  tap(*picker->exitButtons()[2]);
  host->advance(1);
  ASSERT_TRUE(editor->sharePage);
  auto expected = tray->requestPageBySequence(shown);
  EXPECT_EQ(editor->sharePage->tmpl()->numPhoto(), expected->tmpl()->numPhoto());
  EXPECT_EQ(editor->sharePage->tmpl()->sections().size(), expected->tmpl()->sections().size());
  EXPECT_FALSE(tray->layoutView());
  EXPECT_FALSE(picker->superview());
}

TEST_F(LayoutPickerTest, DraggingTurnsThePageWithTheSoundAndThenBouncesTheButtons) {
  loadSolidPhotos(3);
  auto picker = openPicker();
  ASSERT_TRUE(picker);
  sounds.clear();
  const gfx::Point middle = picker->convertRectToView(picker->rectView(), nullptr).center();
  host->drag(middle, middle - gfx::Point{200, 0}, 10, 0.2);
  double hop = 1000;
  for (int i = 0; i < 100; ++i) {
    host->advance(0.02);
    hop = std::min(hop, picker->exitButtons()[0]->presentationFrame().minY());
  }
  EXPECT_EQ(picker->currentPage(), 1);
  EXPECT_EQ(sounds, std::vector<quilt::SoundEffect>{quilt::SoundEffect::Page});
  EXPECT_LT(hop, 480 - 77) << "the exits hop when the page has settled";
  EXPECT_EQ(picker->exitButtons()[0]->frame().minY(), 480 - 77);
  // The dots move a page back after a programmed scroll too.
  tap(*picker->actButton());
  host->advance(1);
  host->drag(middle, middle + gfx::Point{200, 0}, 10, 0.2);
  host->advance(2);
  EXPECT_EQ(picker->currentPage(), 1);
}

// A delegate with a fixed number of pages.
struct FixedPages : quilt::LayoutViewDelegate {
  explicit FixedPages(std::vector<std::shared_ptr<quilt::Page>> pages) : pages(std::move(pages)) {}
  std::vector<std::shared_ptr<quilt::Page>> pages;
  int ends = 0;
  std::shared_ptr<quilt::Page> reported;
  std::shared_ptr<quilt::Page> requestPageBySequence(int sequence) override {
    return sequence < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(sequence)] : nullptr;
  }
  void layoutViewEndWithSelectionPage(LayoutView&, int, std::shared_ptr<quilt::Page> page) override {
    ++ends;
    reported = page;
  }
};

TEST_F(LayoutPickerTest, OneLayoutShowsOneDotAndTheNextButtonStays) {
  loadSolidPhotos(2);
  auto delegate = std::make_shared<FixedPages>(std::vector{tray->requestPageBySequence(0)});
  auto picker = LayoutView::initWithFrame(parent->view()->bounds());
  picker->setDelegate(delegate);
  parent->view()->addSubview(picker);
  picker->showWithAnimation();
  host->advance(2.5);
  EXPECT_EQ(picker->pageCount(), 1);
  EXPECT_EQ(picker->pageControl()->numberOfPages(), 1);
  EXPECT_FALSE(picker->pageControl()->isHidden()) << "a single dot still shows";
  tap(*picker->actButton());
  host->advance(1);
  EXPECT_EQ(picker->currentPage(), 0);
  EXPECT_EQ(picker->scrollView()->contentOffset().x, 0);
  tap(*picker->exitButtons()[1]);
  host->advance(1);
  EXPECT_EQ(delegate->ends, 1);
  EXPECT_EQ(delegate->reported, delegate->pages[0]);
}

TEST_F(LayoutPickerTest, APickerWithoutPagesGoesNowhere) {
  auto picker = LayoutView::initWithFrame({0, 0, 320, 480});
  struct NoPages : quilt::LayoutViewDelegate {
    int ends = 0;
    bool reportedNoPage = false;
    std::shared_ptr<quilt::Page> requestPageBySequence(int) override { return nullptr; }
    void layoutViewEndWithSelectionPage(LayoutView&, int, std::shared_ptr<quilt::Page> shown) override {
      ++ends;
      reportedNoPage = shown == nullptr;
    }
  };
  auto delegate = std::make_shared<NoPages>();
  picker->setDelegate(delegate);
  parent->view()->addSubview(picker);
  picker->showWithAnimation();
  host->advance(2);
  EXPECT_EQ(picker->pageCount(), 0);
  EXPECT_EQ(picker->scrollView()->contentSize().width, 0);
  picker->actionClicked();  // nothing to turn to
  EXPECT_EQ(picker->currentPage(), 0);
  picker->buttonClicked(quilt::kSelectionEdit);
  host->advance(1);
  EXPECT_EQ(delegate->ends, 1);
  EXPECT_TRUE(delegate->reportedNoPage);
}

TEST_F(LayoutPickerTest, LeavingWithOnePhotoOrASingleTypeGoesStraightToTheFirstLayout) {
  struct Case {
    PhotoType type;
    int photos;
    bool share;
  } const cases[] = {{PhotoType::Multi, 1, true}, {PhotoType::Single, 3, false}, {PhotoType::Grid, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(quilt::enumName(c.type));
    contents().setPhotos({});
    editor->photoType = c.type;
    editor->editPage.reset();
    editor->sharePage.reset();
    loadSolidPhotos(c.photos);
    tray->doLayout(c.share);
    host->advance(0.5);
    EXPECT_FALSE(visibleAlert());
    EXPECT_FALSE(tray->layoutView());
    const auto& page = c.share ? editor->sharePage : editor->editPage;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->sections()[0]->imageIndex(), 0);
  }
  // Picture in picture needs two photos; NO to the question stays on the stage.
  contents().setPhotos({});
  editor->photoType = PhotoType::PIP;
  loadSolidPhotos(1);
  tray->doLayout(false);
  host->advance(0.5);
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("NEED_MORE_PIP"));
  pressAlertButton(0);
  loadSolidPhotos(1);
  tray->doLayout(false);
  host->advance(0.5);
  ASSERT_TRUE(visibleAlert());
  pressAlertButton(0);
  EXPECT_FALSE(tray->layoutView());
}

class TallLayoutPickerTest : public LayoutPickerTest {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(TallLayoutPickerTest, TheDotsSitLowerOnATallScreen) {
  loadSolidPhotos(2);
  auto picker = openPicker();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->pageControl()->frame().minY(), 420);
  EXPECT_EQ(picker->rectView(), (gfx::Rect{10, 94, 300, 340}));
  EXPECT_EQ(picker->exitButtons()[0]->frame().minY(), 568 - 77);
}

}  // namespace
}  // namespace tray_test
