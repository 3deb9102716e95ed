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
#include "tests/foundation/enum_test_support.h"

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
  auto thought = Balloon::create(BalloonBodyType::Thought, false);
  EXPECT_EQ(thought->tailType(), BalloonTailType::Circle);
  EXPECT_EQ(thought->tailOffset(), (gfx::Point{-40, 60}));
  EXPECT_EQ(thought->edgeType(), BalloonEdgeType::Line);
  EXPECT_EQ(thought->shadowType(), ShadowType::Grow);
  EXPECT_EQ(thought->textShadowType(), TextShadowType::None);
  EXPECT_FALSE(thought->edgeVisible());
  EXPECT_EQ(thought->fontName(), "Noteworthy-Bold");
  EXPECT_EQ(thought->fontSize(), 12);
  EXPECT_EQ(thought->align(), 1);
  EXPECT_EQ(thought->textSizeRatio(), 1.0);
  EXPECT_EQ(thought->alpha(), 0);
  EXPECT_FALSE(thought->bodyColor());
  EXPECT_TRUE(thought->transform().isIdentity());
  core::UserDefaults::standard().remove("LastUsedFontName");

  EXPECT_EQ(Balloon::create(BalloonBodyType::Cartoon, false)->tailOffset(), (gfx::Point{-40, 90}))
      << "Cartoon is taller than wide";
  auto whisper = Balloon::create(BalloonBodyType::Whisper, false);
  EXPECT_EQ(whisper->edgeType(), BalloonEdgeType::Dash);
  EXPECT_TRUE(whisper->edgeVisible());
  EXPECT_EQ(Balloon::create(BalloonBodyType{50}, false)->tailType(), BalloonTailType::None);
}

TEST(Balloon, OnlyStickersCanBeOutlined) {
  auto sticker = Balloon::create(BalloonBodyType{45}, true);
  EXPECT_TRUE(sticker->outlined());
  EXPECT_EQ(sticker->shadowType(), ShadowType::Copy);
  auto balloon = Balloon::create(BalloonBodyType::Speech, true);
  EXPECT_FALSE(balloon->outlined());
  EXPECT_EQ(balloon->shadowType(), ShadowType::Grow);
}

TEST(Balloon, Kinds) {
  struct Case {
    BalloonBodyType type;
    bool sticker, rotates;
  };
  for (const auto& c :
       {Case{BalloonBodyType::Text, false, true}, Case{BalloonBodyType::Speech, false, false},
        Case{BalloonBodyType::Notice, false, false}, Case{BalloonBodyType::Question, true, true},
        Case{BalloonBodyType{105}, true, true}}) {
    auto item = Balloon::create(c.type, false);
    EXPECT_EQ(item->isSticker(), c.sticker) << c.type;
    EXPECT_EQ(item->isBalloon(), !c.sticker) << c.type;
    EXPECT_EQ(item->canRotate(), c.rotates) << c.type;
    EXPECT_EQ(item->canWritable(), !c.sticker) << c.type;
    EXPECT_EQ(item->needEmptyDisplay(), !c.sticker) << c.type;
  }
  EXPECT_EQ(Balloon::create(BalloonBodyType::Text, false)->area(), 22500);
  EXPECT_THROW(Balloon::create(static_cast<BalloonBodyType>(106), false), std::out_of_range);
  EXPECT_THROW(Balloon::create(static_cast<BalloonBodyType>(-1), false), std::out_of_range);
}

TEST(Balloon, HeightForWidthIsTruncated) {
  EXPECT_EQ(Balloon::getHeightForWidth(120, BalloonBodyType::Text), 89);
  EXPECT_EQ(Balloon::getHeightForWidth(120, BalloonBodyType::Cartoon), 152);  // 120 * 140 / 110 = 152.7
  EXPECT_EQ(Balloon::getHeightForWidth(120, BalloonBodyType{20}), 120);
  auto cartoon = Balloon::create(BalloonBodyType::Cartoon, false);
  EXPECT_DOUBLE_EQ(cartoon->sizeRatioForWidth(), 110.0 / 140);
  EXPECT_DOUBLE_EQ(cartoon->sizeRatioForHeight(), 140.0 / 110);
}

TEST(Balloon, BodyOutlineFillsTheUnitSquare) {
  for (int number : {1, 8, 10, 56, 60, 105}) {
    const BalloonBodyType type{number};
    auto item = Balloon::create(type, false);
    const gfx::Rect box = item->pathRef().boundingBox();
    EXPECT_GT(box.size.width, 0.5) << type;
    EXPECT_TRUE(gfx::Rect(-0.01, -0.01, 1.02, 1.02).contains(box)) << type;
  }
  EXPECT_TRUE(Balloon::create(BalloonBodyType::Text, false)->pathRef().isEmpty())
      << "the text box has no shape";
}

TEST(Balloon, ChangeTypeKeepsTheOriginAndTakesTheNewProportions) {
  auto item = Balloon::create(BalloonBodyType::Speech, false);
  item->setBodyRect({10, 20, 120, 90});
  ASSERT_TRUE(item->changeTypeOutlined(BalloonBodyType{20}, true));
  EXPECT_EQ(item->bodyRect(), gfx::Rect(10, 20, 120, 120));
  EXPECT_EQ(item->bodyType(), BalloonBodyType{20});
  EXPECT_TRUE(item->outlined());
  EXPECT_EQ(item->tailType(), BalloonTailType::None);
  EXPECT_TRUE(item->tailRef().isEmpty());
  EXPECT_EQ(item->shadowType(), ShadowType::Grow) << "the shadow is not changed";

  ASSERT_TRUE(item->changeTypeOutlined(BalloonBodyType::Cartoon, true));
  EXPECT_NEAR(item->bodyRect().size.height, 120, 1e-9);
  EXPECT_NEAR(item->bodyRect().size.width, 120 * 110.0 / 140, 1e-9);
  EXPECT_FALSE(item->outlined()) << "balloons are never outlined";
  EXPECT_EQ(item->tailType(), BalloonTailType::Curved);
  EXPECT_FALSE(item->tailRef().isEmpty());

  const gfx::Rect before = item->bodyRect();
  EXPECT_FALSE(item->changeTypeOutlined(static_cast<BalloonBodyType>(106), false));
  EXPECT_FALSE(item->changeTypeOutlined(static_cast<BalloonBodyType>(-1), false));
  EXPECT_EQ(item->bodyType(), BalloonBodyType::Cartoon);
  EXPECT_EQ(item->bodyRect(), before);
}

TEST(Balloon, TailsFollowTheTailType) {
  const gfx::Point centre{0, 0}, end{-40, 60};
  const std::pair<BalloonTailType, gfx::Path> cases[] = {
      {BalloonTailType::Straight, createTriangleTailPath(nullptr, centre, end, 20)},
      {BalloonTailType::SmoothStraight, createCurvedTailPath(nullptr, centre, end, 25)},
      {BalloonTailType::Curved, createBentTailPath(nullptr, centre, end, 20)},
      {BalloonTailType::Circle, createBubbleTrailPath(nullptr, centre, end, 25)},
  };
  auto item = Balloon::create(BalloonBodyType::Speech, false);
  for (const auto& [tail, expected] : cases) {
    item->setTailType(tail);
    item->setTailOffset(end);
    EXPECT_FALSE(item->tailRef().isEmpty()) << tail;
    EXPECT_EQ(item->tailRef(), expected) << tail;
  }
  item->setTailType(BalloonTailType::None);
  item->updateTail();
  EXPECT_TRUE(item->tailRef().isEmpty());
  item->setTailType(static_cast<BalloonTailType>(-1));
  item->updateTail();
  EXPECT_TRUE(item->tailRef().isEmpty()) << "an unknown tail has no shape";
}

TEST(Balloon, ViewFollowsTheItem) {
  auto item = Balloon::create(BalloonBodyType::Question, false);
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
  auto item = Balloon::create(BalloonBodyType::Shout, false);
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
