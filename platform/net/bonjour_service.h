// Announces a service on the local network (DNS-SD over multicast DNS) through the Avahi daemon, on the
// main run loop. Without a reachable daemon the announcement fails and says so; nothing else depends on
// it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace net {

class BonjourService {
 public:
  enum class State { Publishing, Published, Failed };
  // Called on the main thread when the publication is up or has failed (with the daemon's reason).
  using ResultHandler = std::function<void(State state, const std::string& detail)>;

  // `type` as "_http._tcp." (a trailing dot is dropped), `domain` "local." or empty for the default, an
  // empty `name` for the computer's host name. A name already taken on the network is replaced by the
  // daemon's alternative.
  BonjourService(std::string domain, std::string type, std::string name, uint16_t port);
  ~BonjourService();
  BonjourService(const BonjourService&) = delete;
  BonjourService& operator=(const BonjourService&) = delete;

  void setResultHandler(ResultHandler handler) { handler_ = std::move(handler); }
  void setTXTRecord(std::map<std::string, std::string> record);
  void publish();
  void stop();

  State state() const { return state_; }
  const std::string& publishedName() const { return publishedName_; }
  const std::string& type() const { return type_; }
  const std::string& domain() const { return domain_; }

  struct Avahi;

 private:
  void report(State state, const std::string& detail);
  void createEntries();
  void useAlternativeName();

  std::string domain_, type_, name_, publishedName_;
  uint16_t port_;
  std::map<std::string, std::string> txt_;
  State state_ = State::Publishing;
  ResultHandler handler_;
  std::unique_ptr<Avahi> avahi_;
};

}  // namespace net
