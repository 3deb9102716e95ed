// The thumbnail views against a loopback fake: the placeholder, the picture once it has arrived (fitted
// to the view), replies that are not pictures or too long for a thumbnail, a second load overtaking the
// first, the fades on the virtual clock, picking and cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/image_codecs.h"
#include "share/kit/load_limiter.h"
#include "share/kit/thumbnail_loader.h"
#include "share/photohosts/async_image_view.h"
#include "share/photohosts/async_photo_view.h"
#include "tests/net/net_test_support.h"
#include "tests/share/photo_grid_driver.h"
#include "tests/share/share_view_test_support.h"
#include "tests/ui/ui_test_support.h"

namespace {

using quilt::AsyncImageView;
using quilt::AsyncPhotoView;

std::string pngOf(int width, int height) {
  const auto bytes = gfx::encodePNG(*share_test::solidPhoto(width, height));
  return std::string(bytes->begin(), bytes->end());
}

class FadeCounter : public quilt::AsyncPhotoDelegate {
 public:
  void fadeInEnd() override { ++fadeIns; }
  void animationEnd() override { ++fadeOuts; }
  int fadeIns = 0, fadeOuts = 0;
};

struct ThumbnailViews : share_test::HeadlessShareScreen {
  net_test::FakeService fake;
  void SetUp() override {
    fake.route("/thumb.png", 200, pngOf(60, 40), "image/png");
    fake.route("/big.png", 200, pngOf(150, 100), "image/png");
    fake.route("/page.html", 200, "<html>not a picture</html>", "text/html");
    fake.route("/gone.png", 404, pngOf(60, 40), "image/png");
  }
  // A server that keeps every request's responder for the test to answer when it likes.
  static std::unique_ptr<net::LoopbackHttpServer> holdingServer(
      std::vector<net::LoopbackHttpServer::Responder>& held) {
    auto server = net::LoopbackHttpServer::start(
        [&held](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
          held.push_back(respond);
        });
    EXPECT_TRUE(server);
    return server;
  }
  template <typename View>
  void waitForLoad(const View& view) {
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !view.isLoading(); }, 10));
    host.runPending();
  }
  // A photo cell on screen whose thumbnail has arrived and is 0.3 s into its 1 s fade-in.
  std::shared_ptr<AsyncPhotoView> cellFadingIn(const std::shared_ptr<quilt::AsyncPhotoDelegate>& delegate) {
    auto cell = AsyncPhotoView::create(gfx::Rect(0, 0, 75, 75));
    cell->setDelegate(delegate);
    window->addSubview(cell);
    cell->loadImageFromURL(fake.url("/thumb.png"));
    waitForLoad(*cell);
    host.advance(0.3);
    return cell;
  }
};

TEST_F(ThumbnailViews, IconShowsThePictureOnceItHasArrived) {
  auto icon = AsyncImageView::create(gfx::Rect(0, 0, 72, 72));
  window->addSubview(icon);
  ASSERT_EQ(icon->subviews().size(), 1u);  // the placeholder
  EXPECT_FALSE(icon->bComplete());
  icon->loadImageFromURL(fake.url("/thumb.png"));
  waitForLoad(*icon);
  ASSERT_EQ(icon->subviews().size(), 2u);
  const auto picture = std::dynamic_pointer_cast<ui::ImageView>(icon->subviews()[1]);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->frame(), gfx::Rect(2, 2, 68, 68));
  EXPECT_EQ(picture->contentMode(), ui::ContentMode::ScaleAspectFit);
  ASSERT_TRUE(icon->image());
  EXPECT_EQ(icon->image()->size(), (gfx::Size{60, 40}));
  EXPECT_EQ(picture->image(), icon->image());
  EXPECT_TRUE(icon->bComplete());

  // Loading again replaces the picture rather than piling up; a larger picture is fitted to the icon.
  icon->loadImageFromURL(fake.url("/big.png"));
  waitForLoad(*icon);
  EXPECT_EQ(icon->subviews().size(), 2u);
  EXPECT_EQ(icon->image()->size(), (gfx::Size{68, 45}));
}

TEST_F(ThumbnailViews, IconKeepsThePlaceholderForWhatIsNotAPicture) {
  for (const std::string& url :
       {fake.url("/page.html"), fake.url("/missing.png"), fake.url("/gone.png"),
        "http://127.0.0.1:" + std::to_string(net_test::unusedLoopbackPort()) + "/x.png"}) {
    auto icon = AsyncImageView::create(gfx::Rect(0, 0, 72, 72));
    icon->loadImageFromURL(url);
    waitForLoad(*icon);
    EXPECT_EQ(icon->subviews().size(), 1u) << url;
    EXPECT_FALSE(icon->bComplete()) << url;
    EXPECT_FALSE(icon->image()) << url;
  }
}

// A thumbnail shows in points at the size it has on a scale-1 screen (its own size within the box, else
// reduced into it), with as many of its pixels as the screen shows there.
TEST(ThumbnailDecoding, ShowsThePictureAtItsScaleOneSizeWithTheScreensPixels) {
  const struct {
    int width, height;
    quilt::ThumbnailBox box;
    int pixelWidth, pixelHeight;
    double scale;
    gfx::Size shown;  // in points
  } cases[] = {
      {60, 40, {75, 75, 1}, 60, 40, 1, {60, 40}},            // smaller than the cell: its own size
      {75, 75, {75, 75, 1}, 75, 75, 1, {75, 75}},            // exactly the cell
      {100, 100, {75, 75, 1}, 75, 75, 1, {75, 75}},          // larger: reduced to the cell
      {600, 400, {75, 75, 1}, 75, 50, 1, {75, 50}},          // much larger, aspect kept
      {60, 40, {75, 75, 2}, 60, 40, 1, {60, 40}},            // scale 2, smaller than the cell's points
      {75, 75, {75, 75, 2}, 75, 75, 1, {75, 75}},            // as many pixels as the cell has points
      {100, 100, {75, 75, 2}, 100, 100, 4.0 / 3, {75, 75}},  // between its points and its pixels
      {120, 60, {75, 75, 2}, 120, 60, 1.6, {75, 37.5}},      // the same, wide
      {150, 150, {75, 75, 2}, 150, 150, 2, {75, 75}},        // exactly the cell's pixels
      {600, 400, {75, 75, 2}, 150, 100, 2, {75, 50}},        // larger: reduced to the cell's pixels
      {400, 600, {68, 68, 2}, 91, 136, 2, {45.5, 68}},       // upright
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                 std::to_string(c.box.scale));
    const auto bytes = gfx::encodePNG(*share_test::solidPhoto(c.width, c.height));
    ASSERT_TRUE(bytes);
    const auto picture = quilt::decodeThumbnail(bytes->data(), bytes->size(), c.box);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ((*picture)->pixelWidth(), c.pixelWidth);
    EXPECT_EQ((*picture)->pixelHeight(), c.pixelHeight);
    EXPECT_DOUBLE_EQ((*picture)->scale(), c.scale);
    EXPECT_NEAR((*picture)->size().width, c.shown.width, 1e-9);
    EXPECT_NEAR((*picture)->size().height, c.shown.height, 1e-9);
  }
  const std::string page = "<html>no picture</html>";
  EXPECT_FALSE(
      quilt::decodeThumbnail(reinterpret_cast<const uint8_t*>(page.data()), page.size(), {75, 75, 1}));
}

// A grid cell's thumbnail on the window as a person sees it: across the cell it takes the same points at
// scale 2 as at scale 1, its own size when it fits the cell and the whole cell when it is larger.
class ThumbnailOnScreen : public testing::TestWithParam<double> {
 protected:
  host::HeadlessHost host{GetParam(), 480};
  std::shared_ptr<ui::Window> window = share_test::HeadlessShareScreen::makeWindow();
  net_test::FakeService fake;

  // How many points across the middle of the cell show the thumbnail's colour.
  double shownWidth(const AsyncPhotoView& cell) {
    const gfx::ImagePtr screen = host.captureScreen();
    const gfx::Rect place = cell.convertRectToView(cell.bounds(), nullptr);
    const double scale = screen->scale();
    const int y = static_cast<int>(place.midY() * scale);
    int pixels = 0;
    for (int x = static_cast<int>(place.minX() * scale); x < static_cast<int>(place.maxX() * scale); ++x) {
      const uint32_t argb = ui_test::pixel(screen, x, y);
      // The solid photo's colour, (204, 77, 51).
      pixels += std::abs(static_cast<int>((argb >> 16) & 0xFF) - 204) <= 6 &&
                std::abs(static_cast<int>((argb >> 8) & 0xFF) - 77) <= 6 &&
                std::abs(static_cast<int>(argb & 0xFF) - 51) <= 6;
    }
    return pixels / scale;
  }
};

TEST_P(ThumbnailOnScreen, TakesTheSamePointsInTheCellAtEveryScale) {
  const struct {
    int pixels;
    double points;  // shown across the 75-point cell
  } cases[] = {{60, 60}, {75, 75}, {100, 75}, {150, 75}, {300, 75}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pixels) + " pixels at scale " + std::to_string(GetParam()));
    const std::string path = "/t" + std::to_string(c.pixels) + ".png";
    fake.route(path, 200, pngOf(c.pixels, c.pixels), "image/png");
    auto cell = AsyncPhotoView::create(gfx::Rect(4, 3, 75, 75));
    window->addSubview(cell);
    cell->loadImageFromURL(fake.url(path));
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !cell->isLoading(); }, 10));
    host.advance(AsyncPhotoView::kFadeSeconds + 0.1);
    ASSERT_TRUE(cell->_imgView()->image());
    EXPECT_NEAR(cell->_imgView()->image()->size().width, c.points, 1e-9);
    EXPECT_NEAR(shownWidth(*cell), c.points, 1);
    cell->removeFromSuperview();
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ThumbnailOnScreen, testing::Values(1.0, 2.0));

// A reply as long as a thumbnail may be is shown; one byte more is not kept.
TEST_F(ThumbnailViews, AReplyLongerThanAThumbnailIsNotKept) {
  const std::string jpeg = share_test::jpegOf(60, 40, 200);
  const std::string atCap = jpeg + std::string(quilt::ThumbnailLoader::kMaxBytes - jpeg.size(), '\0');
  fake.route("/at-cap.jpg", 200, atCap, "image/jpeg");
  fake.route("/over-cap.jpg", 200, atCap + '\0', "image/jpeg");
  for (const auto& [path, shown] : {std::pair{"/at-cap.jpg", true}, std::pair{"/over-cap.jpg", false}}) {
    SCOPED_TRACE(path);
    auto counter = std::make_shared<FadeCounter>();
    auto cell = AsyncPhotoView::create(gfx::Rect(0, 0, 75, 75));
    cell->setDelegate(counter);
    window->addSubview(cell);
    cell->loadImageFromURL(fake.url(path));
    waitForLoad(*cell);
    host.advance(AsyncPhotoView::kFadeSeconds + 0.1);
    EXPECT_EQ(cell->_imgView()->image() != nullptr, shown);
    EXPECT_EQ(cell->getEnableState(), shown);
    EXPECT_EQ(counter->fadeIns, shown ? 1 : 0);

    auto icon = AsyncImageView::create(gfx::Rect(0, 0, 72, 72));
    icon->loadImageFromURL(fake.url(path));
    waitForLoad(*icon);
    EXPECT_EQ(icon->bComplete(), shown);
  }
}

TEST_F(ThumbnailViews, ASecondLoadOvertakesTheFirst) {
  std::vector<net::LoopbackHttpServer::Responder> held;
  auto slow = holdingServer(held);
  auto icon = AsyncImageView::create(gfx::Rect(0, 0, 72, 72));
  icon->loadImageFromURL(slow->baseURL() + "/first.png");
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return held.size() == 1; }, 10));
  icon->loadImageFromURL(fake.url("/thumb.png"));
  waitForLoad(*icon);
  // The first answer comes late and is not shown.
  auto late = net::HttpServerResponse::text(200, "image/png", pngOf(150, 100));
  held[0](late);
  core::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(icon->subviews().size(), 2u);
  EXPECT_EQ(icon->image()->size(), (gfx::Size{60, 40}));
}

TEST_F(ThumbnailViews, GridCellFadesInThenCanBePickedAndFadesOut) {
  auto cell = AsyncPhotoView::create(gfx::Rect(4, 3, 75, 75));
  auto counter = std::make_shared<FadeCounter>();
  cell->setDelegate(counter);
  window->addSubview(cell);
  ASSERT_EQ(cell->subviews().size(), 2u);
  EXPECT_EQ(cell->subviews()[1], cell->_imgView());

  cell->setDefault();
  cell->loadImageFromURL(fake.url("/thumb.png"));
  cell->set_url(std::string("https://photos.example.com/full.jpg"));
  waitForLoad(*cell);
  EXPECT_EQ(cell->subviews().back(), cell->_imgView());
  EXPECT_EQ(cell->_imgView()->contentMode(), ui::ContentMode::Center);
  EXPECT_EQ(cell->_imgView()->image()->size(), (gfx::Size{60, 40}));
  EXPECT_FALSE(cell->getEnableState());  // not before the fade has ended
  host.advance(0.5);
  EXPECT_NEAR(cell->_imgView()->presentationAlpha(), 0.5, 0.3);
  EXPECT_EQ(counter->fadeIns, 0);
  host.advance(0.6);
  EXPECT_EQ(counter->fadeIns, 1);
  EXPECT_TRUE(cell->getEnableState());

  // Picked: the overlay comes on top; the border look dims the thumbnail.
  cell->updateState();
  EXPECT_TRUE(cell->_bSelected());
  EXPECT_EQ(cell->subviews().back(), cell->overlayView());
  cell->drawBorderLine();
  EXPECT_EQ(cell->_imgView()->alpha(), 0.6);
  cell->updateState();
  EXPECT_FALSE(cell->overlayView()->superview());

  // The next page: the owner's shade goes with the picture once faded out.
  cell->_imgView()->addSubview(std::make_shared<ui::View>(cell->_imgView()->bounds()));
  cell->setDefault();
  EXPECT_FALSE(cell->getEnableState());
  EXPECT_FALSE(cell->_url());
  cell->fadeInOutAnimation();
  host.advance(1.1);
  EXPECT_EQ(counter->fadeOuts, 1);
  EXPECT_FALSE(cell->_imgView()->image());
  EXPECT_TRUE(cell->_imgView()->subviews().empty());
}

TEST_F(ThumbnailViews, CancellingStopsTheLoadAndStillReportsTheFade) {
  auto counter = std::make_shared<FadeCounter>();
  auto cell = cellFadingIn(counter);
  cell->didCancelConnection();
  host.runPending();
  EXPECT_TRUE(cell->isCanceled());
  EXPECT_EQ(counter->fadeIns, 1);  // the stopped fade reports too

  std::vector<net::LoopbackHttpServer::Responder> held;
  auto slow = holdingServer(held);
  cell->loadImageFromURL(slow->baseURL() + "/next.png");
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return held.size() == 1; }, 10));
  cell->didCancelConnection();
  EXPECT_FALSE(cell->isLoading());
  held[0](net::HttpServerResponse::text(200, "image/png", pngOf(10, 10)));
  core::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(cell->_imgView()->image()->size(), (gfx::Size{60, 40}));  // still the first thumbnail
}

TEST_F(ThumbnailViews, CancellingTheLoadLeavesTheFadeAndTheCellAlone) {
  auto counter = std::make_shared<FadeCounter>();
  auto cell = cellFadingIn(counter);
  cell->cancelLoading();
  EXPECT_FALSE(cell->isCanceled());
  EXPECT_EQ(counter->fadeIns, 0);  // the fade runs on to its end
  host.advance(0.8);
  EXPECT_EQ(counter->fadeIns, 1);
  EXPECT_TRUE(cell->getEnableState());

  // A load in flight is dropped: its late answer is not shown, and its place goes to the next load.
  std::vector<net::LoopbackHttpServer::Responder> held;
  auto slow = holdingServer(held);
  auto limiter = quilt::LoadLimiter::create(1);
  cell->setLoadLimiter(limiter);
  cell->loadImageFromURL(slow->baseURL() + "/next.png");
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return held.size() == 1; }, 10));
  EXPECT_EQ(limiter->running(), 1u);
  cell->cancelLoading();
  EXPECT_FALSE(cell->isLoading());
  EXPECT_EQ(limiter->running(), 0u);
  held[0](net::HttpServerResponse::text(200, "image/png", pngOf(10, 10)));
  core::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_EQ(cell->_imgView()->image()->size(), (gfx::Size{60, 40}));

  auto icon = AsyncImageView::create(gfx::Rect(0, 0, 72, 72));
  icon->setLoadLimiter(limiter);
  icon->loadImageFromURL(slow->baseURL() + "/icon.png");
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return held.size() == 2; }, 10));
  icon->cancelLoading();
  EXPECT_FALSE(icon->isLoading());
  held[1](net::HttpServerResponse::text(200, "image/png", pngOf(10, 10)));
  core::RunLoop::main().runUntil([] { return false; }, 0.3);
  EXPECT_FALSE(icon->bComplete());
}

TEST_F(ThumbnailViews, AGridOfTwentyLoadsAFewAtOnce) {
  // The server holds every request until the test answers it, so the requests it holds are those
  // running at once.
  std::vector<net::LoopbackHttpServer::Responder> held;
  size_t answered = 0, mostAtOnce = 0;
  auto server = net::LoopbackHttpServer::start(
      [&](const net::HttpServerRequest&, net::LoopbackHttpServer::Responder respond) {
        held.push_back(respond);
        mostAtOnce = std::max(mostAtOnce, held.size() - answered);
      });
  ASSERT_TRUE(server);
  std::vector<std::shared_ptr<AsyncPhotoView>> cells;
  for (int i = 0; i < 20; ++i) {
    cells.push_back(AsyncPhotoView::create(gfx::Rect(4 + 79 * (i % 4), 3 + 78 * (i / 4), 75, 75)));
    window->addSubview(cells.back());
    cells.back()->loadImageFromURL(server->baseURL() + "/t" + std::to_string(i) + ".png");
  }
  const auto limit = quilt::LoadLimiter::kDefaultLoadsAtOnce;
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return held.size() == limit; }, 10));
  core::RunLoop::main().runUntil([] { return false; }, 0.3);  // no more come while these wait
  EXPECT_EQ(held.size(), limit);
  EXPECT_EQ(quilt::LoadLimiter::shared()->waiting(), 20 - limit);

  // Each answer lets the next cell's load start; all twenty arrive, never more than the limit at once.
  while (answered < 20) {
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return held.size() > answered; }, 10)) << answered;
    const auto respond = held[answered];
    ++answered;
    respond(net::HttpServerResponse::text(200, "image/png", pngOf(8, 8)));
  }
  for (const auto& cell : cells) waitForLoad(*cell);
  EXPECT_EQ(mostAtOnce, limit);
  EXPECT_EQ(server->requestCount(), 20);
  for (const auto& cell : cells) EXPECT_TRUE(cell->_imgView()->image());
  EXPECT_EQ(quilt::LoadLimiter::shared()->running(), 0u);
}

}  // namespace
