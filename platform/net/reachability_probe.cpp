/*
 * Turns what a NetworkMonitor reports into reachability flags: for addresses directly, and for
 * host names after a resolver look-up. flagsForAddress() is the one place flags are built, and
 * flagsForHost() resolves a name and reuses it for each address. A probe holds its monitor, its
 * address or name, and an observer id. flags() answers on the calling thread. lookUpFlags() moves
 * a name's look-up onto a shared worker queue and posts the answer to the main run loop.
 * startWatching() and stopWatching() register and drop one change observer on the monitor, and the
 * destructor drops it too.
 */
#include "platform/net/reachability_probe.h"

#include <atomic>
#include <utility>

#include "platform/core/concurrent_queue.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"

namespace net {

namespace {

// The longest name DNS allows in text form; longer names are refused before any look-up is asked
// for.
constexpr size_t kMaxHostNameLength = 253;

// Host look-ups wait on the network, so they get threads of their own rather than the caller's.
core::ConcurrentQueue& lookUpQueue() {
  // Never destroyed: a look-up may still be running while the process exits.
  static core::ConcurrentQueue* const queue = new core::ConcurrentQueue("host look-up", 4);
  return *queue;
}

}  // namespace

ReachabilityFlags flagsForAddress(const NetworkMonitor& monitor, IPv4Address address) {
  // This machine's own addresses, loopback included, count as reachable and direct without
  // consulting any route.
  if (monitor.isLocalAddress(address)) return kReachable | kIsLocalAddress | kIsDirect;
  const std::optional<Route> route = monitor.routeTo(address);
  // When no route covers the address, not even a default one, it is unreachable and every flag is
  // 0.
  if (!route) return 0;
  ReachabilityFlags flags = kReachable;
  if (route->direct) flags |= kIsDirect;
  if (route->kind == InterfaceKind::Cellular) flags |= kIsWWAN;
  if (!route->direct) {
    // Traffic through a gateway only gets out when the network beyond it lets it.
    switch (monitor.connectivity()) {
      // Example: a route through a gateway on a cellular link while a portal is up gives
      // kReachable|kIsWWAN|kConnectionRequired|kInterventionRequired; on an attached network the
      // same portal adds nothing.
      case Connectivity::Portal:
        flags |= kConnectionRequired | kInterventionRequired;
        break;
      case Connectivity::Limited:
        flags |= kConnectionRequired;
        break;
      case Connectivity::Local:
      case Connectivity::Full:
        break;
    }
  }
  return flags;
}

bool isAcceptableHostName(const std::string& host) {
  if (host.empty() || host.size() > kMaxHostNameLength) return false;
  for (char c : host) {
    const auto byte = static_cast<unsigned char>(c);
    // Rejects space, every control byte below it, and DEL; bytes from 0x80 up pass, so UTF-8 names
    // are accepted.
    if (byte <= ' ' || byte == 0x7F) return false;
  }
  return true;
}

std::shared_ptr<ReachabilityProbe> ReachabilityProbe::forAddress(IPv4Address address,
                                                                 std::shared_ptr<NetworkMonitor> monitor) {
  if (!monitor) return nullptr;
  return std::shared_ptr<ReachabilityProbe>(new ReachabilityProbe(std::move(monitor), address, {}));
}

std::shared_ptr<ReachabilityProbe> ReachabilityProbe::forHostName(const std::string& host,
                                                                  std::shared_ptr<NetworkMonitor> monitor) {
  if (!monitor || !isAcceptableHostName(host)) return nullptr;
  // When the name parses as an IPv4 address, address_ is set and the probe answers like an address
  // probe, never looking it up.
  return std::shared_ptr<ReachabilityProbe>(
      new ReachabilityProbe(std::move(monitor), IPv4Address::parse(host), host));
}

ReachabilityProbe::ReachabilityProbe(std::shared_ptr<NetworkMonitor> monitor,
                                     std::optional<IPv4Address> address, std::string host)
    : monitor_(std::move(monitor)), address_(address), host_(std::move(host)) {}

ReachabilityProbe::~ReachabilityProbe() {
  stopWatching();
}

ReachabilityFlags ReachabilityProbe::flagsForHost(const NetworkMonitor& monitor, const std::string& host) {
  const std::vector<IPv4Address> addresses = monitor.resolveHost(host);
  // Addresses are tried in the resolver's order and the first one with a route wins; an empty or
  // failed look-up, or no routed address, gives 0.
  for (IPv4Address address : addresses) {
    const ReachabilityFlags flags = flagsForAddress(monitor, address);
    if (flags & kReachable) return flags;
  }
  return 0;
}

ReachabilityFlags ReachabilityProbe::flags() const {
  if (address_) return flagsForAddress(*monitor_, *address_);
  if (core::RunLoop::main().isMainThread()) {
    // Static, so the warning is logged once per process, whichever probe asks first.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) {
      core::log(
          "Reachability of %s asked on the main thread: answered from the Internet route, not looked up",
          host_.c_str());
    }
    // Address 0 is matched only by routes whose masked destination is 0, in a usual table the
    // default route, so this is the route any public host would take.
    return flagsForAddress(*monitor_, IPv4Address{0});
  }
  return flagsForHost(*monitor_, host_);
}

void ReachabilityProbe::lookUpFlags(std::function<void(ReachabilityFlags)> done) const {
  if (!done) return;
  if (address_) {
    const ReachabilityFlags flags = flagsForAddress(*monitor_, *address_);
    // Posted even though the answer is ready, so done always runs later on the main thread and
    // never inside this call.
    core::RunLoop::main().post([done = std::move(done), flags] { done(flags); });
    return;
  }
  // Captures the monitor and the name by value rather than this, which is what lets the probe be
  // dropped while the look-up runs.
  lookUpQueue().async([monitor = monitor_, host = host_, done = std::move(done)]() mutable {
    const ReachabilityFlags flags = flagsForHost(*monitor, host);
    core::RunLoop::main().post([done = std::move(done), flags] { done(flags); });
  });
}

bool ReachabilityProbe::startWatching(std::function<void()> changed) {
  // observerId_ of 0 means not watching, which relies on the monitor never handing out 0 as an id.
  if (observerId_ != 0 || !changed || !core::RunLoop::main().isMainThread()) return false;
  observerId_ = monitor_->addChangeObserver(std::move(changed));
  return observerId_ != 0;
}

void ReachabilityProbe::stopWatching() {
  // Does nothing when not watching, so an explicit stop followed by the destructor's call removes
  // the observer only once.
  if (observerId_ == 0) return;
  monitor_->removeChangeObserver(observerId_);
  observerId_ = 0;
}

}  // namespace net
