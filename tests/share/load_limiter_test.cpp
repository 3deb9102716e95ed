// The limiter of loads: a few at once, the rest in line in the order asked, and a place given up by
// dropping it, whether waiting or running.
#include "share/kit/load_limiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using quilt::LoadLimiter;

TEST(LoadLimiter, AFewRunAndTheRestWaitInLine) {
  auto limiter = LoadLimiter::create(2);
  std::vector<int> started;
  std::vector<std::unique_ptr<LoadLimiter::Place>> places;
  for (int i = 0; i < 5; ++i) places.push_back(limiter->enqueue([&started, i] { started.push_back(i); }));
  EXPECT_EQ(started, (std::vector<int>{0, 1}));
  EXPECT_EQ(limiter->running(), 2u);
  EXPECT_EQ(limiter->waiting(), 3u);
  EXPECT_TRUE(places[0]->isRunning());
  EXPECT_FALSE(places[2]->isRunning());

  // A waiting load that is dropped never starts; a running one that ends lets the next in line start.
  places[2].reset();
  EXPECT_EQ(limiter->waiting(), 2u);
  places[0].reset();
  EXPECT_EQ(started, (std::vector<int>{0, 1, 3}));
  places[1].reset();
  places[3].reset();
  EXPECT_EQ(started, (std::vector<int>{0, 1, 3, 4}));
  places[4].reset();
  EXPECT_EQ(limiter->running(), 0u);
  EXPECT_EQ(limiter->waiting(), 0u);
}

TEST(LoadLimiter, ALoadThatEndsAsItStartsMakesRoomForTheNext) {
  auto limiter = LoadLimiter::create(1);
  std::vector<std::unique_ptr<LoadLimiter::Place>> places(3);
  std::vector<int> started;
  // The first load holds its place; the second gives it up the moment it starts.
  places[0] = limiter->enqueue([&] { started.push_back(0); });
  places[1] = limiter->enqueue([&] {
    started.push_back(1);
    places[1].reset();
  });
  places[2] = limiter->enqueue([&] { started.push_back(2); });
  EXPECT_EQ(started, (std::vector<int>{0}));
  places[0].reset();
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(limiter->running(), 1u);
  places[2].reset();

  // A place outliving its limiter is dropped quietly; a limit of 0 still lets one load run.
  auto lone = LoadLimiter::create(0);
  auto place = lone->enqueue([] {});
  EXPECT_TRUE(place->isRunning());
  lone.reset();
  place.reset();
  EXPECT_EQ(LoadLimiter::shared()->loadsAtOnce(), LoadLimiter::kDefaultLoadsAtOnce);
}

}  // namespace
