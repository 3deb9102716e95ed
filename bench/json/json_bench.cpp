// Parsing a large service reply (a 5 MB photo list) with the services' JSON parser, and writing it back.
//
//   json_bench [--reply=FILE] [Google Benchmark options]
//
// Without --reply the program makes its own reply of the same shape; compare_json.sh passes the file
// it also gives Python's json module, so both parse the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "share/kit/json_parser.h"
#include "share/kit/json_writer.h"

namespace {

std::string gReply;

// About 5 MB: photo entries with ids, titles (some escaped), addresses with escaped slashes, sizes,
// ratios, flags, tags and nulls, as a photo service lists them.
std::string makeReply() {
  std::string reply = "{\"stat\":\"ok\",\"photos\":{\"page\":1,\"photo\":[";
  for (int i = 0; reply.size() < 5'000'000; ++i) {
    if (i) reply += ',';
    reply += "{\"id\":\"" + std::to_string(9000000000LL + i * 7919LL) + "\",\"owner\":\"" +
             std::to_string(12345678 + i % 97) + "@N0" + std::to_string(i % 9) + "\",\"title\":\"Photo " +
             std::to_string(i) + (i % 5 == 0 ? " caf\\u00e9 \\\"quoted\\\"" : " plain title") +
             "\",\"url\":\"https:\\/\\/photos.example.com\\/" + std::to_string(i % 1000) + "\\/" +
             std::to_string(i) + "_b.jpg\",\"width\":" + std::to_string(640 + i % 1400) +
             ",\"height\":" + std::to_string(480 + i % 900) +
             ",\"ratio\":" + std::to_string(1.0 + (i % 100) / 97.0) +
             ",\"ispublic\":" + (i % 3 ? "true" : "false") + ",\"tags\":[\"sky\",\"tree\",\"n" +
             std::to_string(i % 50) + "\"],\"geo\":null}";
  }
  reply += "]}}";
  return reply;
}

void BM_ParseReply(benchmark::State& state) {
  quilt::SBJsonParser parser;
  for (auto _ : state) {
    auto value = parser.objectWithString(gReply);
    if (!value) state.SkipWithError("the reply did not parse");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(gReply.size()));
}
BENCHMARK(BM_ParseReply)->Unit(benchmark::kMillisecond);

void BM_WriteReply(benchmark::State& state) {
  quilt::SBJsonParser parser;
  const auto value = parser.objectWithString(gReply);
  if (!value) {
    state.SkipWithError("the reply did not parse");
    return;
  }
  quilt::SBJsonWriter writer;
  for (auto _ : state) benchmark::DoNotOptimize(writer.stringWithObject(*value));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(gReply.size()));
}
BENCHMARK(BM_WriteReply)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--reply=", 8) == 0) {
      std::ifstream in(argv[i] + 8, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      gReply = text.str();
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  }
  if (gReply.empty()) gReply = makeReply();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
