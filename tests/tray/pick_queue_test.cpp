// The pick queue: entries are taken oldest first, counted until loaded (or, when they fail, until the run
// ends), cancelled only while waiting, and handed to exactly one picking thread at a time.
#include "tray/pick_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using quilt::FilePick;
using quilt::PickQueue;

std::string pathOf(const PickQueue::Taken& taken) {
  return std::get<FilePick>(taken.entry).path;
}

TEST(PickQueue, EntriesAreTakenOldestFirstAndCountedUntilLoaded) {
  PickQueue queue;
  queue.add(FilePick{"first", false});
  queue.add(FilePick{"second", true});
  queue.add(FilePick{"third", false});
  ASSERT_TRUE(queue.claimWorker());
  EXPECT_FALSE(queue.claimWorker()) << "one thread at a time";
  auto first = queue.takeNext();
  ASSERT_TRUE(first);
  EXPECT_EQ(pathOf(*first), "first");
  EXPECT_EQ(queue.count(), 3u) << "an entry being loaded still counts";
  queue.finish(first->id, true);
  EXPECT_EQ(queue.count(), 2u);

  auto second = queue.takeNext();
  ASSERT_TRUE(second);
  EXPECT_TRUE(std::get<FilePick>(second->entry).saveToAlbum);
  queue.finish(second->id, false);
  queue.cancel();  // drops only what waits
  EXPECT_EQ(queue.count(), 1u) << "a failed entry counts until the run ends";
  EXPECT_FALSE(queue.takeNext());
  EXPECT_FALSE(queue.workerActive());
  queue.removeFailed();
  EXPECT_EQ(queue.count(), 0u);
}

TEST(PickQueue, AnEntryAddedAfterTheThreadFoundNothingNeedsANewThread) {
  PickQueue queue;
  ASSERT_TRUE(queue.claimWorker());
  EXPECT_FALSE(queue.takeNext());
  queue.add(FilePick{"late", false});
  EXPECT_TRUE(queue.claimWorker()) << "the late entry gets a thread of its own";
  auto late = queue.takeNext();
  ASSERT_TRUE(late);
  EXPECT_EQ(pathOf(*late), "late");
}

TEST(PickQueue, EveryEntryAddedWhileAThreadWorksIsTakenExactlyOnce) {
  PickQueue queue;
  std::atomic<int> taken{0};
  std::vector<std::thread> workers;
  // The main thread adds entries and starts a thread whenever none works, as the tray does.
  auto startIfIdle = [&] {
    if (!queue.claimWorker()) return;
    workers.emplace_back([&] {
      while (auto entry = queue.takeNext()) {
        ++taken;
        queue.finish(entry->id, true);
      }
    });
  };
  for (int i = 0; i < 2000; ++i) {
    queue.add(FilePick{std::to_string(i), false});
    startIfIdle();
  }
  for (auto& worker : workers) worker.join();
  startIfIdle();
  for (auto& worker : workers)
    if (worker.joinable()) worker.join();
  EXPECT_EQ(taken.load(), 2000);
  EXPECT_EQ(queue.count(), 0u);
}

}  // namespace
