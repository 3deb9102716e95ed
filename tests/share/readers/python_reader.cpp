#include "tests/share/readers/python_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "share/kit/json_parser.h"
#include "tests/share/share_test_environment.h"

extern char** environ;

namespace share_test {

namespace {

const char* const kPython = "/usr/bin/python3";

std::string script() {
  return std::string(QUILT_SOURCE_DIR) + "/tests/share/readers/read_body.py";
}

// Runs the reader with the arguments and the body in a scratch file; its JSON output parsed.
std::optional<quilt::JsonValue> runReader(std::vector<std::string> arguments,
                                          const std::vector<uint8_t>& body) {
  static int counter = 0;
  const std::string stem =
      scratchRoot() + "/python_reader_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  const std::string bodyFile = stem + ".body", outFile = stem + ".json";
  std::ofstream(bodyFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
  arguments.insert(arguments.begin(), {kPython, script()});
  arguments.push_back(bodyFile);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << kPython << " could not be started";
    return std::nullopt;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(outFile, std::ios::binary);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(bodyFile);
  std::filesystem::remove(outFile);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the Python reader failed on the body";
    return std::nullopt;
  }
  return quilt::SBJsonParser().objectWithString(output);
}

}  // namespace

std::optional<quilt::JsonValue> readMultipartWithPython(const std::string& contentType,
                                                        const std::vector<uint8_t>& body) {
  return runReader({"multipart", contentType}, body);
}

std::optional<quilt::JsonValue> readAtomWithPython(const std::vector<uint8_t>& body) {
  return runReader({"atom"}, body);
}

const quilt::JsonValue* childElement(const quilt::JsonValue& element, const std::string& tag) {
  const quilt::JsonValue* children = element.find("children");
  if (!children || !children->asArray()) return nullptr;
  for (const quilt::JsonValue& child : *children->asArray())
    if (textOf(child, "tag") == tag) return &child;
  return nullptr;
}

std::string elementText(const quilt::JsonValue* element) {
  return element ? textOf(*element, "text") : std::string();
}

std::string attributeOf(const quilt::JsonValue* element, const std::string& name) {
  if (!element) return {};
  const quilt::JsonValue* attributes = element->find("attributes");
  return attributes ? textOf(*attributes, name) : std::string();
}

std::string textOf(const quilt::JsonValue& value, const std::string& key) {
  const quilt::JsonValue* found = value.find(key);
  return found && found->asText() ? *found->asText() : std::string();
}

}  // namespace share_test
