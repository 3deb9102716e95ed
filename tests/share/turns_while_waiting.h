// Whether the window's main loop keeps turning while slow work is under way, counted in turns rather than
// timed: a turn is a frame of the screen's clock and a short slice of real time for the workers and the
// sockets. Slow work here lasts a number of turns, not seconds: the fake service holds each answer until
// the main loop has turned that often with it on its way, and a worker's job waits for as many turns. A
// view that waited for its call on the main thread (or in a loop of its own run inside one turn) never
// sees those turns: its call is never answered and ends with the client's time-out, its job gives up
// without them. The counts are the same however busy the machine is.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "tests/share/fakes/fake_service.h"

namespace share_test {

// Turns the main loop until done() holds or `seconds` of real time have passed (a bound only a view that
// never gets there reaches), calling turned() after each turn. Answers done().
inline bool turnMainLoopUntil(host::HeadlessHost& host, const std::function<bool()>& done,
                              const std::function<void()>& turned, double seconds = 90) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    host.advance(0.01);
    core::RunLoop::main().runUntil(done, 0.01);
    turned();
  }
  return true;
}

// Holds every answer of the fake from now on until the main loop has turned `turnsPerAnswer` times with a
// call on its way; the answers held meanwhile then leave together.
class AnswersAfterTurns {
 public:
  AnswersAfterTurns(share_fakes::FakeService& fake, int turnsPerAnswer)
      : fake_(fake), turnsPerAnswer_(turnsPerAnswer), released_(fake.requests().size()) {
    fake_.holdAnswers();
  }
  ~AnswersAfterTurns() { fake_.releaseAnswers(); }
  AnswersAfterTurns(const AnswersAfterTurns&) = delete;
  AnswersAfterTurns& operator=(const AnswersAfterTurns&) = delete;

  // Turns the main loop as turnMainLoopUntil does, letting the answers go after their turns.
  bool turnUntil(host::HeadlessHost& host, const std::function<bool()>& done, double seconds = 90) {
    return turnMainLoopUntil(
        host, done, [this] { turned(); }, seconds);
  }
  // How many times answers were let go, and how many calls those answered.
  int releases() const { return releases_; }
  size_t callsAnswered() const { return released_ - firstCall_; }

 private:
  void turned() {
    if (fake_.requests().size() == released_ || ++turnsHeld_ < turnsPerAnswer_) return;
    released_ = fake_.requests().size();
    turnsHeld_ = 0;
    ++releases_;
    fake_.releaseAnswers();
    // The next call comes only after these answers: holding again before they have left would hold them
    // too.
    fake_.waitForAnswers(released_);
    fake_.holdAnswers();
  }

  share_fakes::FakeService& fake_;
  const int turnsPerAnswer_;
  size_t released_;
  const size_t firstCall_ = released_;
  int turnsHeld_ = 0;
  int releases_ = 0;
};

}  // namespace share_test
