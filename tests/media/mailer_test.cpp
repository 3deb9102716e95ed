// The real mailer: xdg-email is found on the PATH and started with an argument vector, its exit status
// tells success from failure, and no program or no mailto handler means mail cannot be sent.
#include "platform/media/mailer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/run_loop.h"

namespace {

namespace fs = std::filesystem;

// A PATH holding only a stand-in xdg-email that writes each argument on a line of its own and ends with
// the exit status given.
class FakeXdgEmail : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("mailer-test-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(root_);
  }
  void install(int exitStatus) {
    const fs::path script = root_ / "bin" / "xdg-email";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << (root_ / "args").string() << "'\nexit " << exitStatus << "\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", (root_ / "bin").c_str(), 1);
  }
  std::optional<std::optional<std::string>> compose(const media::MailMessage& message) {
    std::optional<std::optional<std::string>> reply;
    media::XdgEmailMailer().compose(message,
                                    [&](std::optional<std::string> error) { reply = std::move(error); });
    core::RunLoop::main().runUntil([&] { return reply.has_value(); }, 20);
    return reply;
  }
  std::string recordedArguments() {
    std::ifstream in(root_ / "args");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  std::string savedPath_;
};

TEST_F(FakeXdgEmail, RunsTheProgramWithTheMessageAsArguments) {
  install(0);
  const auto reply = compose({"Subject; $(touch pwned)", "Body `id`", {"/tmp/with space/Quiltorama.jpg"}});
  ASSERT_TRUE(reply.has_value()) << "no answer";
  EXPECT_FALSE(reply->has_value()) << **reply;
  EXPECT_EQ(recordedArguments(),
            "--utf8\n--subject\nSubject; $(touch pwned)\n--body\nBody `id`\n--attach\n/tmp/with "
            "space/Quiltorama.jpg\n");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeXdgEmail, AFailingProgramOrNoProgramIsAFailure) {
  install(3);
  auto reply = compose({"s", "b", {}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->has_value());

  setenv("PATH", (root_ / "empty").c_str(), 1);
  EXPECT_FALSE(media::XdgEmailMailer().canSendMail());
  reply = compose({"s", "b", {}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_TRUE(reply->has_value());
}

}  // namespace
