// The work chooser: its grid of thumbnails, the "Tutorials" heading and the index a tap answers.
#include <gtest/gtest.h>

#include "shell/album_picking_controller.h"
#include "tests/shell/gallery_fixture.h"

namespace {

using quilt::AlbumList;
using quilt::AlbumPickingController;
using shell_test::GalleryTest;

// Records what the chooser tells its delegate: how many times it closed and the last index chosen;
// `chosen` starts at -1 so a tap that never reaches the delegate shows as a mismatch.
struct RecordingChooserDelegate : quilt::AlbumPickingControllerDelegate {
  void albumPickingControllerDidClose(AlbumPickingController&) override { ++closed; }
  void albumPickingControllerDidDoneWithIndex(AlbumPickingController&, int index) override { chosen = index; }
  int closed = 0;
  int chosen = -1;
};

// A list of `works` saved works (made on disk) and `samples` sample works (saved works standing in).
AlbumList listOf(int works, int samples) {
  AlbumList list;
  // Every folder, samples included, is made by makeWork with indices 0 up to works + samples - 1,
  // so the last `samples` folders are the ones counted as tutorials and sit after the saved works
  // in the list.
  for (int n = 0; n < works + samples; ++n) list.folders.push_back(shell_test::makeWork(n));
  list.tutorialCount = samples;
  return list;
}

class ChooserTest : public GalleryTest {
 protected:
  // Shows the chooser as the root of a fresh window instead of presenting it over the gallery,
  // then advances half a second so its grid is laid out before frames are read.
  std::shared_ptr<AlbumPickingController> show(AlbumList list) {
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    auto chooser = std::make_shared<AlbumPickingController>(std::move(list));
    chooser->setDelegate(chooserDelegate);
    window->setRootViewController(chooser);
    window->makeKeyAndVisible();
    host.advance(0.5);
    return chooser;
  }
  std::shared_ptr<RecordingChooserDelegate> chooserDelegate = std::make_shared<RecordingChooserDelegate>();
};

TEST_F(ChooserTest, LaysOutFourToARowWithTheHeadingBeforeTheSamples) {
  struct Layout {
    int works, samples;
    double headingY;
    double height;
  };
  // Each case is works, samples, expected heading top (-1 for no heading) and content height. With
  // 5 works and 3 samples the works fill two rows of 79 points after a top margin of 4, so the
  // heading sits at 4 + 2 * 79 + 2; the samples add one row, giving (2 + 1) * 79 + 38. With 4
  // works and no samples there is one row and no heading.
  for (const Layout& layout : {Layout{5, 3, 4 + 2 * 79 + 2, (1 + 2) * 79 + 38}, Layout{0, 3, 6, 1 * 79 + 38},
                               Layout{4, 0, -1, 1 * 79 + 38}}) {
    SCOPED_TRACE(layout.works);
    // listOf reuses indices from 0, so the previous case's folders are cleared first.
    shell_test::resetApplicationData();
    auto chooser = show(listOf(layout.works, layout.samples));
    if (layout.headingY < 0) {
      EXPECT_FALSE(chooser->tutorialHeading());
    } else {
      ASSERT_TRUE(chooser->tutorialHeading());
      EXPECT_EQ(chooser->tutorialHeading()->frame(), (gfx::Rect{4, layout.headingY, 312, 26}));
      EXPECT_EQ(chooser->tutorialHeading()->currentTitle(), "Tutorials");
      // The first sample starts a row under the heading.
      const auto first = chooser->thumbnailButton(layout.works);
      EXPECT_EQ(first->frame().minX(), 4);
      // The heading is 26 points tall, so the first sample sits at least 32 points below its top.
      EXPECT_GE(first->frame().minY(), layout.headingY + 32);
    }
    EXPECT_EQ(chooser->scrollView()->contentSize().height, layout.height);
    // Saved work 5 (index 4) opens the second row.
    if (layout.works == 5) {
      // Its thumbnail (75 x 58) centred in its cell, rounded up.
      EXPECT_EQ(chooser->thumbnailButton(4)->frame().minY(), 4 + 79 + 9);
    }
  }
}

TEST_F(ChooserTest, ATapAnswersTheWorksIndexFromItsTag) {
  auto chooser = show(listOf(5, 3));
  // With 5 saved works, button 5 is the first sample, so the answered index counts the samples on
  // from the works.
  shell_test::tapView(host, chooser->thumbnailButton(5));
  EXPECT_EQ(chooserDelegate->chosen, 5) << "the first sample work is index w, not w + 1";
  shell_test::tapView(host, chooser->thumbnailButton(2));
  EXPECT_EQ(chooserDelegate->chosen, 2);
  // Reordering the grid's views changes nothing: the tag carries the index.
  auto button = chooser->thumbnailButton(7);
  button->removeFromSuperview();
  // Moving the button to the front of the subviews changes its position among them, so an index
  // taken from that position would no longer be 7.
  chooser->scrollView()->insertSubview(button, 0);
  shell_test::tapView(host, button);
  EXPECT_EQ(chooserDelegate->chosen, 7);
}

// Runs the whole path: 20 works, the chooser opened from the counter, a tap on work 17. The focus
// moves and page 17 has its image at once, without waiting for the loader; the counter reads 20 -
// 17 = 3; after a second the chooser has been dismissed.
TEST_F(GalleryTest, ChoosingAWorkJumpsTheStripThereAndShowsItsImageAtOnce) {
  shell_test::makeWorks(20);
  openGallery();
  waitForLoader();
  shell_test::tapView(host, album->counter());
  host.advance(1);
  auto chooser = std::dynamic_pointer_cast<AlbumPickingController>(album->presentedViewController());
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->list().folders, album->list().folders);
  shell_test::tapView(host, chooser->thumbnailButton(17));
  EXPECT_EQ(album->focus(), 17);
  EXPECT_TRUE(album->pages()[17]->currentImage());
  EXPECT_EQ(album->labelCount()->text(), std::to_string(20 - 17));
  host.advance(1);
  EXPECT_FALSE(album->presentedViewController());
}

}  // namespace
