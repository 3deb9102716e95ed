#include <gtest/gtest.h>

#include <limits>

#include "../page/page_test_support.h"
#include "foundation/enum_names.h"
#include "model/balloon/balloon.h"
#include "platform/graphics/archive_values.h"
#include "tests/foundation/enum_test_support.h"

namespace quilt {
namespace {

using testing::readRaw;
using testing::roundTrip;

std::shared_ptr<Balloon> sampleItem(BalloonBodyType type) {
  auto item = Balloon::create(type, false);
  item->setBodyRect({12.5, 30, 120, 89});
  item->setBodyColor(gfx::Color::white());
  item->setEdgeColor(gfx::Color{0.1, 0.2, 0.3, 1});
  item->setTextColor(gfx::Color::black());
  item->setAlpha(0.75);
  item->setText("Hello, world");
  item->setFontName("Helvetica");
  item->setFontSize(17.5);
  item->setAlign(2);
  item->setTextSizeRatio(0.8);
  item->setTextRect({4, 5, 100, 60});
  item->setTransform({1, 0.5, -0.5, 1, 3, 4});
  return item;
}

void expectSameItem(const Balloon& a, const Balloon& b) {
  EXPECT_EQ(a.bodyType(), b.bodyType());
  EXPECT_EQ(a.tailType(), b.tailType());
  EXPECT_EQ(a.edgeType(), b.edgeType());
  EXPECT_EQ(a.shadowType(), b.shadowType());
  EXPECT_EQ(a.textShadowType(), b.textShadowType());
  EXPECT_EQ(a.transform(), b.transform());
  EXPECT_EQ(a.bodyRect(), b.bodyRect());
  EXPECT_EQ(a.tailOffset(), b.tailOffset());
  EXPECT_EQ(a.textRect(), b.textRect());
  EXPECT_EQ(a.edgeVisible(), b.edgeVisible());
  EXPECT_EQ(a.outlined(), b.outlined());
  EXPECT_EQ(a.bodyColor(), b.bodyColor());
  EXPECT_EQ(a.edgeColor(), b.edgeColor());
  EXPECT_EQ(a.textColor(), b.textColor());
  EXPECT_EQ(a.alpha(), b.alpha());
  EXPECT_EQ(a.angle(), b.angle());
  EXPECT_EQ(a.text(), b.text());
  EXPECT_EQ(a.fontName(), b.fontName());
  EXPECT_EQ(a.fontSize(), b.fontSize());
  EXPECT_EQ(a.align(), b.align());
  EXPECT_EQ(a.textSizeRatio(), b.textSizeRatio());
  EXPECT_EQ(a.pathRef(), b.pathRef());
  EXPECT_EQ(a.tailRef(), b.tailRef());
}

TEST(BalloonArchive, RoundTripsEveryTailEdgeAndShadow) {
  const int types[] = {0, 1, 3, 4, 8, 13, 14, 56, 68, 105};
  int i = 0;
  for (int number : types) {
    const BalloonBodyType type{number};
    for (BalloonTailType tail : allEnumValues<BalloonTailType>()) {
      auto item = sampleItem(type);
      item->setTailType(tail);
      item->setTailOffset({-40.0 - i, 60.0 + i});
      item->setEdgeType(nthValue<BalloonEdgeType>(i));
      item->setShadowType(nthValue<ShadowType>(i));
      item->setTextShadowType(nthValue<TextShadowType>(i));
      item->setEdgeVisible(i % 2);
      item->setOutlined(item->isSticker() && i % 2);
      item->rotate(0.1 * i);
      ++i;
      auto back = roundTrip(*item);
      ASSERT_TRUE(back) << back.error();
      SCOPED_TRACE(::testing::PrintToString(type) + " tail " + ::testing::PrintToString(tail));
      expectSameItem(**back, *item);
      ASSERT_TRUE((*back)->font());
      EXPECT_EQ((*back)->font()->size(), 17.5);
    }
  }
}

TEST(BalloonArchive, IdeaStickerReadsBackAsTheSticker) {
  auto sticker = roundTrip(*Balloon::create(BalloonBodyType{56}, true));
  ASSERT_TRUE(sticker) << sticker.error();
  EXPECT_EQ((*sticker)->bodyType(), BalloonBodyType{56});
  EXPECT_TRUE((*sticker)->outlined());
  // Readers that know only the name still find "Idea".
  std::string name;
  int64_t number = -1;
  core::ArchiveClassRegistry registry;
  registry.add("Balloon",
               [&](const core::KeyedUnarchiver& u) -> core::ArchiveResult<std::shared_ptr<core::Archivable>> {
                 name = u.decodeString("balloonBodyType").value_or("");
                 number = u.decodeInt("balloonBodyTypeNumber").value_or(-1);
                 return Balloon::create(BalloonBodyType::Text, false);
               });
  ASSERT_TRUE(core::KeyedUnarchiver::unarchiveRootObject<Balloon>(testing::archiveOf(**sticker), registry));
  EXPECT_EQ(name, "Idea");
  EXPECT_EQ(number, 56);
  auto balloon = roundTrip(*Balloon::create(BalloonBodyType::Idea, false));
  ASSERT_TRUE(balloon) << balloon.error();
  EXPECT_EQ((*balloon)->bodyType(), BalloonBodyType::Idea);
}

TEST(BalloonArchive, BodyTypeNumberIsTakenOnlyWhenItNamesTheArchivedName) {
  struct Case {
    const char* name;
    std::optional<int> number;
    BalloonBodyType expected;
  };
  const BalloonBodyType ideaSticker{56}, heart{43};
  const Case cases[] = {
      {"Idea", std::nullopt, BalloonBodyType::Idea},  // works saved before the number was written
      {"Idea", 56, ideaSticker},
      {"Idea", 10, BalloonBodyType::Idea},
      {"Idea", 57, BalloonBodyType::Idea},    // "Balloon" is not "Idea": the name decides
      {"Heart", 56, heart},                   // likewise
      {"Idea", 1000, BalloonBodyType::Idea},  // no such type
      {"Idea", -3, BalloonBodyType::Idea},
  };
  for (const auto& c : cases) {
    auto back = readRaw<Balloon>("Balloon", [&](core::KeyedArchiver& a) {
      a.encodeString("balloonBodyType", c.name);
      if (c.number) a.encodeInt("balloonBodyTypeNumber", *c.number);
    });
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ((*back)->bodyType(), c.expected) << c.name << " " << c.number.value_or(-99);
  }
}

TEST(BalloonArchive, OlderArchivesWithoutOptionalKeys) {
  auto back = readRaw<Balloon>("Balloon", [](core::KeyedArchiver& a) {
    a.encodeString("balloonBodyType", "Speech");
    a.encodeString("balloonTailType", "Curved");
    a.encodeString("balloonEdgeType", "Line");
    a.encodeString("balloonShadowType", "Side");
    gfx::encodeColor(a, "edgeColor", gfx::Color{0.2, 0.4, 0.6, 1});
    gfx::encodeRect(a, "bodyRect", {1, 2, 3, 4});
    gfx::encodePoint(a, "tailOffset", {-40, 60});
    a.encodeString("fontName", "Helvetica");
    a.encodeDouble("fontSize", 14);
  });
  ASSERT_TRUE(back) << back.error();
  const Balloon& b = **back;
  EXPECT_EQ(b.textColor(), b.edgeColor()) << "text in the edge colour";
  EXPECT_FALSE(b.outlined());
  EXPECT_EQ(b.textShadowType(), TextShadowType::None);
  EXPECT_EQ(b.bodyType(), BalloonBodyType::Speech);
  EXPECT_EQ(b.tailType(), BalloonTailType::Curved);
  EXPECT_EQ(b.shadowType(), ShadowType::Side);
  EXPECT_FALSE(b.text());
  EXPECT_FALSE(b.tailRef().isEmpty()) << "the tail is rebuilt";
  EXPECT_FALSE(b.pathRef().isEmpty()) << "the body outline is rebuilt";
  EXPECT_EQ(b.fontSize(), 14) << "no text fitting on reading";
}

TEST(BalloonArchive, UnknownNamesReadAsValuesInRange) {
  auto back = readRaw<Balloon>("Balloon", [](core::KeyedArchiver& a) {
    a.encodeString("balloonBodyType", "Dragon");
    a.encodeString("balloonTailType", "Zigzag");
    a.encodeString("balloonEdgeType", "Dotted");
    a.encodeString("balloonShadowType", "Glow");
    a.encodeString("balloonTextShadowType", "Emboss");
    a.encodeInt("textAlign", 7);
  });
  ASSERT_TRUE(back) << back.error();
  const Balloon& b = **back;
  EXPECT_EQ(b.bodyType(), BalloonBodyType::Text);
  EXPECT_EQ(b.tailType(), BalloonTailType::None);
  EXPECT_TRUE(b.tailRef().isEmpty());
  EXPECT_EQ(b.edgeType(), BalloonEdgeType::Line) << "drawn as the solid edge it always was";
  EXPECT_EQ(b.shadowType(), ShadowType::None);
  EXPECT_EQ(b.textShadowType(), TextShadowType::None);
  EXPECT_EQ(b.align(), 1);
}

TEST(BalloonArchive, DamagedValuesAreRefusedWithTheirKey) {
  const std::pair<const char*, std::function<void(core::KeyedArchiver&)>> cases[] = {
      {"alpha", [](core::KeyedArchiver& a) { a.encodeString("alpha", "opaque"); }},
      {"bodyRect",
       [](core::KeyedArchiver& a) {
         a.encodeDoubleArray("bodyRect", {1, 2, 3});
       }},
      {"tailOffset",
       [](core::KeyedArchiver& a) {
         a.encodeDoubleArray("tailOffset", {1, std::numeric_limits<double>::infinity()});
       }},
      {"fontSize",
       [](core::KeyedArchiver& a) { a.encodeDouble("fontSize", std::numeric_limits<double>::quiet_NaN()); }},
      {"balloonBodyType", [](core::KeyedArchiver& a) { a.encodeInt("balloonBodyType", 3); }},
      {"textColor",
       [](core::KeyedArchiver& a) {
         a.encodeDoubleArray("textColor", {1, 1});
       }},
      {"text", [](core::KeyedArchiver& a) { a.encodeDouble("text", 5); }},
      {"outlined", [](core::KeyedArchiver& a) { a.encodeData("outlined", {1}); }},
  };
  for (const auto& [key, write] : cases) {
    auto back = readRaw<Balloon>("Balloon", write);
    ASSERT_FALSE(back) << key;
    EXPECT_NE(back.error().find(key), std::string::npos) << back.error();
  }
}

}  // namespace
}  // namespace quilt
