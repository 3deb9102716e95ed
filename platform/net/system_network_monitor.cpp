// The real system's network monitor: the kernel's routing table and interface list for routes and local
// addresses (plain reads, safe from any thread), GIO's network monitor for connectivity and change signals
// (used on the main thread only, where its signals arrive), and GIO's resolver for host names.
#include <gio/gio.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/net/interface_kind.h"
#include "platform/net/network_monitor.h"
#include "platform/net/route_table.h"

namespace net {

namespace {

// Read afresh on every routeTo(), so route answers follow the table with no caching and no change
// signal.
constexpr const char* kRouteTablePath = "/proc/net/route";
constexpr const char* kSysfsNetDirectory = "/sys/class/net";

// FULL, and any value this switch does not list, maps to Full.
Connectivity fromGio(GNetworkConnectivity connectivity) {
  switch (connectivity) {
    case G_NETWORK_CONNECTIVITY_LOCAL:
      return Connectivity::Local;
    case G_NETWORK_CONNECTIVITY_LIMITED:
      return Connectivity::Limited;
    case G_NETWORK_CONNECTIVITY_PORTAL:
      return Connectivity::Portal;
    case G_NETWORK_CONNECTIVITY_FULL:
      break;
  }
  return Connectivity::Full;
}

// connectivity_ is written on the main thread and read from any thread, hence atomic; observers_
// and lastObserverId_ are guarded by mutex_; routes, local addresses and look-ups keep no state.
class SystemNetworkMonitor final : public NetworkMonitor {
 public:
  SystemNetworkMonitor() = default;
  SystemNetworkMonitor(const SystemNetworkMonitor&) = delete;
  SystemNetworkMonitor& operator=(const SystemNetworkMonitor&) = delete;

  // The object is never destroyed (see systemNetworkMonitor()), so the signal's pointer to it stays valid.
  void attachToGio() {
    gioMonitor_ = g_network_monitor_get_default();
    if (!gioMonitor_) {
      core::log("Network monitor: GIO has none; connectivity is assumed full");
      return;
    }
    // Read now so the value is current before the first change signal; until this runs, the
    // initial Full stands.
    connectivity_.store(fromGio(g_network_monitor_get_connectivity(gioMonitor_)));
    // onNetworkChanged is static and reaches the object through the user-data pointer, matching
    // the signal's monitor, available and data arguments.
    g_signal_connect(gioMonitor_, "network-changed", G_CALLBACK(&SystemNetworkMonitor::onNetworkChanged),
                     this);
  }

  std::optional<Route> routeTo(IPv4Address address) const override {
    std::ifstream file(kRouteTablePath);
    std::stringstream text;
    // A table that cannot be opened reads as empty text, which gives no routes and so no route.
    text << file.rdbuf();
    const auto entry = bestRoute(parseRouteTable(text.str()), address);
    if (!entry) return std::nullopt;
    // A route without a gateway leads to an attached network, hence direct.
    return Route{entry->interfaceName, interfaceKind(kSysfsNetDirectory, entry->interfaceName),
                 !entry->viaGateway};
  }

  bool isLocalAddress(IPv4Address address) const override {
    if ((address.bits >> 24) == 127) return true;
    ifaddrs* list = nullptr;
    // When the interface list cannot be read, the address counts as not local and routing decides
    // instead.
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* item = list; item && !found; item = item->ifa_next) {
      // Entries without an address and non-IPv4 entries are skipped; the loop stops at the first
      // match.
      if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET) continue;
      const auto* inet = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
      found = IPv4Address::fromInAddr(inet->sin_addr) == address;
    }
    freeifaddrs(list);
    return found;
  }

  Connectivity connectivity() const override { return connectivity_.load(); }

  std::vector<IPv4Address> resolveHost(const std::string& host) const override {
    // The default resolver comes back with a reference of its own, released just after the
    // blocking call.
    GResolver* resolver = g_resolver_get_default();
    GError* error = nullptr;
    GList* addresses = g_resolver_lookup_by_name_with_flags(
        resolver, host.c_str(), G_RESOLVER_NAME_LOOKUP_FLAGS_IPV4_ONLY, nullptr, &error);
    g_object_unref(resolver);
    std::vector<IPv4Address> result;
    // A null list means failure; error may still be null, hence the fallback text.
    if (!addresses) {
      core::log("Host look-up of %s failed: %s", host.c_str(), error ? error->message : "no answer");
      g_clear_error(&error);
      return result;
    }
    for (GList* item = addresses; item; item = item->next) {
      GInetAddress* address = G_INET_ADDRESS(item->data);
      // The look-up asked for IPv4 only, but the family is checked again before four bytes are
      // copied.
      if (g_inet_address_get_family(address) != G_SOCKET_FAMILY_IPV4) continue;
      in_addr raw{};
      memcpy(&raw, g_inet_address_to_bytes(address), sizeof raw);
      result.push_back(IPv4Address::fromInAddr(raw));
    }
    // Frees the list and drops each address's reference.
    g_resolver_free_addresses(addresses);
    return result;
  }

  uint64_t addChangeObserver(std::function<void()> observer) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pre-increment, so the first id is 1 and 0 is never handed out.
    const uint64_t id = ++lastObserverId_;
    observers_.emplace(id, std::move(observer));
    return id;
  }

  void removeChangeObserver(uint64_t id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    observers_.erase(id);
  }

 private:
  static void onNetworkChanged(GNetworkMonitor* gioMonitor, gboolean /*available*/, gpointer data) {
    auto* self = static_cast<SystemNetworkMonitor*>(data);
    // Stored before any observer runs, so an observer that asks for flags sees the new
    // connectivity.
    self->connectivity_.store(fromGio(g_network_monitor_get_connectivity(gioMonitor)));
    std::map<uint64_t, std::function<void()>> observers;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      // Observers run on a copy and outside the lock, so they may add or remove observers without
      // deadlock or breaking the iteration; observers added during this round are first called at
      // the next change.
      observers = self->observers_;
    }
    for (auto& [id, observer] : observers) {
      // An earlier observer may have removed this one; a removed observer is not called again.
      bool stillThere;
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        stillThere = self->observers_.count(id) != 0;
      }
      if (stillThere) observer();
    }
  }

  GNetworkMonitor* gioMonitor_ = nullptr;  // GIO's process-wide monitor, not owned
  std::atomic<Connectivity> connectivity_{Connectivity::Full};
  mutable std::mutex mutex_;
  std::map<uint64_t, std::function<void()>> observers_;
  uint64_t lastObserverId_ = 0;
};

// The replacement set by tests; null means the system monitor is used.
std::mutex gDefaultMutex;
std::shared_ptr<NetworkMonitor> gReplacement;

}  // namespace

std::shared_ptr<NetworkMonitor> systemNetworkMonitor() {
  // Made once and never destroyed: workers and GIO's signal may still use it while the process exits.
  static std::shared_ptr<SystemNetworkMonitor>* const monitor = [] {
    auto* made = new std::shared_ptr<SystemNetworkMonitor>(std::make_shared<SystemNetworkMonitor>());
    core::RunLoop& loop = core::RunLoop::main();
    // GIO's signals arrive on the main thread, so attaching happens there; the posted task holds
    // its own shared copy.
    if (loop.isMainThread()) {
      (*made)->attachToGio();
    } else {
      loop.post([shared = *made] { shared->attachToGio(); });
    }
    return made;
  }();
  return *monitor;
}

std::shared_ptr<NetworkMonitor> defaultNetworkMonitor() {
  {
    std::lock_guard<std::mutex> lock(gDefaultMutex);
    // Copied under the lock, so a concurrent setDefaultNetworkMonitor() cannot release it midway.
    if (gReplacement) return gReplacement;
  }
  return systemNetworkMonitor();
}

void setDefaultNetworkMonitor(std::shared_ptr<NetworkMonitor> monitor) {
  std::lock_guard<std::mutex> lock(gDefaultMutex);
  // Probes already made keep the monitor they were given; only later defaultNetworkMonitor() calls
  // see the change.
  gReplacement = std::move(monitor);
}

}  // namespace net
