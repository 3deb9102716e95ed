// The geocoder's reply (outside input: any text a server sends) and its query, and the map's projection.
#include "platform/media/geocoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/media/map_geometry.h"
#include "platform/net/url_encoding.h"

namespace {

TEST(GeocoderReplyTest, OnlyAWellFormedFoundPlaceIsAPlace) {
  struct Case {
    std::string reply;
    bool found;
    double latitude = 0, longitude = 0;
    std::string address = "";
  } const cases[] = {
      {"200,4,48.5,2.25", true, 48.5, 2.25},
      {"200,8,-33.8688,151.2093,Sydney, Australia\n", true, -33.8688, 151.2093, "Sydney, Australia"},
      {" 200 , 4 , 48.5 , 2.25 \r\n", true, 48.5, 2.25},
      {"200,4,0,0", true, 0, 0},
      {"200,4,+10,-0.5", true, 10, -0.5},
      {"200,4,48.5,2.25\n602,0,0,0", true, 48.5, 2.25},
      {"602,0,0,0", false},
      {"200", false},
      {"200,4,48.5", false},
      {"", false},
      {",,,", false},
      {"2000,4,48.5,2.25", false},
      {"200,4,abc,2.25", false},
      {"200,4,48.5x,2.25", false},
      {"200,4,1e2,2.25", false},
      {"200,4,nan,2.25", false},
      {"200,4,inf,2.25", false},
      {"200,4,90.0001,0", false},
      {"200,4,0,-180.5", false},
      {"200,4,4" + std::string(400, '8') + ",2", false},
      {std::string("200,4,\0,2", 9), false},
      {"\xff\xfe\x00\x01", false},
      {"<html><body>200,4,48.5,2.25</body></html>", false},
      {"\n200,4,48.5,2.25", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reply \"" << c.reply << "\"");
    auto place = media::parseGeocoderReply(c.reply);
    ASSERT_EQ(place.has_value(), c.found);
    if (!place) continue;
    EXPECT_DOUBLE_EQ(place->coordinate.latitude, c.latitude);
    EXPECT_DOUBLE_EQ(place->coordinate.longitude, c.longitude);
    EXPECT_EQ(place->address, c.address);
  }
}

TEST(GeocoderReplyTest, AHugeReplyIsParsedWithoutTrouble) {
  const std::string reply = "200,4,48.5,2.25," + std::string(1 << 20, ',');
  auto place = media::parseGeocoderReply(reply);
  ASSERT_TRUE(place);
  EXPECT_DOUBLE_EQ(place->coordinate.latitude, 48.5);
}

TEST(GeocoderQueryTest, TheTextStaysOneQueryValue) {
  struct Case {
    std::string text, escaped;
  } const cases[] = {
      {"Main St", "Main%20St"},
      {"a&b=c+d#e", "a%26b%3Dc%2Bd%23e"},
      {"/?%", "%2F%3F%25"},
      {"Crème brûlée", "Cr%C3%A8me%20br%C3%BBl%C3%A9e"},
      {"東京", "%E6%9D%B1%E4%BA%AC"},
      {"safe-._~09AZaz", "safe-._~09AZaz"},
      {std::string("a\0b", 3), "a%00b"},
      {"line\r\nHost: x", "line%0D%0AHost%3A%20x"},
  };
  for (const Case& c : cases) EXPECT_EQ(net::percentEncodeQueryValue(c.text), c.escaped) << c.text;
  EXPECT_EQ(media::geocoderQueryURL("https://geo.example//", "a&b"),
            "https://geo.example/maps/geo?q=a%26b&output=csv");
  EXPECT_EQ(media::coordinateQuery({48.85, -2.35}), "48.850000,-2.350000");
}

TEST(MapGeometryTest, TheProjectionGoesThereAndBack) {
  for (const media::GeoCoordinate c :
       {media::GeoCoordinate{0, 0}, {48.85, 2.35}, {-33.87, 151.21}, {80, -179.9}}) {
    for (int zoom : {0, 5, 12, 19}) {
      const media::GeoCoordinate back = media::coordinateAtWorldPoint(media::worldPoint(c, zoom), zoom);
      EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
      EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
  }
  const gfx::Point centre = media::worldPoint({0, 0}, 1);
  EXPECT_DOUBLE_EQ(centre.x, 256);
  EXPECT_NEAR(centre.y, 256, 1e-9);
  // At zoom 14 a span of 0.02 degrees is 233 points wide and, at the latitude of Paris, 354 points tall:
  // it fits a map 360 points tall at that zoom, one 344 points tall only at zoom 13.
  EXPECT_EQ(media::zoomForRegion({{48.85, 2.35}, {0.02, 0.02}}, {320, 360}), 14);
  EXPECT_EQ(media::zoomForRegion({{48.85, 2.35}, {0.02, 0.02}}, {320, 344}), 13);
  EXPECT_EQ(media::zoomForRegion({{0, 0}, {180, 360}}, {320, 344}), 0);
}

TEST(MapGeometryTest, ACoordinateSettingIsReadStrictly) {
  EXPECT_EQ(media::parseCoordinate("48.5,2.25"), (media::GeoCoordinate{48.5, 2.25}));
  EXPECT_EQ(media::parseCoordinate(" -0.5 , +10 "), (media::GeoCoordinate{-0.5, 10}));
  for (const char* bad : {"", "48.5", "48.5;2.25", "a,b", "91,0", "0,181", "1,2,3", "nan,0", "1e1,0"})
    EXPECT_FALSE(media::parseCoordinate(bad)) << bad;
  EXPECT_FALSE(media::isValidCoordinate({std::numeric_limits<double>::infinity(), 0}));
}

}  // namespace
