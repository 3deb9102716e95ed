#include "foundation/reachability.h"

#include <arpa/inet.h>

#include <utility>

#include "platform/core/log.h"
#include "platform/core/notification_center.h"

namespace quilt {

namespace {

// 169.254.0.0, the link-local network a local Wi-Fi question asks about.
constexpr uint32_t kLinkLocalNetwork = 0xA9FE0000;

sockaddr_in ipv4SocketAddress(uint32_t hostOrderAddress) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(hostOrderAddress);
  return address;
}

void logFlags(net::ReachabilityFlags flags, const char* name) {
  core::log("%s", reachabilityFlagsDescription(flags, name).c_str());
}

}  // namespace

std::string reachabilityFlagsDescription(net::ReachabilityFlags flags, const char* name) {
  const auto mark = [flags](net::ReachabilityFlags flag, char letter) {
    return (flags & flag) ? letter : '-';
  };
  std::string text = "Reachability Flag Status: ";
  text += mark(net::kIsWWAN, 'W');
  text += mark(net::kReachable, 'R');
  text += ' ';
  text += mark(net::kTransientConnection, 't');
  text += mark(net::kConnectionRequired, 'c');
  text += mark(net::kConnectionOnTraffic, 'C');
  text += mark(net::kInterventionRequired, 'i');
  text += mark(net::kConnectionOnDemand, 'D');
  text += mark(net::kIsLocalAddress, 'l');
  text += mark(net::kIsDirect, 'd');
  text += ' ';
  text += name;
  return text;
}

Reachability::Reachability(std::shared_ptr<net::ReachabilityProbe> probe, bool localWiFi)
    : reachabilityRef_(std::move(probe)), localWiFiRef_(localWiFi) {}

Reachability::~Reachability() {
  stopNotifer();
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName) {
  auto probe = net::ReachabilityProbe::forHostName(hostName);
  if (!probe) return nullptr;
  return std::shared_ptr<Reachability>(new Reachability(std::move(probe), false));
}

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(const sockaddr_in& hostAddress) {
  if (hostAddress.sin_family != AF_INET) return nullptr;
  auto probe = net::ReachabilityProbe::forAddress(net::IPv4Address::fromInAddr(hostAddress.sin_addr));
  if (!probe) return nullptr;
  return std::shared_ptr<Reachability>(new Reachability(std::move(probe), false));
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
  return reachabilityWithAddress(ipv4SocketAddress(0));
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi() {
  auto probe = net::ReachabilityProbe::forAddress(
      net::IPv4Address::fromInAddr(ipv4SocketAddress(kLinkLocalNetwork).sin_addr));
  if (!probe) return nullptr;
  return std::shared_ptr<Reachability>(new Reachability(std::move(probe), true));
}

NetworkStatus Reachability::networkStatusForFlags(net::ReachabilityFlags flags) {
  logFlags(flags, "networkStatusForFlags");
  if (!(flags & net::kReachable)) return kNotReachable;
  if (flags & net::kIsWWAN) return kReachableViaWWAN;
  if (!(flags & net::kConnectionRequired)) return kReachableViaWiFi;
  // A connection made on demand or by traffic comes up by itself unless the user has to step in.
  const bool automatic = (flags & (net::kConnectionOnDemand | net::kConnectionOnTraffic)) != 0;
  if (automatic && !(flags & net::kInterventionRequired)) return kReachableViaWiFi;
  return kNotReachable;
}

NetworkStatus Reachability::localWiFiStatusForFlags(net::ReachabilityFlags flags) {
  logFlags(flags, "localWiFiStatusForFlags");
  const net::ReachabilityFlags needed = net::kReachable | net::kIsDirect;
  return (flags & needed) == needed ? kReachableViaWiFi : kNotReachable;
}

NetworkStatus Reachability::statusForFlags(net::ReachabilityFlags flags) const {
  return localWiFiRef_ ? localWiFiStatusForFlags(flags) : networkStatusForFlags(flags);
}

NetworkStatus Reachability::currentReachabilityStatus() const {
  return statusForFlags(reachabilityRef_->flags());
}

void Reachability::lookUpReachabilityStatus(std::function<void(NetworkStatus)> done) const {
  if (!done) return;
  const bool localWiFi = localWiFiRef_;
  reachabilityRef_->lookUpFlags([localWiFi, done = std::move(done)](net::ReachabilityFlags flags) {
    done(localWiFi ? localWiFiStatusForFlags(flags) : networkStatusForFlags(flags));
  });
}

bool Reachability::connectionRequired() const {
  return (reachabilityRef_->flags() & net::kConnectionRequired) != 0;
}

bool Reachability::startNotifer() {
  // The notification names no instance: a notification carries values only, so an observer asks the
  // instance it holds itself.
  return reachabilityRef_->startWatching(
      [] { core::NotificationCenter::defaultCenter().post(kNetworkReachabilityChangedNotification); });
}

void Reachability::stopNotifer() {
  reachabilityRef_->stopWatching();
}

bool isNetworkReachable() {
  auto probe = net::ReachabilityProbe::forAddress(net::IPv4Address{0});
  if (!probe) return false;
  const net::ReachabilityFlags flags = probe->flags();
  return (flags & net::kReachable) && !(flags & net::kConnectionRequired);
}

void installReachabilityService() {
  setReachabilityService(ReachabilityService{
      &isNetworkReachable,
      [](const std::string& host) {
        const auto reachability = Reachability::reachabilityWithHostName(host);
        return reachability ? reachability->currentReachabilityStatus() : kNotReachable;
      },
  });
}

}  // namespace quilt
