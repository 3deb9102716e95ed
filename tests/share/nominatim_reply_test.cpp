// Nominatim's JSON replies (outside input: whatever a server sends) read into the place a look-up found.
#include "share/kit/nominatim_reply.h"

#include <gtest/gtest.h>

namespace {

TEST(NominatimReplyTest, OnlyAReplyNamingARealPlaceIsAPlace) {
  struct Case {
    const char* name;
    std::string reply;
    bool found;
    double latitude = 0, longitude = 0;
    std::string address = "";
  } const cases[] = {
      {"search",
       R"([{"place_id":88066702,"lat":"48.8588897","lon":"2.3200410","display_name":"Paris, Île-de-France, France","category":"boundary","boundingbox":["48.8155755","48.9021560","2.2241220","2.4697602"]}])",
       true, 48.8588897, 2.3200410, "Paris, Île-de-France, France"},
      {"best first", R"([{"lat":"-33.8688","lon":"151.2093","display_name":"Sydney"},{"lat":"1","lon":"1"}])",
       true, -33.8688, 151.2093, "Sydney"},
      {"reverse",
       R"({"place_id":1,"lat":"51.4778","lon":"-0.0015","display_name":"Greenwich","address":{"city":"London"}})",
       true, 51.4778, -0.0015, "Greenwich"},
      {"numbers, no name", R"([{"lat":10.5,"lon":-20}])", true, 10.5, -20},
      {"name of another kind", R"([{"lat":"1","lon":"2","display_name":["x"]}])", true, 1, 2},
      {"nothing found", "[]", false},
      {"reverse found nothing", R"({"error":"Unable to geocode"})", false},
      {"error beside a place", R"({"error":"x","lat":"1","lon":"2"})", false},
      {"no longitude", R"([{"lat":"1"}])", false},
      {"words for degrees", R"([{"lat":"north","lon":"2"}])", false},
      {"exponent", R"([{"lat":"1e1","lon":"2"}])", false},
      {"off the earth", R"([{"lat":"91","lon":"2"}])", false},
      {"off the earth as a number", R"([{"lat":1,"lon":180.5}])", false},
      {"huge number", "[{\"lat\":1" + std::string(400, '0') + ",\"lon\":2}]", false},
      {"degrees as booleans", R"([{"lat":true,"lon":null}])", false},
      {"a place that is no object", R"(["48.5,2.25"])", false},
      {"nested arrays", R"([[{"lat":"1","lon":"2"}]])", false},
      {"deep nesting", std::string(3000, '[') + std::string(3000, ']'), false},
      {"truncated", R"([{"lat":"48.5","lon":"2.)", false},
      {"trailing text", R"([{"lat":"48.5","lon":"2.25"}] <html>)", false},
      {"a string", R"("48.5,2.25")", false},
      {"not UTF-8", "[{\"lat\":\"1\",\"lon\":\"2\",\"display_name\":\"\xff\xfe\"}]", false},
      {"zero byte", std::string("[{\"lat\":\"1\",\"lon\":\"2\"}]\0junk", 28), true, 1, 2},
      {"CSV", "200,4,48.5,2.25", false},
      {"HTML", "<html><body>[{\"lat\":\"1\",\"lon\":\"2\"}]</body></html>", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto place = quilt::readNominatimPlace(c.reply);
    ASSERT_EQ(place.has_value(), c.found);
    if (!place) continue;
    EXPECT_DOUBLE_EQ(place->coordinate.latitude, c.latitude);
    EXPECT_DOUBLE_EQ(place->coordinate.longitude, c.longitude);
    EXPECT_EQ(place->address, c.address);
  }
}

}  // namespace
