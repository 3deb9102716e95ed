// Point, size and rect objects through keyed archives, and the controller lookup of a view.
#include "foundation/ui/geometry_values.h"

#include <gtest/gtest.h>

#include "foundation/ui/override_view.h"
#include "foundation/ui/view_controller_lookup.h"
#include "platform/graphics/archive_values.h"
#include "platform/graphics/context.h"
#include "tests/foundation/ui/ui_kit_test_support.h"

namespace {

using gfx::Rect;

// Registers the geometry value classes before every test in this fixture, so each test starts with
// them registered.
struct GeometryValues : ::testing::Test {
  void SetUp() override { quilt::registerGeometryValueClasses(); }
};

// An archive holding under "root" an object of the class with one value under `key`, or none.
class RawObject : public core::Archivable {
 public:
  // fill_ writes whatever keys a case needs, so an archive can hold a class name with missing,
  // extra or wrongly typed values.
  RawObject(std::string className, std::function<void(core::KeyedArchiver&)> fill)
      : className_(std::move(className)), fill_(std::move(fill)) {}
  std::string archiveClassName() const override { return className_; }
  void encode(core::KeyedArchiver& archiver) const override { fill_(archiver); }

 private:
  std::string className_;
  std::function<void(core::KeyedArchiver&)> fill_;
};

// If archiving fails, this records a failure and returns empty data, which lets the test carry on
// to the decode step.
core::Data archiveOf(const core::Archivable& object) {
  auto data = core::KeyedArchiver::archiveRootObject(object);
  EXPECT_TRUE(data.has_value());
  return data.value_or(core::Data{});
}

// A point, a size and a rect each go through an archive and come back with their values, including
// a negative y and a fractional width. The rect's origin and size must also agree with its four
// numbers.
TEST_F(GeometryValues, EachKeepsItsValueThroughAnArchive) {
  auto point = core::KeyedUnarchiver::unarchiveRootObject<quilt::UTPoint>(
      archiveOf(*quilt::UTPoint::pointWithPoint({1.5, -2})));
  ASSERT_TRUE(point) << point.error();
  EXPECT_EQ((*point)->x(), 1.5);
  EXPECT_EQ((*point)->y(), -2);

  auto size = core::KeyedUnarchiver::unarchiveRootObject<quilt::UTSize>(
      archiveOf(*quilt::UTSize::sizeWithSize({320, 480})));
  ASSERT_TRUE(size) << size.error();
  EXPECT_EQ((*size)->size(), (gfx::Size{320, 480}));

  auto rect = core::KeyedUnarchiver::unarchiveRootObject<quilt::UTRect>(
      archiveOf(*quilt::UTRect::rectWithRect(Rect(1, 2, 3.25, 4))));
  ASSERT_TRUE(rect) << rect.error();
  EXPECT_EQ((*rect)->x(), 1);
  EXPECT_EQ((*rect)->y(), 2);
  EXPECT_EQ((*rect)->width(), 3.25);
  EXPECT_EQ((*rect)->height(), 4);
  EXPECT_EQ((*rect)->origin(), (gfx::Point{1, 2}));
  EXPECT_EQ((*rect)->size(), (gfx::Size{3.25, 4}));
}

// A rect archived with only an unrelated key, and a point with no keys at all, both decode
// successfully as all zeros rather than failing.
TEST_F(GeometryValues, AMissingKeyReadsAsZeros) {
  auto rect = core::KeyedUnarchiver::unarchiveRootObject<quilt::UTRect>(
      archiveOf(RawObject("UTRect", [](core::KeyedArchiver& a) { a.encodeInt("other", 7); })));
  ASSERT_TRUE(rect) << rect.error();
  EXPECT_EQ((*rect)->rect(), Rect());
  auto point = core::KeyedUnarchiver::unarchiveRootObject<quilt::UTPoint>(
      archiveOf(RawObject("UTPoint", [](core::KeyedArchiver&) {})));
  ASSERT_TRUE(point) << point.error();
  EXPECT_EQ((*point)->point(), gfx::Point());
}

// Each case stores a value of the wrong shape under the class's key: a string, a rect of three
// numbers, a size holding NaN, or a point stored as an int.
TEST_F(GeometryValues, DamagedValuesAreRefused) {
  const std::pair<const char*, std::function<void(core::KeyedArchiver&)>> cases[] = {
      {"UTRect", [](core::KeyedArchiver& a) { a.encodeString("rect", "{{0,0},{1,1}}"); }},
      {"UTRect",
       [](core::KeyedArchiver& a) {
         a.encodeDoubleArray("rect", {1, 2, 3});
       }},
      {"UTSize",
       [](core::KeyedArchiver& a) {
         a.encodeDoubleArray("size", {1, NAN});
       }},
      {"UTPoint", [](core::KeyedArchiver& a) { a.encodeInt("point", 3); }},
  };
  for (const auto& [className, fill] : cases) {
    SCOPED_TRACE(className);
    const core::Data data = archiveOf(RawObject(className, fill));
    auto archive = core::KeyedUnarchiver::open(data);
    // Opening the archive must still succeed, so the refusal checked next comes from decoding the
    // object itself.
    ASSERT_TRUE(archive);
    EXPECT_FALSE(archive->decodeObject<core::Archivable>("root").has_value());
  }
}

struct ControllerLookup : quilt_test::HeadlessScreen {};

// The lookup returns the controller of the nearest view above the given one that belongs to a
// controller. That view is two levels up for leaf and one level up for middle.
TEST_F(ControllerLookup, FindsTheNearestControllerUpTheChain) {
  auto controller = std::make_shared<ui::ViewController>();
  window->setRootViewController(controller);
  auto middle = std::make_shared<ui::View>(Rect(0, 0, 100, 100));
  auto leaf = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
  controller->view()->addSubview(middle);
  middle->addSubview(leaf);
  EXPECT_EQ(quilt::viewController(*leaf), controller);
  EXPECT_EQ(quilt::viewController(*middle), controller);
  // The controller's own view belongs to it too.
  EXPECT_EQ(quilt::viewController(*controller->view()), controller);
}

// A view added straight to the window, the window itself and a view with no superview all answer
// null.
TEST_F(ControllerLookup, AnswersNullWhenTheChainReachesTheWindowWithoutOne) {
  auto leaf = std::make_shared<ui::View>(Rect(0, 0, 10, 10));
  window->addSubview(leaf);
  EXPECT_EQ(quilt::viewController(*leaf), nullptr);
  EXPECT_EQ(quilt::viewController(*window), nullptr);
  ui::View loose;
  EXPECT_EQ(quilt::viewController(loose), nullptr);
}

// Records each rect it is asked to draw and fills that rect black.
class RecordingDrawer : public quilt::UTOverideViewDelegate {
 public:
  void drawRectForOverideView(quilt::UTOverideView&, gfx::Context& context, const Rect& rect) override {
    rects.push_back(rect);
    context.setFillColor(gfx::Color::black());
    context.fillRect(rect);
  }
  std::vector<Rect> rects;
};

// The view hands its whole drawing rect to the delegate. The view holds the delegate without
// owning it, so releasing the test's only pointer empties the view's delegate, and a later draw
// does nothing.
TEST(OverideView, DrawingIsLeftToTheDelegateWhileItLives) {
  auto view = std::make_shared<quilt::UTOverideView>(Rect(0, 0, 20, 10));
  auto drawer = std::make_shared<RecordingDrawer>();
  view->setDelegate(drawer);
  gfx::ImageContext bitmap({20, 10}, 1);
  view->draw(bitmap.context(), Rect(0, 0, 20, 10));
  EXPECT_EQ(drawer->rects, std::vector<Rect>{Rect(0, 0, 20, 10)});
  drawer.reset();
  EXPECT_EQ(view->delegate(), nullptr);
  view->draw(bitmap.context(), Rect(0, 0, 20, 10));  // no delegate: nothing happens
}

}  // namespace
