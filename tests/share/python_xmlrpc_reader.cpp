#include "tests/share/python_xmlrpc_reader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/crypto/digest.h"
#include "tests/share/share_test_environment.h"

namespace share_test {

namespace {

constexpr const char* kReader = R"(import hashlib, json, sys, xmlrpc.client
def plain(value):
    if isinstance(value, bytes):
        return "md5:%s:%d" % (hashlib.md5(value).hexdigest(), len(value))
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    return value
for path in sys.argv[1:]:
    try:
        params, method = xmlrpc.client.loads(open(path, "rb").read(), use_builtin_types=True)
        print(json.dumps({"method": method, "params": plain(params)}, sort_keys=True, ensure_ascii=False))
    except Exception as e:
        print("error: %s" % e)
)";

}  // namespace

std::vector<std::string> readXmlRpcCallsWithPython(const std::vector<std::string>& bodies) {
  const std::string folder = scratchRoot() + "/xmlrpc-reader";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string command = "/usr/bin/python3 " + folder + "/reader.py";
  std::ofstream(folder + "/reader.py") << kReader;
  for (size_t i = 0; i < bodies.size(); ++i) {
    const std::string path = folder + "/call" + std::to_string(i) + ".xml";
    std::ofstream(path, std::ios::binary) << bodies[i];
    command += " " + path;
  }
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  if (pclose(pipe) != 0) return {};
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string pythonDataText(const std::vector<uint8_t>& bytes) {
  return "md5:" + crypto::hexString(crypto::md5(bytes)) + ":" + std::to_string(bytes.size());
}

}  // namespace share_test
