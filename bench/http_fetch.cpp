// The network core on the loopback server: 1000 sequential GETs of a 1 KB answer, and answers of
// 1, 4, 16 and 64 MB fetched into a file, each by the own client, by the libcurl transport and
// by a bare libcurl easy handle in the same run, and by the URL fetch (SendHttpRequest) over
// either transport, which always writes a file (beside the target, then renamed). For the file
// fetches the peak resident memory above the start is reported (flat: the body streams to the
// file; the same fetch into memory shows twice the body). Chunked answers of the same sizes
// (8 KB chunks) show that decoding them grows with the body, beside libcurl's own decoding.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/growth.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "net/http/http_request.h"
#include "net/http/send_http_request.h"
#include "platform/cstring.h"
#include "platform/system/file_system.h"
#include "tests/support/scripted_http_server.h"

namespace {

enum Transport { kOwnClient, kCurlTransport, kBareCurl, kUrlFetchOwn, kUrlFetchCurl };

const char* Name(Transport transport) {
  switch (transport) {
    case kOwnClient: return "own client";
    case kCurlTransport: return "libcurl transport";
    case kBareCurl: return "bare libcurl";
    case kUrlFetchOwn: return "URL fetch, own client (file)";
    case kUrlFetchCurl: return "URL fetch, libcurl transport (file)";
  }
  return "";
}

bool SendAll(int fd, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// A chunked answer of that many body bytes in chunks of 8 KB, sent in pieces of 64 KB.
void SendChunked(int fd, long long bytes) {
  constexpr long long kChunk = 8192;
  const std::string chunk = "2000\r\n" + std::string(kChunk, 'c') + "\r\n";
  std::string piece = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (long long left = bytes; left > 0; left -= kChunk) {
    if (left >= kChunk) {
      piece += chunk;
    } else {
      char size[16];
      std::snprintf(size, sizeof size, "%llx\r\n", left);
      piece += size + std::string(static_cast<std::size_t>(left), 'c') + "\r\n";
    }
    if (piece.size() >= 65536 && !SendAll(fd, piece)) return;
    if (piece.size() >= 65536) piece.clear();
  }
  SendAll(fd, piece + "0\r\n\r\n");
}

ScriptedHttpServer& Server() {
  static ScriptedHttpServer* server = [] {
    ClearProxyEnvironment();
    auto* s = new ScriptedHttpServer;
    s->Route([](const std::string& request) {
      std::size_t start = request.find(' ') + 1;
      std::string path = request.substr(start, request.find(' ', start) - start);
      if (path == "/small") return ScriptedHttpServer::Reply(200, std::string(1024, 's'));
      ScriptedHttpServer::Answer answer;
      long long bytes = std::atoll(path.c_str() + path.rfind('/') + 1);
      if (path.rfind("/chunked/", 0) == 0) {
        answer.custom = [bytes](int fd, const std::string&) { SendChunked(fd, bytes); };
        return answer;
      }
      answer.bytes = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(bytes) + "\r\n\r\n";
      answer.generatedBody = bytes;
      return answer;
    });
    return s;
  }();
  return *server;
}

std::string TargetFile() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/qn_bench_fetch_" +
         std::to_string(getpid());
}

size_t AppendToString(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// One GET; the body goes to the file when one is named. Answers the body's length.
long long Fetch(Transport transport, const std::string& url, const std::string& file) {
  if (transport == kBareCurl) {
    static CURL* easy = curl_easy_init();
    std::string body;
    std::FILE* out = file.empty() ? nullptr : std::fopen(file.c_str(), "wb");
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, out ? &WriteToFile : &AppendToString);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, out ? static_cast<void*>(out) : &body);
    curl_easy_perform(easy);
    curl_off_t length = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &length);
    if (out) std::fclose(out);
    return length;
  }
  if (transport == kUrlFetchOwn || transport == kUrlFetchCurl) {
    static CTarvoXEditorCtrl control;
    control.EnableProxyAuthentication = transport == kUrlFetchCurl ? TRUE : FALSE;
    std::string target = file.empty() ? TargetFile() + "_small" : file;
    CString localPath;
    SendHttpRequest(&control, url.c_str(), localPath, nullptr, 30, target.c_str(), nullptr,
                    nullptr, 80, nullptr, CString(), nullptr, nullptr, nullptr, nullptr);
    FileStatus status;
    return GetFileStatus(target, status) ? static_cast<long long>(status.size) : 0;
  }
  HttpRequest request(url.c_str());
  request.SetUseXMLHTTP(transport == kCurlTransport);
  request.Open();
  std::string name = file;
  char* target = file.empty() ? nullptr : name.data();
  request.Send(nullptr, &target, 30000);
  if (file.empty()) delete[] target;
  long long length = request.GetReceivedLength();
  request.Close();
  return length;
}

long long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::string(field).size());
  return 0;
}

// Resets the peak resident size to the current one; false where the system cannot.
bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

void BM_SmallGets(benchmark::State& state) {
  auto transport = static_cast<Transport>(state.range(0));
  std::string url = Server().url("/small");
  for (auto _ : state) {
    if (Fetch(transport, url, "") != 1024) state.SkipWithError("short answer");
  }
  std::remove((TargetFile() + "_small").c_str());
  state.SetLabel(Name(transport));
}
BENCHMARK(BM_SmallGets)->Arg(kOwnClient)->Arg(kCurlTransport)->Arg(kBareCurl)->Arg(kUrlFetchOwn)
    ->Arg(kUrlFetchCurl)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_GetIntoFile(benchmark::State& state) {
  auto transport = static_cast<Transport>(state.range(0));
  long long bytes = state.range(1) << 20;
  std::string url = Server().url("/large/" + std::to_string(bytes));
  std::string file = TargetFile();
  long long peakGrowth = -1024;  // reported as -1 where the peak cannot be reset
  for (auto _ : state) {
    state.PauseTiming();
    long long before = StatusKilobytes("VmRSS:");
    bool measured = ResetPeakMemory();
    state.ResumeTiming();
    if (Fetch(transport, url, file) != bytes) state.SkipWithError("short answer");
    state.PauseTiming();
    if (measured) peakGrowth = std::max(peakGrowth, StatusKilobytes("VmHWM:") - before);
    state.ResumeTiming();
  }
  std::remove(file.c_str());
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["peak_rss_growth_MB"] = static_cast<double>(peakGrowth) / 1024.0;
  state.SetLabel(Name(transport));
}
BENCHMARK(BM_GetIntoFile)
    ->ArgsProduct({{kOwnClient, kCurlTransport, kBareCurl, kUrlFetchOwn, kUrlFetchCurl},
                   {1, 4, 16, 64}})
    ->Unit(benchmark::kMillisecond);

void BM_ChunkedIntoFile(benchmark::State& state, Transport transport) {
  long long bytes = state.range(0) << 20;
  std::string url = Server().url("/chunked/" + std::to_string(bytes));
  std::string file = TargetFile();
  for (auto _ : state) {
    if (Fetch(transport, url, file) != bytes) state.SkipWithError("short answer");
  }
  std::remove(file.c_str());
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetComplexityN(bytes);
  state.SetLabel(Name(transport));
}
BENCHMARK_CAPTURE(BM_ChunkedIntoFile, own, kOwnClient)
    ->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChunkedIntoFile, curl, kCurlTransport)
    ->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChunkedIntoFile, bare_curl, kBareCurl)
    ->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qnbench::RunWithGrowth(argc, argv); }
