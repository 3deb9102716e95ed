/*
 * Runs the platform's threading tools on real threads. The tools are the condition lock that hands
 * a lock between threads by a numbered condition, the serial operation queue and its cancelling,
 * the bounded concurrent queue with its shared cancel token, named and detached threads,
 * per-thread cleanup scopes, and the Guarded value with its waits. Two helpers built on Guarded,
 * Gate and Counter, let a test hold work at a chosen point and wait for a number of events. Tests
 * therefore order their steps by waits rather than by timing.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/concurrent_queue.h"
#include "platform/core/condition_lock.h"
#include "platform/core/guarded.h"
#include "platform/core/operation_queue.h"
#include "platform/core/thread.h"

namespace {

using namespace std::chrono_literals;

// Long enough for a thread that is about to block to get there; no result depends on it.
void letOtherThreadsReachTheirWait() {
  std::this_thread::sleep_for(30ms);
}

// A gate the test opens; work items wait at it.
class Gate {
 public:
  // Writing through the lock lets a waiter in wait() see the change; nothing closes the gate
  // again, so every later wait() returns at once.
  void open() { *state_.lock() = true; }
  void wait() {
    // Waits with no limit, so a gate that is never opened leaves its caller blocked.
    state_.waitUntil([](bool open) { return open; });
  }

 private:
  core::Guarded<bool> state_{false};
};

// Counts events and lets the test wait for a number of them.
class Counter {
 public:
  void add() { ++*count_.lock(); }
  bool waitFor(int n) {
    // A bounded wait: false means the count never reached n, which tests turn into a failed ASSERT
    // instead of a hang.
    return count_.waitUntil([n](int c) { return c >= n; }, 10.0).has_value();
  }
  int value() { return *count_.lock(); }

 private:
  core::Guarded<int> count_{0};
};

TEST(ConditionLock, HandsOverBetweenTwoThreadsInTheSystemsPattern) {
  // The worker waits for condition 1; the indicator thread takes the lock at 0, shows, and sets 1.
  core::ConditionLock lock(0);
  core::Guarded<std::vector<std::string>> order;
  Gate showGate;
  core::Thread worker("worker", [&] {
    // The lock starts at condition 0, so this blocks until the indicator releases it with
    // condition 1.
    lock.lockWhenCondition(1);
    order.lock()->push_back("worker sees overlay");
    lock.unlock();
  });
  core::Thread indicator("indicator", [&] {
    // Succeeds at once because the lock was made at condition 0, and the worker cannot take it,
    // since it waits for 1.
    lock.lockWhenCondition(0);
    showGate.wait();
    order.lock()->push_back("overlay shown");
    lock.unlockWithCondition(1);
  });
  letOtherThreadsReachTheirWait();
  // The indicator holds the lock while it waits at the gate, so the worker cannot have written
  // anything yet.
  EXPECT_TRUE(order.lock()->empty()) << "the worker must wait for condition 1";
  showGate.open();
  worker.join();
  indicator.join();
  // The indicator's entry must come first, and the condition stays 1 because the worker released
  // with plain unlock(), which keeps it.
  EXPECT_EQ(*order.lock(), (std::vector<std::string>{"overlay shown", "worker sees overlay"}));
  EXPECT_EQ(lock.condition(), 1);
}

TEST(ConditionLock, AlternatesStrictlyBetweenTwoThreads) {
  core::ConditionLock lock(0);
  std::vector<char> trace;  // written only while holding the lock
  constexpr int kRounds = 500;
  core::Thread a("ping", [&] {
    for (int i = 0; i < kRounds; ++i) {
      // Each thread enters only at its own condition and releases with the other's, so 500 rounds
      // each give 1000 entries that alternate a, b, a, b.
      lock.lockWhenCondition(0);
      trace.push_back('a');
      lock.unlockWithCondition(1);
    }
  });
  core::Thread b("pong", [&] {
    for (int i = 0; i < kRounds; ++i) {
      lock.lockWhenCondition(1);
      trace.push_back('b');
      lock.unlockWithCondition(0);
    }
  });
  a.join();
  b.join();
  ASSERT_EQ(trace.size(), size_t{2 * kRounds});
  // The condition starts at 0, so even indexes are 'a' and odd ones 'b'; e.g. index 3 must be 'b'.
  for (size_t i = 0; i < trace.size(); ++i) ASSERT_EQ(trace[i], i % 2 ? 'b' : 'a') << "at " << i;
}

TEST(ConditionLock, PlainLockIgnoresTheConditionAndUnlockKeepsIt) {
  core::ConditionLock lock(7);
  // The stored condition 7 does not matter to tryLock; the second try fails because the lock is
  // held, even though the same thread holds it.
  EXPECT_TRUE(lock.tryLock());
  EXPECT_FALSE(lock.tryLock()) << "held";
  lock.unlock();
  EXPECT_EQ(lock.condition(), 7);
  lock.lock();
  EXPECT_FALSE(lock.tryLock());
  lock.unlockWithCondition(3);
  EXPECT_EQ(lock.condition(), 3);

  // A thread waiting for a condition does not get the lock while it is held, even at that condition.
  lock.lock();
  std::atomic<bool> got{false};
  core::Thread waiter("waiter", [&] {
    lock.lockWhenCondition(3);
    got = true;
    lock.unlock();
  });
  letOtherThreadsReachTheirWait();
  // The main thread still holds the lock at condition 3, so the waiter must still be inside
  // lockWhenCondition.
  EXPECT_FALSE(got.load());
  // Plain unlock keeps condition 3, which lets the waiter in.
  lock.unlock();
  waiter.join();
  EXPECT_TRUE(got.load());
}

TEST(OperationQueue, RunsOneOperationAtATimeInOrder) {
  core::OperationQueue queue("serial");
  std::atomic<int> running{0}, maxRunning{0};
  std::vector<int> order;  // only the queue's thread writes it
  for (int i = 0; i < 20; ++i)
    queue.addOperation([&, i](const core::Operation&) {
      // running counts the bodies that are active at the same moment and maxRunning keeps the
      // peak; the 1 ms sleep widens the window in which a second operation would overlap.
      const int now = ++running;
      maxRunning = std::max(maxRunning.load(), now);
      std::this_thread::sleep_for(1ms);
      order.push_back(i);
      --running;
    });
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(maxRunning.load(), 1);
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST(OperationQueue, CancelAllMarksTheRunningOperationAndDropsTheWaitingOnes) {
  core::OperationQueue queue("cancel");
  Gate gate;
  Counter started;
  std::atomic<bool> runningSawCancel{false};
  queue.addOperation([&](const core::Operation& op) {
    started.add();
    gate.wait();
    runningSawCancel = op.isCancelled();
  });
  auto captured = std::make_shared<int>(0);  // held by the waiting operations' work
  std::atomic<int> waitingRan{0};
  for (int i = 0; i < 5; ++i) queue.addOperation([&, captured](const core::Operation&) { ++waitingRan; });
  ASSERT_TRUE(started.waitFor(1));
  // Six owners: the test's pointer plus one copy in each of the five waiting closures, so the
  // queue still holds all of them.
  EXPECT_EQ(captured.use_count(), 6);

  queue.cancelAllOperations();
  // The waiting closures are released at once, taking use_count from 6 to 1, while the running
  // operation goes on until the gate opens.
  EXPECT_EQ(captured.use_count(), 1) << "waiting work is dropped at once";
  gate.open();
  queue.waitUntilAllOperationsAreFinished();
  // Cancelling does not stop the running operation; it only sees isCancelled() as true when it
  // checks after the gate.
  EXPECT_TRUE(runningSawCancel.load());
  EXPECT_EQ(waitingRan.load(), 0);

  // The queue stays usable: later operations run and are not cancelled.
  std::atomic<bool> laterCancelled{true};
  queue.addOperation([&](const core::Operation& op) { laterCancelled = op.isCancelled(); });
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_FALSE(laterCancelled.load());
}

TEST(OperationQueue, DestroyingTheQueueCancelsWithoutWaitingForTheRunningOperation) {
  Gate gate;
  Counter started;
  auto sawCancel = std::make_shared<std::atomic<bool>>(false);
  auto finished = std::make_shared<Counter>();
  auto queue = std::make_unique<core::OperationQueue>("doomed");
  // sawCancel and finished go in by shared_ptr so they outlive the queue; gate and started are
  // references to locals that stay alive until the test ends.
  queue->addOperation([&gate, &started, sawCancel, finished](const core::Operation& op) {
    started.add();
    gate.wait();
    *sawCancel = op.isCancelled();
    finished->add();
  });
  std::atomic<bool> waitingRan{false};
  queue->addOperation([&](const core::Operation&) { waitingRan = true; });
  ASSERT_TRUE(started.waitFor(1));
  queue.reset();  // must not block: the operation is still held at the gate
  gate.open();
  // The operation runs to its end after the queue is gone; waiting for it keeps its references to
  // gate and started from being used after the test returns.
  ASSERT_TRUE(finished->waitFor(1));
  EXPECT_TRUE(sawCancel->load());
  EXPECT_FALSE(waitingRan.load());
}

TEST(ConcurrentQueue, RunsItemsAtTheSameTime) {
  // Four items that can only finish once all four have started.
  core::ConcurrentQueue queue("concurrent", 4);
  Counter arrived, finished;
  for (int i = 0; i < 4; ++i)
    queue.async([&] {
      arrived.add();
      // No item can finish until all four have arrived, so four finishes show that four items ran
      // at once.
      arrived.waitFor(4);
      finished.add();
    });
  ASSERT_TRUE(finished.waitFor(4));
  EXPECT_EQ(arrived.value(), 4);
}

TEST(ConcurrentQueue, NeverRunsMoreThanItsLimit) {
  core::ConcurrentQueue queue("limited", 2);
  std::atomic<int> running{0}, maxRunning{0};
  Counter done;
  for (int i = 0; i < 30; ++i)
    queue.async([&] {
      const int now = ++running;
      int seen = maxRunning.load();
      // Raises maxRunning to now only when now is larger, and retries if another item changed it
      // in between; e.g. seen 1 and now 2 stores 2, while seen 2 and now 1 leaves it alone.
      while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(1ms);
      --running;
      done.add();
    });
  ASSERT_TRUE(done.waitFor(30));
  // The limit caps the peak at 2; the lower check only shows that some item ran.
  EXPECT_LE(maxRunning.load(), 2);
  EXPECT_GE(maxRunning.load(), 1);
}

TEST(ConcurrentQueue, CancelDropsPendingItemsRefusesNewOnesAndMarksRunningOnes) {
  core::ConcurrentQueue queue("cancel", 1);
  Gate gate;
  Counter started, finished;
  std::atomic<bool> runningSawCancel{false};
  // The token is taken before cancel and shares its mark with the queue's, so the running item can
  // see the cancel.
  const core::CancelToken token = queue.cancelToken();
  queue.async([&] {
    started.add();
    gate.wait();
    runningSawCancel = token.isCancelled();
    finished.add();
  });
  auto captured = std::make_shared<int>(0);
  std::atomic<int> pendingRan{0};
  for (int i = 0; i < 3; ++i) queue.async([&, captured] { ++pendingRan; });
  ASSERT_TRUE(started.waitFor(1));

  queue.cancel();
  EXPECT_TRUE(queue.isCancelled());
  EXPECT_EQ(captured.use_count(), 1) << "pending items are dropped at once";
  queue.async([&, captured] { ++pendingRan; });
  // After cancel, async keeps no copy of the new closure, so the count stays 1 and the closure
  // never runs.
  EXPECT_EQ(captured.use_count(), 1) << "new items are refused";

  gate.open();
  ASSERT_TRUE(finished.waitFor(1));
  EXPECT_TRUE(runningSawCancel.load());
  EXPECT_EQ(pendingRan.load(), 0);
}

TEST(CancelToken, CopiesShareOneMark) {
  const core::CancelToken a;
  const core::CancelToken b = a;
  const core::CancelToken other;
  EXPECT_FALSE(b.isCancelled());
  // cancel() works on a const token and reaches its copy b, but not other, which was made on its
  // own.
  a.cancel();
  EXPECT_TRUE(b.isCancelled());
  EXPECT_FALSE(other.isCancelled());
}

TEST(Thread, NamesItselfAndJoinsWhenDestroyed) {
  std::string seenName;
  {
    core::Thread thread("a-rather-long-worker-name", [&] {
      char name[32] = {};
      // Reads the name from inside the thread itself; the 32-byte buffer is larger than any name
      // the platform keeps.
      pthread_getname_np(pthread_self(), name, sizeof name);
      seenName = name;
    });
  }                                        // joined here, so seenName is written
  EXPECT_EQ(seenName, "a-rather-long-w");  // the kernel keeps 15 bytes
}

TEST(Thread, DetachedThreadRunsOnItsOwn) {
  // The closure shares ownership of the counter, so the counter stays valid however long the
  // detached thread outlives the test.
  auto done = std::make_shared<Counter>();
  core::detachThread("detached", [done] { done->add(); });
  EXPECT_TRUE(done->waitFor(1));
}

TEST(CleanupScope, RunsItsCleanupsNewestFirstWhenItCloses) {
  std::vector<std::string> trace;
  {
    core::CleanupScope outer;
    core::CleanupScope::atEnd([&] { trace.push_back("outer 1"); });
    {
      core::CleanupScope item;
      core::CleanupScope::atEnd([&] { trace.push_back("item 1"); });
      core::CleanupScope::atEnd([&] {
        trace.push_back("item 2");
        // Registered while the item's scope closes: goes to the enclosing scope.
        core::CleanupScope::atEnd([&] { trace.push_back("late"); });
      });
      trace.push_back("item work");
    }
    trace.push_back("outer work");
  }
  // The item scope runs its cleanups newest first at its closing brace (item 2, then item 1).
  // "late" is added while that scope closes, so it goes to outer, where it is newest and runs
  // before outer 1.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"item work", "item 2", "item 1", "outer work", "late", "outer 1"}));
}

TEST(CleanupScope, ScopesBelongToTheirThreadAndUnscopedCleanupsRunAtThreadEnd) {
  std::vector<std::string> trace;
  // A scope on the main thread does not catch cleanups that another thread registers; the plain
  // std::thread has no scope, so its cleanup waits until that thread ends.
  core::CleanupScope mainScope;
  std::thread plain([&] {
    core::CleanupScope::atEnd([&] { trace.push_back("at thread end"); });
    trace.push_back("body");
  });
  plain.join();
  // join returns only after the thread has ended, so its cleanup has already run.
  EXPECT_EQ(trace, (std::vector<std::string>{"body", "at thread end"}));

  // Every core::Thread body runs inside a scope that closes before the thread ends.
  trace.clear();
  core::Thread scoped("scoped", [&] { core::CleanupScope::atEnd([&] { trace.push_back("scope closed"); }); });
  scoped.join();
  EXPECT_EQ(trace, (std::vector<std::string>{"scope closed"}));
}

TEST(Guarded, ConsumerWaitsForTheStateAProducerMakes) {
  core::Guarded<std::vector<int>> items;
  core::Thread producer("producer", [&] {
    for (int i = 0; i < 100; ++i) items.lock()->push_back(i);
  });
  // Waits with no limit for the producer's 100th push; the producer is not joined here because
  // core::Thread joins when it is destroyed at the end of the test.
  auto full = items.waitUntil([](const std::vector<int>& v) { return v.size() == 100; });
  for (int i = 0; i < 100; ++i) EXPECT_EQ((*full)[i], i);
}

TEST(Guarded, TimedWaitGivesUpWhenTheStateNeverComes) {
  core::Guarded<int> value{1};
  EXPECT_FALSE(value.waitUntil([](int v) { return v == 2; }, 0.02).has_value());
  EXPECT_FALSE(value.waitUntil([](int v) { return v == 2; }, -5).has_value());
  // A zero or negative limit still checks the state once: it fails at once when the state is
  // absent and succeeds when it already holds, as v == 1 does.
  auto now = value.waitUntil([](int v) { return v == 1; }, 0);
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(**now, 1);
}

}  // namespace
