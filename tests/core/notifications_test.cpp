#include "platform/core/notification_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/guarded.h"
#include "platform/core/run_loop.h"

namespace {

using core::Dictionary;
using core::Notification;
using core::NotificationCenter;
using core::ObserverToken;

TEST(NotificationCenter, DeliversToTheObserversOfTheNameInTheOrderAdded) {
  NotificationCenter center;
  std::vector<std::string> seen;
  auto first = center.addObserver("shake", [&](const Notification& n) {
    seen.push_back("first " + n.name);
    const core::Value* count = n.userInfo.count("count") ? &n.userInfo.at("count") : nullptr;
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->asInteger(), 3);
  });
  auto other = center.addObserver("save", [&](const Notification&) { seen.push_back("save"); });
  auto second = center.addObserver("shake", [&](const Notification&) { seen.push_back("second"); });

  center.post("shake", Dictionary{{"count", 3}});
  EXPECT_EQ(seen, (std::vector<std::string>{"first shake", "second"}));
  seen.clear();
  center.post("guide");  // nobody listens
  center.post("Shake");  // names are exact
  EXPECT_TRUE(seen.empty());
  center.post("save");
  EXPECT_EQ(seen, (std::vector<std::string>{"save"}));
}

TEST(NotificationCenter, TokenRemovesItsObserverWhenResetOrDestroyedAndMovesKeepIt) {
  NotificationCenter center;
  int calls = 0;
  ObserverToken kept;
  EXPECT_FALSE(kept);
  {
    ObserverToken scoped = center.addObserver("n", [&](const Notification&) { ++calls; });
    EXPECT_TRUE(scoped);
    kept = std::move(scoped);
    EXPECT_FALSE(scoped);
  }  // the moved-from token removes nothing
  center.post("n");
  EXPECT_EQ(calls, 1);

  {
    ObserverToken temporary = center.addObserver("n", [&](const Notification&) { calls += 10; });
    center.post("n");
    EXPECT_EQ(calls, 12);
  }
  center.post("n");
  EXPECT_EQ(calls, 13) << "the destroyed token's observer is gone";

  kept.reset();
  EXPECT_FALSE(kept);
  center.post("n");
  EXPECT_EQ(calls, 13);
  kept.reset();  // twice is harmless

  // Assigning over a live token removes the observer it held.
  ObserverToken replaced = center.addObserver("n", [&](const Notification&) { calls += 100; });
  replaced = center.addObserver("n", [&](const Notification&) { calls += 1000; });
  center.post("n");
  EXPECT_EQ(calls, 1013);
}

TEST(NotificationCenter, ObserversMayRemoveThemselvesAndOthersDuringDelivery) {
  NotificationCenter center;
  std::vector<std::string> seen;
  ObserverToken self, later;
  self = center.addObserver("n", [&](const Notification&) {
    seen.push_back("self");
    self.reset();
    later.reset();
  });
  later = center.addObserver("n", [&](const Notification&) { seen.push_back("later"); });
  ObserverToken last = center.addObserver("n", [&](const Notification&) { seen.push_back("last"); });
  center.post("n");
  center.post("n");
  EXPECT_EQ(seen, (std::vector<std::string>{"self", "last", "last"}));
}

TEST(NotificationCenter, NestedPostsDeliverAtOnce) {
  NotificationCenter center;
  std::vector<std::string> seen;
  auto outer = center.addObserver("outer", [&](const Notification&) {
    seen.push_back("outer begins");
    center.post("inner");
    seen.push_back("outer ends");
  });
  auto inner = center.addObserver("inner", [&](const Notification&) { seen.push_back("inner"); });
  center.post("outer");
  EXPECT_EQ(seen, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

TEST(NotificationCenter, DeliversOnThePostingThread) {
  NotificationCenter center;
  std::thread::id deliveredOn;
  auto token =
      center.addObserver("n", [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread worker([&] {
    poster = std::this_thread::get_id();
    center.post("n");
  });
  worker.join();
  EXPECT_EQ(deliveredOn, poster);
}

TEST(NotificationCenter, RemovalFromAnotherThreadWaitsForADeliveryUnderWay) {
  NotificationCenter center;
  core::Guarded<int> stage{0};  // 1: callback entered, 2: callback may finish
  std::atomic<bool> callbackFinished{false};
  std::atomic<bool> finishedBeforeRemovalReturned{false};
  ObserverToken token = center.addObserver("n", [&](const Notification&) {
    *stage.lock() = 1;
    stage.waitUntil([](int s) { return s == 2; });
    callbackFinished = true;
  });
  std::thread poster([&] { center.post("n"); });
  stage.waitUntil([](int s) { return s == 1; });
  std::thread remover([&] {
    token.reset();
    finishedBeforeRemovalReturned = callbackFinished.load();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // give the removal time to (wrongly) return
  *stage.lock() = 2;
  remover.join();
  poster.join();
  EXPECT_TRUE(finishedBeforeRemovalReturned.load());
}

TEST(NotificationCenter, PostOnMainThreadDeliversLaterThroughTheRunLoop) {
  core::RunLoop& loop = core::RunLoop::main();
  NotificationCenter center;
  std::vector<std::string> seen;
  bool onMain = false;
  auto token = center.addObserver("save", [&](const Notification& n) {
    onMain = loop.isMainThread();
    seen.push_back(n.userInfo.at("from").asString() ? *n.userInfo.at("from").asString() : "?");
  });
  std::thread worker([&] { center.postOnMainThread("save", Dictionary{{"from", "worker"}}); });
  worker.join();
  EXPECT_TRUE(seen.empty()) << "nothing is delivered until the main loop runs";
  EXPECT_TRUE(loop.runUntil([&] { return !seen.empty(); }, 10.0));
  EXPECT_EQ(seen, (std::vector<std::string>{"worker"}));
  EXPECT_TRUE(onMain);
}

TEST(NotificationCenter, APostToMainForAnObserverRemovedMeanwhileIsNotDelivered) {
  core::RunLoop& loop = core::RunLoop::main();
  NotificationCenter center;
  int calls = 0;
  auto token = center.addObserver("n", [&](const Notification&) { ++calls; });
  center.postOnMainThread("n");
  token.reset();
  bool after = false;
  loop.post([&] { after = true; });
  EXPECT_TRUE(loop.runUntil([&] { return after; }, 10.0));
  EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, DefaultCenterIsOneObject) {
  EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
  int calls = 0;
  auto token =
      NotificationCenter::defaultCenter().addObserver("core test", [&](const Notification&) { ++calls; });
  NotificationCenter::defaultCenter().post("core test");
  EXPECT_EQ(calls, 1);
}

}  // namespace
