/*
 * Exercises the process-wide main RunLoop through gtest fixtures. VirtualRunLoop puts it on a
 * virtual clock that moves only through advanceBy, so deadline order and the time each callback
 * sees can be compared exactly. RealRunLoop and its FdWatch subclass use the monotonic clock and a
 * pipe to check real waits, quit, file-descriptor watches and the turn-timing probe from
 * loop_turns. Every fixture takes the same loop from RunLoop::main(), so a test must leave no due
 * work or watches behind. Worker threads only post into the loop, and what they post runs on the
 * main thread during runPending, runUntil, run or advanceBy.
 */
#include "platform/core/run_loop.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/loop_turns.h"

namespace {

using core::FdEvents;
using core::RunLoop;
using core::TaskId;

// Time stands still until a test moves it; every test leaves no pending work behind.
class VirtualRunLoop : public ::testing::Test {
 protected:
  // runPending drains work an earlier test left due before t0 is read, so every deadline here is
  // measured from a quiet loop.
  void SetUp() override {
    // A fresh virtual clock at 0, so that deadlines in these tests compare exactly.
    loop.useMonotonicClock();
    loop.useVirtualClock();
    loop.runPending();
    t0 = loop.now();
  }
  // The single shared loop; each test of every fixture here gets this same object.
  RunLoop& loop = RunLoop::main();
  double t0 = 0;
};

// The same loop on the monotonic clock, so waits take real time; TearDown returns it to the
// virtual clock for the tests that follow.
class RealRunLoop : public ::testing::Test {
 protected:
  void SetUp() override { loop.useMonotonicClock(); }
  void TearDown() override { loop.useVirtualClock(); }
  RunLoop& loop = RunLoop::main();
};

TEST_F(VirtualRunLoop, PostedTasksRunInOrderOnTheMainThread) {
  std::vector<int> order;
  for (int i = 0; i < 5; ++i)
    loop.post([&, i] {
      EXPECT_TRUE(loop.isMainThread());
      order.push_back(i);
      if (i == 1) loop.post([&] { order.push_back(100); });  // queued behind the ones already posted
    });
  EXPECT_TRUE(order.empty()) << "posting must not run anything";
  loop.runPending();
  // 100 comes last because the task posted from inside task 1 is queued behind tasks 2 to 4, yet
  // the same runPending call still runs it.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 100}));
}

TEST_F(VirtualRunLoop, TasksFromManyThreadsAllArriveEachThreadInOrder) {
  constexpr int kThreads = 4, kTasks = 200;
  std::vector<std::vector<int>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      EXPECT_FALSE(loop.isMainThread());
      for (int i = 0; i < kTasks; ++i) loop.post([&, t, i] { seen[t].push_back(i); });
    });
  for (auto& thread : threads) thread.join();
  // All workers are joined before runPending, so all 800 tasks are already queued; only the order
  // within each thread is checked, since threads interleave freely.
  loop.runPending();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t{kTasks});
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

TEST_F(VirtualRunLoop, TimersAndDelayedCallsFireInDeadlineOrderWithTheClockAtEachDeadline) {
  struct Item {
    double delay;
    bool timer;
    const char* label;
  };
  // Ties fire in the order they were scheduled, whatever their kind.
  const Item items[] = {{0.5, false, "c"}, {0.2, true, "a"},  {0.3, false, "b"},
                        {0.5, true, "d"},  {0.5, false, "e"}, {2.0, false, "late"}};
  std::vector<std::string> fired;
  std::vector<double> clockAtFire;
  std::vector<TaskId> ids;
  for (const Item& item : items) {
    auto record = [&, item] {
      fired.push_back(item.label);
      clockAtFire.push_back(loop.now() - t0);
    };
    // Non-repeating timers and delayed calls share one deadline order, and each call must return a
    // nonzero TaskId.
    ids.push_back(item.timer ? loop.scheduleTimer(item.delay, false, record)
                             : loop.performAfterDelay(item.delay, record));
  }
  for (TaskId id : ids) EXPECT_NE(id, TaskId{0});
  loop.runPending();
  EXPECT_TRUE(fired.empty()) << "nothing is due before time moves";

  // Advancing 1.0 fires a at 0.2, b at 0.3, then the three ties at 0.5 in scheduling order c, d,
  // e, even though c was scheduled before a; the clock reads each deadline as its callback runs
  // and ends at exactly 1.0.
  loop.advanceBy(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(clockAtFire, (std::vector<double>{0.2, 0.3, 0.5, 0.5, 0.5}));
  EXPECT_DOUBLE_EQ(loop.now() - t0, 1.0);

  // At 1.99 the 2.0 deadline is not yet reached; the further 0.01 reaches it.
  loop.advanceBy(0.99);
  EXPECT_EQ(fired.size(), 5u) << "2.0 is not reached at 1.99";
  loop.advanceBy(0.01);
  ASSERT_EQ(fired.size(), 6u);
  EXPECT_EQ(fired.back(), "late");
}

TEST_F(VirtualRunLoop, ChainedCallsAndPostedTasksRunInOrderWithinOneAdvance) {
  // An animation chain: each step schedules the next; posted tasks run before the next deadline.
  std::vector<std::string> steps;
  loop.performAfterDelay(0.3, [&] {
    // std::to_string prints six decimals, so substr(0, 3) turns "0.300000" into "0.3".
    steps.push_back("first@" + std::to_string(loop.now() - t0).substr(0, 3));
    loop.post([&] { steps.push_back("posted"); });
    loop.performAfterDelay(0.3, [&] {
      steps.push_back("second@" + std::to_string(loop.now() - t0).substr(0, 3));
      loop.performAfterDelay(
          0.0, [&] { steps.push_back("third@" + std::to_string(loop.now() - t0).substr(0, 3)); });
    });
  });
  loop.performAfterDelay(0.5, [&] { steps.push_back("other@0.5"); });
  // Within one advanceBy of 0.6: first runs at 0.3 and schedules second for 0.6; its posted task
  // runs before other at 0.5; third, given delay 0 from second, still runs inside this same
  // advance at 0.6.
  loop.advanceBy(0.6);
  EXPECT_EQ(steps, (std::vector<std::string>{"first@0.3", "posted", "other@0.5", "second@0.6", "third@0.6"}));
}

TEST_F(VirtualRunLoop, RepeatingTimerKeepsItsCadenceUntilInvalidated) {
  std::vector<double> ticks;
  // id is captured by reference and assigned before any tick, so the callback can invalidate its
  // own timer.
  TaskId id = 0;
  id = loop.scheduleTimer(0.25, true, [&] {
    ticks.push_back(loop.now() - t0);
    if (ticks.size() == 6) loop.invalidateTimer(id);  // from inside its own tick
  });
  loop.advanceBy(1.0);
  EXPECT_EQ(ticks, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  // Over the next 10 s only two more ticks arrive, because the sixth tick invalidates the timer
  // from inside its own callback.
  loop.advanceBy(10.0);
  EXPECT_EQ(ticks.size(), 6u);
}

TEST_F(VirtualRunLoop, OneShotTimerFiresOnceAndInvalidatedTimerNever) {
  int oneShot = 0, invalidated = 0;
  loop.scheduleTimer(0.1, false, [&] { ++oneShot; });
  const TaskId gone = loop.scheduleTimer(0.1, true, [&] { ++invalidated; });
  // Invalidated before its first tick, the repeating timer never fires, even across 5 s.
  loop.invalidateTimer(gone);
  loop.advanceBy(5.0);
  EXPECT_EQ(oneShot, 1);
  EXPECT_EQ(invalidated, 0);
}

TEST_F(VirtualRunLoop, DelayedCallsAreCancelledByIdAndByOwner) {
  int ownerA = 0, ownerB = 0, byId = 0, kept = 0, timerTicks = 0;
  const int a = 0, b = 0;  // any two distinct objects
  loop.performAfterDelay(
      0.1, [&] { ++ownerA; }, &a);
  loop.performAfterDelay(
      0.4, [&] { ++ownerA; }, &a);
  loop.performAfterDelay(
      0.2, [&] { ++ownerB; }, &b);
  const TaskId cancelled = loop.performAfterDelay(0.3, [&] { ++byId; });
  loop.performAfterDelay(0.3, [&] { ++kept; });
  const TaskId timer = loop.scheduleTimer(0.1, false, [&] { ++timerTicks; });

  // Cancelling by owner &a removes both of a's calls; cancelling by id removes only that one of
  // the two 0.3 calls; the null owner, the timer's id, 0 and an id never handed out must each be
  // ignored.
  loop.cancelDelayedCalls(&a);
  loop.cancelDelayedCall(cancelled);
  loop.cancelDelayedCalls(nullptr);  // cancels nothing
  loop.cancelDelayedCall(timer);     // a timer is not a delayed call
  loop.cancelDelayedCall(0);
  loop.cancelDelayedCall(987654321);

  loop.advanceBy(1.0);
  EXPECT_EQ(ownerA, 0);
  EXPECT_EQ(ownerB, 1);
  EXPECT_EQ(byId, 0);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(timerTicks, 1);
}

TEST_F(VirtualRunLoop, ACallCancelledFromInsideAnotherDueAtTheSameTimeNeverRuns) {
  std::vector<std::string> fired;
  const int owner = 0;
  TaskId victim = 0;
  // Scheduled first, the canceller runs before victim and survivor, which share its 0.5 deadline.
  // It removes victim even though victim is already due in this pass, and it removes the owned 0.7
  // call before that call is due.
  loop.performAfterDelay(0.5, [&] {
    fired.push_back("canceller");
    loop.cancelDelayedCall(victim);
    loop.cancelDelayedCalls(&owner);
  });
  // victim is captured by reference and assigned here, before the canceller ever runs.
  victim = loop.performAfterDelay(0.5, [&] { fired.push_back("victim"); });
  loop.performAfterDelay(
      0.7, [&] { fired.push_back("owned"); }, &owner);
  loop.performAfterDelay(0.5, [&] { fired.push_back("survivor"); });
  loop.advanceBy(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"canceller", "survivor"}));
}

TEST_F(VirtualRunLoop, ZeroAndNegativeDelaysRunOnTheNextPass) {
  std::vector<std::string> fired;
  loop.performAfterDelay(0, [&] {
    fired.push_back("zero");
    loop.performAfterDelay(0, [&] { fired.push_back("scheduled by zero"); });
  });
  loop.performAfterDelay(-3, [&] { fired.push_back("negative"); });
  EXPECT_TRUE(fired.empty());
  loop.runPending();
  // The 0 and -3 delays are due at once. negative was queued before the call that zero schedules
  // while running, so it runs first, and that new zero-delay call still runs within the same
  // runPending.
  EXPECT_EQ(fired, (std::vector<std::string>{"zero", "negative", "scheduled by zero"}));
  EXPECT_EQ(loop.now(), t0) << "running pending work does not move virtual time";
}

TEST_F(VirtualRunLoop, PendingDeadlinesKeepTheirRemainingDelayAcrossClockChanges) {
  int fired = 0;
  // A 10 s delay survives a switch to the monotonic clock and back. Once useVirtualClock resets
  // now() to 0, the call still needs its full delay, so it is not due at 9.9 and fires at 10.0.
  loop.performAfterDelay(10.0, [&] { ++fired; });
  loop.useMonotonicClock();
  loop.runPending();
  EXPECT_EQ(fired, 0);
  loop.useVirtualClock();
  EXPECT_EQ(loop.now(), 0.0);
  loop.advanceBy(9.9);
  EXPECT_EQ(fired, 0);
  loop.advanceBy(0.1);
  EXPECT_EQ(fired, 1);
}

// A second headless host in one process asks for the virtual clock again: it starts at 0 again, so that
// frames fall at the same times whatever ran before.
TEST_F(VirtualRunLoop, AskedForAgainTheVirtualClockRestartsAtZeroAndDeadlinesKeepTheirDelay) {
  int fired = 0;
  loop.performAfterDelay(1.0, [&] { ++fired; });
  // With 0.25 of the 1.0 delay gone, restarting the virtual clock at 0 leaves 0.75 to wait:
  // nothing has fired at 0.5, and the call fires once 0.75 is reached.
  loop.advanceBy(0.25);
  loop.useVirtualClock();
  EXPECT_EQ(loop.now(), 0.0);
  loop.advanceBy(0.5);
  EXPECT_EQ(fired, 0);
  loop.advanceBy(0.25);
  EXPECT_EQ(fired, 1);
}

TEST_F(VirtualRunLoop, PostAndWaitFromAWorkerBlocksUntilTheMainThreadRanTheTask) {
  std::atomic<bool> workerDone{false};
  int value = 0;
  bool ranOnMain = false;
  std::thread worker([&] {
    loop.postAndWait([&] {
      ranOnMain = loop.isMainThread();
      value = 42;
    });
    // Seen without further synchronisation: postAndWait returns only after the task has run.
    EXPECT_EQ(value, 42);
    loop.post([&] { workerDone = true; });  // runUntil looks at its condition after each piece of work
  });
  // The main thread drives the loop while the worker is blocked in postAndWait; the 10 s timeout
  // turns a hang into a failure.
  EXPECT_TRUE(loop.runUntil([&] { return workerDone.load(); }, 10.0));
  worker.join();
  EXPECT_TRUE(ranOnMain);

  bool inline_ = false;
  loop.postAndWait([&] { inline_ = true; });
  EXPECT_TRUE(inline_) << "on the main thread the task runs at once";
}

TEST_F(RealRunLoop, DelayedCallWaitsAtLeastItsDelayInRealTime) {
  const double start = loop.now();
  double firedAt = 0;
  loop.performAfterDelay(0.05, [&] { firedAt = loop.now(); });
  EXPECT_TRUE(loop.runUntil([&] { return firedAt > 0; }, 10.0));
  // start and firedAt both come from the monotonic clock, so their difference is real elapsed
  // time.
  EXPECT_GE(firedAt - start, 0.05);
}

TEST_F(RealRunLoop, RunUntilGivesUpAfterItsTimeout) {
  EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
  // A condition that is already true makes runUntil return true even with a zero timeout.
  EXPECT_TRUE(loop.runUntil([] { return true; }, 0));
}

TEST_F(RealRunLoop, QuitFromAWorkerEndsRun) {
  // The worker only posts; quit itself runs on the main thread, inside run.
  std::thread worker([&] { loop.post([&] { loop.quit(); }); });
  loop.run();  // returns only through quit()
  worker.join();
  SUCCEED();
}

TEST_F(RealRunLoop, QuitFromATimerEndsRunAfterOtherWork) {
  std::vector<std::string> fired;
  loop.performAfterDelay(0.01, [&] { fired.push_back("first"); });
  loop.scheduleTimer(0.03, false, [&] {
    fired.push_back("quit");
    loop.quit();
  });
  loop.run();
  // first, due at 0.01, runs before the 0.03 timer quits, and run returns only after the quitting
  // callback.
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "quit"}));
}

// A RealRunLoop test that also owns a pipe, with fds[0] the read end and fds[1] the write end. A
// test that closes an end sets it to -1 so TearDown does not close it again.
class FdWatch : public RealRunLoop {
 protected:
  void SetUp() override {
    RealRunLoop::SetUp();
    ASSERT_EQ(pipe(fds), 0);
  }
  void TearDown() override {
    for (int fd : fds)
      if (fd >= 0) close(fd);
    RealRunLoop::TearDown();
  }
  int fds[2] = {-1, -1};
};

TEST_F(FdWatch, ReportsReadableDataWrittenByAnotherThread) {
  std::string received;
  const TaskId id = loop.watchFd(fds[0], FdEvents::Readable, [&](FdEvents ready) {
    EXPECT_TRUE(loop.isMainThread());
    EXPECT_TRUE(core::hasEvent(ready, FdEvents::Readable));
    char buffer[16];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    // received accumulates across calls, since the four bytes may arrive over more than one read.
    if (n > 0) received.append(buffer, static_cast<size_t>(n));
  });
  ASSERT_NE(id, TaskId{0});
  std::thread writer([&] { ASSERT_EQ(write(fds[1], "ping", 4), 4); });
  EXPECT_TRUE(loop.runUntil([&] { return received == "ping"; }, 10.0));
  writer.join();
  // Removed before TearDown closes the pipe, so the shared loop keeps no watch on a closed fd.
  loop.removeWatch(id);
}

TEST_F(FdWatch, ReportsWritableAndStopsOnceRemovedEvenFromItsOwnCallback) {
  int calls = 0;
  TaskId id = 0;
  // An empty pipe's write end is writable at once; Readable is asked for as well but must never be
  // reported for it.
  id = loop.watchFd(fds[1], FdEvents::Writable | FdEvents::Readable, [&](FdEvents ready) {
    EXPECT_TRUE(core::hasEvent(ready, FdEvents::Writable));
    EXPECT_FALSE(core::hasEvent(ready, FdEvents::Readable));
    ++calls;
    loop.removeWatch(id);
  });
  EXPECT_TRUE(loop.runUntil([&] { return calls > 0; }, 10.0));
  // Another 0.05 s of running shows that a watch removed inside its own first call is not called
  // again.
  loop.runUntil([] { return false; }, 0.05);
  EXPECT_EQ(calls, 1);
}

// A loop run inside a watch's callback while the fd is still readable: the callback is not called inside
// itself, the inner loop does not spin on the fd, and the watch is called again once the callback returned.
TEST_F(FdWatch, AWatchIsNotCalledInsideItsOwnCallbackNorSpinsTheLoopRunThere) {
  int depth = 0, deepest = 0, calls = 0;
  double innerCpu = -1;
  const TaskId id = loop.watchFd(fds[0], FdEvents::Readable, [&](FdEvents) {
    ++calls;
    deepest = std::max(deepest, ++depth);
    if (calls == 1) {
      timespec before{}, after{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
      // On the first call the byte is still unread while the loop runs for 0.2 s inside the
      // callback.
      loop.runUntil([] { return false; }, 0.2);
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
      innerCpu = static_cast<double>(after.tv_sec - before.tv_sec) +
                 static_cast<double>(after.tv_nsec - before.tv_nsec) * 1e-9;
    } else {
      char c;
      (void)!read(fds[0], &c, 1);
    }
    --depth;
  });
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  // calls reaching 2 shows the watch is called again after its first callback returned; deepest
  // staying 1 shows it was never called inside that callback.
  EXPECT_TRUE(loop.runUntil([&] { return calls >= 2; }, 5));
  loop.removeWatch(id);
  EXPECT_EQ(deepest, 1);
  EXPECT_GE(innerCpu, 0);
  EXPECT_LT(innerCpu, 0.1);  // the 0.2 s inner loop waited rather than polling the ready fd again and again
}

TEST_F(FdWatch, HangUpCountsAsReadableSoTheReaderSeesEndOfFile) {
  bool sawEnd = false;
  const TaskId id = loop.watchFd(fds[0], FdEvents::Readable, [&](FdEvents) {
    char c;
    // A read of 0 bytes is end of file, which the watch reports as readable once the write end is
    // closed.
    sawEnd = read(fds[0], &c, 1) == 0;
  });
  close(fds[1]);
  fds[1] = -1;
  EXPECT_TRUE(loop.runUntil([&] { return sawEnd; }, 10.0));
  loop.removeWatch(id);
}

// Keeps the calling thread's processor busy for that long.
void spendProcessorSeconds(double seconds) {
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  // Spins on the thread's own processor clock instead of sleeping, so both wall time and processor
  // time grow by at least seconds.
  const double end = cpu() + seconds;
  while (cpu() < end) {
  }
}

TEST_F(RealRunLoop, TheStallProbeTakesEachTurnOnItsOwnInRealAndProcessorTime) {
  struct Case {
    const char* name;
    std::function<void()> turn;
    double minWall, maxWall, minCpu, maxCpu;
  };
  // Each case gives wall and processor bounds for the longest turn: busy spends 0.06 s of
  // processor, while waiting sleeps 60 ms and must stay under 0.03 s of processor.
  const Case cases[] = {
      {"busy", [] { spendProcessorSeconds(0.06); }, 0.06, 10, 0.06, 10},
      {"waiting", [] { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }, 0.06, 10, 0, 0.03},
      // The loop run again inside a turn: the turns run there count one by one, and the waiting in it is
      // not the outer turn's. Counted as one, the outer turn would last the whole second; the turn run
      // there, 10 ms of the processor, stays below 0.9 s unless a busy machine stretches it ninetyfold.
      {"running the loop again",
       [this] {
         loop.post([] { spendProcessorSeconds(0.01); });
         loop.runUntil([] { return false; }, 1.0);
       },
       0.01, 0.9, 0.01, 0.15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is reset for each case, so an earlier case's longer turn cannot set the maximum
    // that is checked.
    core::resetLongestMainLoopTurn();
    core::runAsMainLoopTurn(c.turn);
    EXPECT_GE(core::longestMainLoopTurnSeconds(), c.minWall);
    EXPECT_LT(core::longestMainLoopTurnSeconds(), c.maxWall);
    EXPECT_GE(core::longestMainLoopTurnCpuSeconds(), c.minCpu);
    EXPECT_LT(core::longestMainLoopTurnCpuSeconds(), c.maxCpu);
  }
}

TEST_F(FdWatch, AWatchWhoseFdIsClosedUnderItIsDropped) {
  int calls = 0;
  const TaskId id = loop.watchFd(fds[0], FdEvents::Readable, [&](FdEvents) { ++calls; });
  // The watched read end is closed while still watched: the callback must never run, and removing
  // the stale id afterwards must do nothing.
  close(fds[0]);
  fds[0] = -1;
  loop.runUntil([] { return false; }, 0.05);
  EXPECT_EQ(calls, 0);
  loop.removeWatch(id);  // already gone: nothing happens
}

TEST_F(FdWatch, RefusesBadRequests) {
  auto never = [](FdEvents) { ADD_FAILURE() << "must not be called"; };
  // A negative fd and an empty event mask are each refused with id 0 and no watch made; removing 0
  // or an unknown id is ignored.
  EXPECT_EQ(loop.watchFd(-1, FdEvents::Readable, never), TaskId{0});
  EXPECT_EQ(loop.watchFd(fds[0], static_cast<FdEvents>(0), never), TaskId{0});
  loop.removeWatch(0);
  loop.removeWatch(123456789);
}

}  // namespace
