/*
 * Publishes one DNS-SD service through the Avahi client library, with Avahi's events run on the
 * default GLib main context. publish() drops any earlier publication and creates a poll and a
 * client. When the client reports that it is running, createEntries() adds the service to an entry
 * group and commits it. The group's callback then reports Published, or renames the service and
 * adds it again after a name collision. Every outcome goes through report(), which sets state()
 * and then calls the handler. stop() withdraws everything by freeing the Avahi objects.
 */
#include "platform/net/bonjour_service.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-glib/glib-watch.h>

#include "platform/core/log.h"

namespace net {

// The Avahi objects of one publication, owned by avahi_ and freed together.
struct BonjourService::Avahi {
  AvahiGLibPoll* poll = nullptr;
  AvahiClient* client = nullptr;
  AvahiEntryGroup* group = nullptr;

  // Frees in the reverse order of creation: the group belongs to the client, and the client runs
  // on the poll.
  ~Avahi() {
    if (group) avahi_entry_group_free(group);
    if (client) avahi_client_free(client);
    if (poll) avahi_glib_poll_free(poll);
  }
};

namespace {

// For example, "_http._tcp." becomes "_http._tcp"; a text without a final dot is returned
// unchanged.
std::string withoutTrailingDot(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

BonjourService::BonjourService(std::string domain, std::string type, std::string name, uint16_t port)
    : domain_(std::move(domain)), type_(std::move(type)), name_(std::move(name)), port_(port) {}

BonjourService::~BonjourService() {
  stop();
}

// The record is always stored so that createEntries() can publish it later. A service that is
// already in a group has its TXT record replaced in place, under the name it was actually
// published with.
void BonjourService::setTXTRecord(std::map<std::string, std::string> record) {
  txt_ = std::move(record);
  if (avahi_ && avahi_->group && state_ != State::Failed) {
    AvahiStringList* list = nullptr;
    for (const auto& [key, value] : txt_) list = avahi_string_list_add_pair(list, key.c_str(), value.c_str());
    avahi_entry_group_update_service_txt_strlst(
        avahi_->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), publishedName_.c_str(),
        withoutTrailingDot(type_).c_str(), domain_.empty() ? nullptr : withoutTrailingDot(domain_).c_str(),
        list);
    // Avahi copies the list during the call, so it is freed straight away.
    avahi_string_list_free(list);
  }
}

void BonjourService::report(State state, const std::string& detail) {
  // The state is set before the handler runs, so state() already gives the new value inside the
  // handler.
  state_ = state;
  if (handler_) handler_(state, detail);
}

void BonjourService::publish() {
  // A second publish() starts from scratch: the old group is withdrawn and any alternative name
  // chosen earlier is dropped by the reset on the next lines.
  stop();
  avahi_ = std::make_unique<Avahi>();
  avahi_->poll = avahi_glib_poll_new(nullptr, G_PRIORITY_DEFAULT);
  publishedName_ = name_;
  int error = 0;
  state_ = State::Publishing;
  // AVAHI_CLIENT_NO_FAIL keeps the client alive without a daemon; it then stays in CONNECTING
  // until one appears.
  avahi_->client = avahi_client_new(
      avahi_glib_poll_get(avahi_->poll), AVAHI_CLIENT_NO_FAIL,
      [](AvahiClient* client, AvahiClientState clientState, void* context) {
        auto* self = static_cast<BonjourService*>(context);
        // unique_ptr::reset sets avahi_ to null before it deletes the old object, so callbacks
        // fired while stop() is freeing the objects are ignored here.
        if (!self->avahi_) return;
        if (!self->avahi_->client) self->avahi_->client = client;  // called from inside avahi_client_new
        if (clientState == AVAHI_CLIENT_S_RUNNING) {
          // An empty name means the machine's host name, which is looked up only once the client
          // is running.
          if (self->publishedName_.empty()) self->publishedName_ = avahi_client_get_host_name(client);
          self->createEntries();
        } else if (clientState == AVAHI_CLIENT_FAILURE) {
          self->report(State::Failed, avahi_strerror(avahi_client_errno(client)));
        } else if (clientState == AVAHI_CLIENT_S_COLLISION || clientState == AVAHI_CLIENT_S_REGISTERING) {
          // A reset withdraws the service. It is added again when the client next reports RUNNING,
          // because createEntries() only fills an empty group.
          if (self->avahi_->group) avahi_entry_group_reset(self->avahi_->group);
        } else if (clientState == AVAHI_CLIENT_CONNECTING && self->state_ != State::Failed) {
          // No daemon yet: the client keeps trying; the panel says the name is not published meanwhile.
          self->report(State::Failed, "the local network announcement service is not running");
        }
      },
      this, &error);
  // Reached only when the client could not be created at all; the error code comes from the out
  // parameter.
  if (!avahi_->client) report(State::Failed, avahi_strerror(error));
}

// Creates the entry group on the first call and reuses it afterwards. It fills the group with the
// service and its TXT pairs, then commits it; the result arrives later through the group's
// callback.
void BonjourService::createEntries() {
  AvahiClient* client = avahi_->client;
  if (!avahi_->group) {
    avahi_->group = avahi_entry_group_new(
        client,
        [](AvahiEntryGroup* group, AvahiEntryGroupState groupState, void* context) {
          auto* self = static_cast<BonjourService*>(context);
          // Same guard as in the client callback: this ignores events that arrive while stop() is
          // freeing the objects.
          if (!self->avahi_) return;
          if (groupState == AVAHI_ENTRY_GROUP_ESTABLISHED) {
            self->report(State::Published, self->publishedName_);
          } else if (groupState == AVAHI_ENTRY_GROUP_COLLISION) {
            // The rename comes before the reset, so the recursive call re-adds the service under
            // the new name into the now-empty group.
            self->useAlternativeName();
            avahi_entry_group_reset(group);
            self->createEntries();
          } else if (groupState == AVAHI_ENTRY_GROUP_FAILURE) {
            self->report(State::Failed,
                         avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(group))));
          }
        },
        this);
    if (!avahi_->group) {
      report(State::Failed, avahi_strerror(avahi_client_errno(client)));
      return;
    }
  }
  // A group that already holds the service is left as it is, for example when the client reports
  // RUNNING a second time without a reset in between.
  if (!avahi_entry_group_is_empty(avahi_->group)) return;
  AvahiStringList* list = nullptr;
  for (const auto& [key, value] : txt_) list = avahi_string_list_add_pair(list, key.c_str(), value.c_str());
  const int result = avahi_entry_group_add_service_strlst(
      avahi_->group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), publishedName_.c_str(),
      withoutTrailingDot(type_).c_str(), domain_.empty() ? nullptr : withoutTrailingDot(domain_).c_str(),
      nullptr, port_, list);
  avahi_string_list_free(list);
  if (result == AVAHI_ERR_COLLISION) {
    // Another service of this machine has the name: the daemon says so at once rather than through the
    // group's state, and the name is replaced just as for a collision on the network.
    useAlternativeName();
    avahi_entry_group_reset(avahi_->group);
    createEntries();
    return;
  }
  // Either step can fail. Adding returns its own error code, while a failed commit leaves its
  // reason in the client's errno.
  if (result < 0 || avahi_entry_group_commit(avahi_->group) < 0) {
    report(State::Failed, avahi_strerror(result < 0 ? result : avahi_client_errno(client)));
  }
}

void BonjourService::useAlternativeName() {
  // The library allocates the returned string, so it is copied and then freed with avahi_free.
  char* alternative = avahi_alternative_service_name(publishedName_.c_str());
  publishedName_ = alternative;
  avahi_free(alternative);
}

void BonjourService::stop() {
  // Leaves state_ unchanged and does not call the handler.
  avahi_.reset();
}

}  // namespace net
