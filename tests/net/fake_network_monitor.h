// A network monitor whose answers a test sets: routes by address, local addresses, connectivity and host
// names. It records which threads looked names up.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/net/network_monitor.h"

namespace testing_net {

// Every setter and every override takes mutex_, so a test may change answers on its own thread
// while the client queries from worker threads.
class FakeNetworkMonitor final : public net::NetworkMonitor {
 public:
  void setRoute(const char* address, net::Route route) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The address string must parse as IPv4, because the parse result is dereferenced unchecked.
    // Routes are keyed by the 32-bit value that routeTo looks up. Setting the same address again
    // replaces its route.
    routes_[net::IPv4Address::parse(address)->bits] = std::move(route);
  }
  void setLocalAddress(const char* address) {
    std::lock_guard<std::mutex> lock(mutex_);
    local_.insert(net::IPv4Address::parse(address)->bits);
  }
  void setConnectivity(net::Connectivity connectivity) {
    std::lock_guard<std::mutex> lock(mutex_);
    connectivity_ = connectivity;
  }
  // Replaces the host's whole list. An empty vector makes the host resolve to nothing, just as an
  // unknown host does.
  void setHost(const std::string& host, std::vector<const char*> addresses) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& list = hosts_[host];
    list.clear();
    for (const char* a : addresses) list.push_back(*net::IPv4Address::parse(a));
  }
  // Returns a copy, so the caller reads it without holding the lock while lookups go on.
  std::vector<std::thread::id> lookUpThreads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lookUpThreads_;
  }
  // Calls the change observers, as the system monitor does on the main thread.
  void announceChange() {
    // Copies the observers under the lock and calls them after releasing it. An observer may then
    // add or remove observers, which lock mutex_, without deadlocking. An observer removed during
    // the round is still called from the copy.
    std::map<uint64_t, std::function<void()>> observers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      observers = observers_;
    }
    for (auto& [id, observer] : observers) observer();
  }
  size_t observerCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return observers_.size();
  }

  std::optional<net::Route> routeTo(net::IPv4Address address) const override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = routes_.find(address.bits);
    if (it == routes_.end()) return std::nullopt;
    return it->second;
  }
  bool isLocalAddress(net::IPv4Address address) const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return local_.count(address.bits) != 0;
  }
  net::Connectivity connectivity() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return connectivity_;
  }
  // The calling thread is recorded before the lookup, so lookups of unknown hosts are counted too.
  std::vector<net::IPv4Address> resolveHost(const std::string& host) const override {
    std::lock_guard<std::mutex> lock(mutex_);
    lookUpThreads_.push_back(std::this_thread::get_id());
    auto it = hosts_.find(host);
    return it == hosts_.end() ? std::vector<net::IPv4Address>{} : it->second;
  }
  // Ids start at 1 and only grow, so they are never reused. Removing an id twice, or an unknown
  // id, erases nothing.
  uint64_t addChangeObserver(std::function<void()> observer) override {
    std::lock_guard<std::mutex> lock(mutex_);
    observers_[++lastId_] = std::move(observer);
    return lastId_;
  }
  void removeChangeObserver(uint64_t id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    observers_.erase(id);
  }

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, net::Route> routes_;
  std::set<uint32_t> local_;
  // Starts at Full, so a test that never calls setConnectivity sees a connected network.
  net::Connectivity connectivity_ = net::Connectivity::Full;
  std::map<std::string, std::vector<net::IPv4Address>> hosts_;
  // Mutable because resolveHost is const yet appends to it.
  mutable std::vector<std::thread::id> lookUpThreads_;
  std::map<uint64_t, std::function<void()>> observers_;
  uint64_t lastId_ = 0;
};

}  // namespace testing_net
