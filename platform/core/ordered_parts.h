// A run of items worked on several at once, their results handed over one by one in the items' order.
//
// Items are taken one at a time, in order, by whichever thread is free: the parts pool's workers and the
// calling thread (platform/core/parallel_parts.h), at most `lanes` of them, so at most that many items are
// being made at any moment. Every result is handed to `deliver` on the calling thread, in the order the
// items were taken: the calling thread hands over what is ready between the items it makes itself, and
// waits for the rest at the end. Results made but not yet handed over are bounded too: no item is taken
// while twice `lanes` of them wait, so a slow first item holds the others back instead of letting their
// results pile up.
//
// When the pool is busy with another job, every item is made and handed over on the calling thread, one
// after the other. `take` runs under the run's lock (never two at once); `make` runs on any of the lanes
// and must not throw.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/core/parallel_parts.h"

namespace core {

template <class Take, class Make, class Deliver>
void makeInOrder(size_t lanes, Take&& take, Make&& make, Deliver&& deliver) {
  using Item = typename std::invoke_result_t<Take&>::value_type;
  using Result = std::invoke_result_t<Make&, const Item&>;
  struct Slot {
    Item item;
    std::optional<Result> result;
  };
  lanes = std::max<size_t>(lanes, 1);
  const size_t maxWaiting = 2 * lanes;
  std::mutex mutex;
  std::condition_variable changed;  // an item made or handed over, or the items ran out
  std::map<size_t, Slot> slots;     // taken and not yet handed over, by number (node addresses are stable)
  size_t taken = 0, delivered = 0;
  bool noMore = false;
  const std::thread::id caller = std::this_thread::get_id();

  // Calling thread: hands over the oldest result once it is made. False when nothing is waiting.
  auto handOverOldest = [&](std::unique_lock<std::mutex>& lock, bool wait) {
    if (wait) changed.wait(lock, [&] { return slots.empty() || slots.begin()->second.result; });
    if (slots.empty() || !slots.begin()->second.result) return false;
    Slot slot = std::move(slots.begin()->second);
    slots.erase(slots.begin());
    lock.unlock();
    deliver(std::move(slot.item), std::move(*slot.result));
    lock.lock();
    ++delivered;  // only now: the result being handed over still counts as waiting
    changed.notify_all();
    return true;
  };

  runInParts(lanes, [&](size_t) {
    const bool onCaller = std::this_thread::get_id() == caller;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (onCaller)
        while (handOverOldest(lock, false)) {
        }
      // Too many results waiting: the caller hands the oldest over (once made), the others wait for it.
      while (!noMore && taken - delivered >= maxWaiting) {
        if (onCaller)
          handOverOldest(lock, true);
        else
          changed.wait(lock);
      }
      if (noMore) break;
      std::optional<Item> item = take();
      if (!item) {
        noMore = true;
        changed.notify_all();
        break;
      }
      Slot& slot = slots.emplace(taken++, Slot{std::move(*item), std::nullopt}).first->second;
      lock.unlock();
      Result result = make(std::as_const(slot.item));
      lock.lock();
      slot.result.emplace(std::move(result));
      changed.notify_all();
    }
    if (onCaller)
      while (handOverOldest(lock, true)) {
      }
  });
  // Results of items made by the workers after the caller's own lane ended.
  std::unique_lock<std::mutex> lock(mutex);
  while (handOverOldest(lock, false)) {
  }
}

}  // namespace core
