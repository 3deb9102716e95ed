#include "model/balloon/balloon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "foundation/enum_names.h"
#include "foundation/tail_paths.h"
#include "model/balloon/item_types.h"
#include "model/balloon/item_view.h"
#include "platform/core/user_defaults.h"

namespace quilt {
namespace {

// Records what an item tells its view.
struct RecordingView : ItemView {
  std::vector<std::string> calls;
  gfx::Rect lastRect;
  gfx::Point lastTail;
  double lastAngle = 0;
  void moveWithTail(const gfx::Rect& rect, gfx::Point tail) override {
    calls.push_back("move");
    lastRect = rect;
    lastTail = tail;
  }
  void rotate(double angle) override {
    calls.push_back("rotate");
    lastAngle = angle;
  }
  void redraw() override { calls.push_back("redraw"); }
  void select() override { calls.push_back("select"); }
  void unselect() override { calls.push_back("unselect"); }
  void defocus() override { calls.push_back("defocus"); }
  void setNeedsDisplay() override { calls.push_back("display"); }
  void removeFromSuperview() override { calls.push_back("remove"); }
};

struct RecordingCanvas : ItemCanvas {
  std::vector<std::shared_ptr<RecordingView>> views;
  bool lastCanRotate = false, lastHasTail = false;
  std::weak_ptr<Balloon> lastItem;
  std::shared_ptr<ItemView> addItemView(const gfx::Rect&, bool canRotate, bool hasTail, const gfx::Rect&,
                                        std::weak_ptr<Balloon> item) override {
    lastCanRotate = canRotate;
    lastHasTail = hasTail;
    lastItem = item;
    views.push_back(std::make_shared<RecordingView>());
    return views.back();
  }
};

TEST(Balloon, NewItemsTakeTheirTypesDefaults) {
  core::UserDefaults::standard().set("LastUsedFontName", core::Value(std::string("Noteworthy-Bold")));
  auto thought = Balloon::create(3, false);
  EXPECT_EQ(thought->tailType(), kTailCircle);
  EXPECT_EQ(thought->tailOffset(), (gfx::Point{-40, 60}));
  EXPECT_EQ(thought->edgeType(), kEdgeLine);
  EXPECT_EQ(thought->shadowType(), kShadowGrow);
  EXPECT_EQ(thought->textShadowType(), kTextShadowNone);
  EXPECT_FALSE(thought->edgeVisible());
  EXPECT_EQ(thought->fontName(), "Noteworthy-Bold");
  EXPECT_EQ(thought->fontSize(), 12);
  EXPECT_EQ(thought->align(), 1);
  EXPECT_EQ(thought->textSizeRatio(), 1.0);
  EXPECT_EQ(thought->alpha(), 0);
  EXPECT_FALSE(thought->bodyColor());
  EXPECT_TRUE(thought->transform().isIdentity());
  core::UserDefaults::standard().remove("LastUsedFontName");

  EXPECT_EQ(Balloon::create(8, false)->tailOffset(), (gfx::Point{-40, 90})) << "Cartoon is taller than wide";
  auto whisper = Balloon::create(4, false);
  EXPECT_EQ(whisper->edgeType(), kEdgeDash);
  EXPECT_TRUE(whisper->edgeVisible());
  EXPECT_EQ(Balloon::create(50, false)->tailType(), kTailNone);
}

TEST(Balloon, OnlyStickersCanBeOutlined) {
  auto sticker = Balloon::create(45, true);
  EXPECT_TRUE(sticker->outlined());
  EXPECT_EQ(sticker->shadowType(), kShadowCopy);
  auto balloon = Balloon::create(1, true);
  EXPECT_FALSE(balloon->outlined());
  EXPECT_EQ(balloon->shadowType(), kShadowGrow);
}

TEST(Balloon, Kinds) {
  struct Case {
    int type;
    bool sticker, rotates;
  };
  for (const auto& c : {Case{0, false, true}, Case{1, false, false}, Case{13, false, false},
                        Case{14, true, true}, Case{105, true, true}}) {
    auto item = Balloon::create(c.type, false);
    EXPECT_EQ(item->isSticker(), c.sticker) << c.type;
    EXPECT_EQ(item->isBalloon(), !c.sticker) << c.type;
    EXPECT_EQ(item->canRotate(), c.rotates) << c.type;
    EXPECT_EQ(item->canWritable(), !c.sticker) << c.type;
    EXPECT_EQ(item->needEmptyDisplay(), !c.sticker) << c.type;
  }
  EXPECT_EQ(Balloon::create(0, false)->area(), 22500);
  EXPECT_THROW(Balloon::create(106, false), std::out_of_range);
  EXPECT_THROW(Balloon::create(-1, false), std::out_of_range);
}

TEST(Balloon, HeightForWidthIsTruncated) {
  EXPECT_EQ(Balloon::getHeightForWidth(120, 0), 89);
  EXPECT_EQ(Balloon::getHeightForWidth(120, 8), 152);  // 120 * 140 / 110 = 152.7
  EXPECT_EQ(Balloon::getHeightForWidth(120, 20), 120);
  auto cartoon = Balloon::create(8, false);
  EXPECT_DOUBLE_EQ(cartoon->sizeRatioForWidth(), 110.0 / 140);
  EXPECT_DOUBLE_EQ(cartoon->sizeRatioForHeight(), 140.0 / 110);
}

TEST(Balloon, BodyOutlineFillsTheUnitSquare) {
  for (int type : {1, 8, 10, 56, 60, 105}) {
    auto item = Balloon::create(type, false);
    const gfx::Rect box = item->pathRef().boundingBox();
    EXPECT_GT(box.size.width, 0.5) << type;
    EXPECT_TRUE(gfx::Rect(-0.01, -0.01, 1.02, 1.02).contains(box)) << type;
  }
  EXPECT_TRUE(Balloon::create(0, false)->pathRef().isEmpty()) << "the text box has no shape";
}

TEST(Balloon, ChangeTypeKeepsTheOriginAndTakesTheNewProportions) {
  auto item = Balloon::create(1, false);
  item->setBodyRect({10, 20, 120, 90});
  ASSERT_TRUE(item->changeTypeOutlined(20, true));
  EXPECT_EQ(item->bodyRect(), gfx::Rect(10, 20, 120, 120));
  EXPECT_EQ(item->bodyType(), 20);
  EXPECT_TRUE(item->outlined());
  EXPECT_EQ(item->tailType(), kTailNone);
  EXPECT_TRUE(item->tailRef().isEmpty());
  EXPECT_EQ(item->shadowType(), kShadowGrow) << "the shadow is not changed";

  ASSERT_TRUE(item->changeTypeOutlined(8, true));
  EXPECT_NEAR(item->bodyRect().size.height, 120, 1e-9);
  EXPECT_NEAR(item->bodyRect().size.width, 120 * 110.0 / 140, 1e-9);
  EXPECT_FALSE(item->outlined()) << "balloons are never outlined";
  EXPECT_EQ(item->tailType(), kTailCurved);
  EXPECT_FALSE(item->tailRef().isEmpty());

  const gfx::Rect before = item->bodyRect();
  EXPECT_FALSE(item->changeTypeOutlined(106, false));
  EXPECT_FALSE(item->changeTypeOutlined(-1, false));
  EXPECT_EQ(item->bodyType(), 8);
  EXPECT_EQ(item->bodyRect(), before);
}

TEST(Balloon, TailsFollowTheTailType) {
  const gfx::Point centre{0, 0}, end{-40, 60};
  const std::pair<int, gfx::Path> cases[] = {
      {kTailStraight, createTriangleTailPath(nullptr, centre, end, 20)},
      {kTailSmoothStraight, createCurvedTailPath(nullptr, centre, end, 25)},
      {kTailCurved, createBentTailPath(nullptr, centre, end, 20)},
      {kTailCircle, createBubbleTrailPath(nullptr, centre, end, 25)},
  };
  auto item = Balloon::create(1, false);
  for (const auto& [tail, expected] : cases) {
    item->setTailType(tail);
    item->setTailOffset(end);
    EXPECT_FALSE(item->tailRef().isEmpty()) << tail;
    EXPECT_EQ(item->tailRef(), expected) << tail;
  }
  item->setTailType(kTailNone);
  item->updateTail();
  EXPECT_TRUE(item->tailRef().isEmpty());
  item->setTailType(-1);
  item->updateTail();
  EXPECT_TRUE(item->tailRef().isEmpty()) << "an unknown tail has no shape";
}

TEST(Balloon, ViewFollowsTheItem) {
  auto item = Balloon::create(14, false);
  item->setBodyRect({1, 2, 30, 30});
  item->rotate(0.5);
  RecordingCanvas canvas;
  item->makeItemViewInCanvas(canvas, {0, 0, 300, 300});
  ASSERT_EQ(canvas.views.size(), 1u);
  auto& view = *canvas.views[0];
  EXPECT_TRUE(canvas.lastCanRotate);
  EXPECT_FALSE(canvas.lastHasTail);
  EXPECT_EQ(canvas.lastItem.lock(), item);
  EXPECT_EQ(view.delegate(), item) << "the item draws into its view";
  EXPECT_EQ(view.calls, (std::vector<std::string>{"move", "rotate"}));
  EXPECT_EQ(view.lastAngle, 0.5);

  view.calls.clear();
  item->move({5, 5, 30, 30});
  item->setBodyRect({6, 6, 30, 30});
  item->setTailOffset({3, 4});
  item->rotate(1);
  item->select();
  item->unselect();
  item->defocus();
  item->setNeedsDisplay();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"move", "move", "redraw", "move", "redraw", "rotate",
                                                  "select", "unselect", "defocus", "display"}));
  EXPECT_EQ(view.lastTail, (gfx::Point{3, 4}));

  item->makeItemViewInCanvas(canvas, {0, 0, 300, 300});
  EXPECT_EQ(view.calls.back(), "remove") << "the old view leaves the canvas";
  ASSERT_EQ(canvas.views.size(), 2u);
  auto second = canvas.views[1];
  item.reset();
  EXPECT_EQ(second->calls.back(), "remove") << "a dying item takes its view off the canvas";
}

TEST(Balloon, CopyIsIndependentAndHasNoView) {
  auto item = Balloon::create(2, false);
  item->setText("hello");
  item->setBodyColor(gfx::Color::white());
  RecordingCanvas canvas;
  item->makeItemViewInCanvas(canvas, {});
  auto copy = item->copyWithoutView();
  EXPECT_FALSE(copy->itemView());
  EXPECT_EQ(copy->text(), "hello");
  EXPECT_EQ(copy->tailRef(), item->tailRef());
  copy->setText("changed");
  copy->setTailOffset({10, 10});
  EXPECT_EQ(item->text(), "hello");
  EXPECT_EQ(item->tailOffset(), (gfx::Point{-40, 60}));
}

}  // namespace
}  // namespace quilt
