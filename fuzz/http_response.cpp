// Reads arbitrary bytes as an HTTP answer arriving in pieces: the first byte seeds the sizes of
// the pieces, the rest is the answer. Every split must read the same, and the body handed on
// never passes the Content-Length or the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/http/http_response.h"

namespace {

struct Reading {
  HttpResponseReader::State state;
  int status;
  std::string body;
  std::string error;
};

Reading Read(std::string_view answer, unsigned seed) {
  HttpResponseReader reader;
  std::string body;
  auto sink = [&body](std::string_view bytes) {
    body.append(bytes);
    return true;
  };
  for (std::size_t at = 0; at < answer.size();) {
    std::size_t piece = seed ? 1 + (seed = seed * 1103515245u + 12345u) % 97 : answer.size();
    reader.Take(answer.substr(at, piece), sink);
    at += piece;
  }
  reader.Close();
  const HttpResponseHead& head = reader.head();
  if (static_cast<std::int64_t>(body.size()) != reader.bodyBytes()) std::abort();
  if (head.contentLength >= 0 && reader.bodyBytes() > head.contentLength) std::abort();
  if (reader.bodyBytes() > HttpResponseReader::kMaxBodyBytes) std::abort();
  if (head.block.size() > HttpResponseReader::kMaxHeadBytes) std::abort();
  std::string value;
  FindHeaderValue(head.block, "Location:", value);
  if (value.size() > 1000) std::abort();
  return {reader.state(), head.status, body, reader.error()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  Reading whole = Read(answer, 0);
  Reading split = Read(answer, data[0] | 1u);
  if (whole.state != split.state || whole.status != split.status || whole.body != split.body ||
      whole.error != split.error)
    std::abort();
  return 0;
}
