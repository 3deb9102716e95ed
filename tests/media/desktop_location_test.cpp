// The desktop's location service asked over a private D-Bus bus of the test's own, where a fake service
// grants a place, refuses, names no real place, or is not there at all.
#include "platform/media/desktop_location.h"

#include <gtest/gtest.h>

#include "platform/core/run_loop.h"
#include "tests/media/fake_location_service.h"

namespace {

using media_test::FakeLocationService;

struct Outcome {
  int fixes = 0, failures = 0;
  media::GeoCoordinate place;
  std::string reason;
};

std::shared_ptr<media::DesktopLocation> ask(const std::string& address, Outcome& outcome) {
  return media::DesktopLocation::start(
      {address, "quiltorama-test"},
      [&outcome](const media::GeoCoordinate& place) {
        ++outcome.fixes;
        outcome.place = place;
      },
      [&outcome](const std::string& reason) {
        ++outcome.failures;
        outcome.reason = reason;
      });
}

bool settled(const Outcome& outcome) {
  return outcome.fixes + outcome.failures > 0;
}

TEST(DesktopLocationTest, TheServiceGivesThePlaceOrAClearFailure) {
  media_test::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
  struct Case {
    const char* name;
    FakeLocationService::Answer answer;
    media::GeoCoordinate place;
    bool found;
    const char* reason = "";
  } const cases[] = {
      {"granted", FakeLocationService::Answer::Grant, {43.6047, 1.4442}, true},
      {"refused", FakeLocationService::Answer::RefuseStart, {43.6047, 1.4442}, false, "AccessDenied"},
      {"not on the earth", FakeLocationService::Answer::Grant, {200, 1}, false, "no place"},
      {"no service", FakeLocationService::Answer::Absent, {43.6047, 1.4442}, false, "GetClient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLocationService service(bus.address(), c.answer, c.place);
    ASSERT_TRUE(service.ready());
    Outcome outcome;
    auto location = ask(bus.address(), outcome);
    EXPECT_FALSE(settled(outcome)) << "nothing is reported inside the call";
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return settled(outcome); }, 10));
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(outcome.fixes, c.found ? 1 : 0);
    EXPECT_EQ(outcome.failures, c.found ? 0 : 1) << "one failure, once";
    if (c.found) {
      EXPECT_EQ(outcome.place, c.place);
    } else {
      EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
    }
    if (c.answer != FakeLocationService::Answer::Absent) {
      EXPECT_EQ(service.clientsGiven(), 1);
      EXPECT_EQ(service.desktopId(), "quiltorama-test");
      EXPECT_EQ(service.accuracy(), media::DesktopLocation::kAccuracyExact);
      EXPECT_EQ(service.starts(), 1);
    }
    if (c.found) {
      location->stop();
      EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return service.stops() == 1; }, 10))
          << "the service hears that nobody listens any more";
    }
  }
}

TEST(DesktopLocationTest, NoBusIsAFailureAndAStoppedAskReportsNothing) {
  Outcome outcome;
  auto location = ask("unix:path=/nonexistent/quiltorama-test-bus", outcome);
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return settled(outcome); }, 10));
  EXPECT_EQ(outcome.failures, 1);

  media_test::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
  FakeLocationService service(bus.address(), FakeLocationService::Answer::Grant, {1, 2});
  ASSERT_TRUE(service.ready());
  Outcome stopped;
  auto asked = ask(bus.address(), stopped);
  asked->stop();
  core::RunLoop::main().runUntil([] { return false; }, 0.5);
  EXPECT_FALSE(settled(stopped));
  Outcome dropped;
  ask(bus.address(), dropped).reset();
  core::RunLoop::main().runUntil([] { return false; }, 0.5);
  EXPECT_FALSE(settled(dropped));
}

}  // namespace
