// A lock that carries an integer condition: take it only when the condition has a given value, and set the
// value as you release it. Two threads hand work over with it: one does lockWhenCondition(0) ...
// unlockWithCondition(1), the other waits with lockWhenCondition(1).
//
// The lock is not tied to the thread that took it; whoever holds it logically releases it.
#pragma once

#include <condition_variable>
#include <mutex>

namespace core {

class ConditionLock {
 public:
  explicit ConditionLock(int condition = 0) : condition_(condition) {}
  ConditionLock(const ConditionLock&) = delete;
  ConditionLock& operator=(const ConditionLock&) = delete;

  void lock();                              // whatever the condition
  bool tryLock();                           // takes it when free; never waits
  void unlock();                            // keeps the condition
  void lockWhenCondition(int condition);    // waits until free and at that condition
  void unlockWithCondition(int condition);  // sets the condition and releases
  int condition() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool locked_ = false;
  int condition_;
};

}  // namespace core
