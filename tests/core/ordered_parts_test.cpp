#include "platform/core/ordered_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <tl/expected.hpp>

namespace {

using Result = tl::expected<int, std::string>;

struct Delivered {
  int item;
  Result result;
  bool onCaller;
};

// Makes items 0 .. count-1, item i taking delaysMs[i % size] ms and failing when it is `failing`.
std::vector<Delivered> runItems(size_t lanes, int count, const std::vector<int>& delaysMs, int failing) {
  int next = 0;
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<Delivered> delivered;
  core::makeInOrder(
      lanes, [&]() -> std::optional<int> { return next < count ? std::optional<int>(next++) : std::nullopt; },
      [&](const int& item) -> Result {
        std::this_thread::sleep_for(std::chrono::milliseconds(delaysMs[item % delaysMs.size()]));
        if (item == failing) return tl::unexpected("item " + std::to_string(item) + " failed");
        return item * 10;
      },
      [&](int&& item, Result&& result) {
        delivered.push_back({item, std::move(result), std::this_thread::get_id() == caller});
      });
  return delivered;
}

// Items that end in every order (the first the slowest, alternating, all alike), one failing in the
// middle: each result arrives once, in the order taken, on the calling thread.
TEST(OrderedParts, ResultsArriveInTheOrderTakenOnTheCallingThreadWhateverOrderTheyEndIn) {
  struct Case {
    const char* name;
    size_t lanes;
    int count;
    std::vector<int> delaysMs;
    int failing;
  };
  const Case cases[] = {
      {"first slowest", 4, 12, {40, 1, 1, 1, 1, 1}, 5},
      {"alternating", 3, 15, {1, 20, 3, 12}, 7},
      {"all alike", 8, 30, {2}, 14},
      {"one lane", 1, 6, {5, 1}, 3},
      {"more lanes than items", 16, 3, {10, 1}, 1},
      {"no items", 4, 0, {1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Delivered> delivered = runItems(c.lanes, c.count, c.delaysMs, c.failing);
    ASSERT_EQ(delivered.size(), static_cast<size_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(delivered[i].item, i);
      EXPECT_TRUE(delivered[i].onCaller) << "item " << i;
      if (i == c.failing)
        EXPECT_EQ(delivered[i].result, tl::unexpected(std::string("item ") + std::to_string(i) + " failed"));
      else
        EXPECT_EQ(delivered[i].result, i * 10);
    }
  }
}

// At most `lanes` items are made at once, and no item is taken while twice that many results wait to be
// handed over (here the hand-over is slow, so they would pile up otherwise).
TEST(OrderedParts, ItemsBeingMadeAndResultsWaitingAreBounded) {
  constexpr size_t kLanes = 3;
  constexpr int kCount = 40;
  std::atomic<int> making{0}, mostMaking{0};
  int taken = 0, delivered = 0, mostWaiting = 0;  // under the run's lock / on the calling thread
  std::atomic<int> deliveredSeen{0};
  std::vector<int> order;
  core::makeInOrder(
      kLanes,
      [&]() -> std::optional<int> {
        if (taken == kCount) return std::nullopt;
        mostWaiting = std::max(mostWaiting, taken + 1 - deliveredSeen.load());
        return taken++;
      },
      [&](const int&) {
        const int now = ++making;
        int most = mostMaking.load();
        while (now > most && !mostMaking.compare_exchange_weak(most, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        --making;
        return 0;
      },
      [&](int&& item, int&&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        order.push_back(item);
        deliveredSeen = ++delivered;
      });
  EXPECT_EQ(delivered, kCount);
  EXPECT_LE(mostMaking.load(), static_cast<int>(kLanes));
  if (core::processorsAvailable() >= 2) {
    EXPECT_GE(mostMaking.load(), 2) << "the items were made one by one";
  }
  EXPECT_LE(mostWaiting, static_cast<int>(2 * kLanes));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

// A run started inside a part of another job (the pool is held) makes and hands over everything on its
// own thread.
TEST(OrderedParts, ARunInsideAPartRunsOnItsOwnThread) {
  std::atomic<int> elsewhere{0};
  std::vector<std::vector<int>> orders(4);
  core::runInParts(4, [&](size_t part) {
    const std::thread::id own = std::this_thread::get_id();
    int next = 0;
    core::makeInOrder(
        4, [&]() -> std::optional<int> { return next < 5 ? std::optional<int>(next++) : std::nullopt; },
        [&](const int& item) {
          if (std::this_thread::get_id() != own) ++elsewhere;
          return item;
        },
        [&](int&& item, int&&) { orders[part].push_back(item); });
  });
  EXPECT_EQ(elsewhere.load(), 0);
  for (const auto& order : orders) EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
