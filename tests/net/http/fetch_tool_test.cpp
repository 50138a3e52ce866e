/*
 * These tests run the fetch tool as a separate program against a scripted local server and judge
 * it by its exit code, its printed output, the files it leaves and the requests the server
 * received. A reply is queued before each fetch that should reach the server, then the tool is run
 * to its end, then the results are read. The fixture points TMPDIR at the scratch folder, so that
 * the tool's temporary downloads land where the tests can see them, and restores it afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/file_system.h"
#include "tests/support/md5_of.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

using Answer = ScriptedHttpServer::Answer;

std::string FileText(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What the name itself is (a link is not followed).
bool IsKind(const std::string& path, mode_t kind) {
  // S_IFMT masks out the permission bits, so only the file type is compared. A path that does not
  // exist is of no kind and gives false.
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Everything written into a FIFO until its writer closes it, or nothing when no writer comes
// within a few seconds.
void ReadFifo(const std::string& path, std::string& bytes) {
  // Without O_NONBLOCK this open would wait for a writer, and the thread would hang for good if
  // the tool failed before opening the FIFO.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  char buffer[4096];
  bool written = false;
  // Up to 50 waits of 100 ms give a writer about five seconds. If the open failed, the loop does
  // not run and bytes stays as it was.
  for (int turn = 0; fd >= 0 && turn < 50; ++turn) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, 100) <= 0) continue;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
      written = true;
    } else if (written || (entry.revents & POLLHUP)) {
      // A read without data means the writer is gone once something has arrived, or when poll
      // reports a hang-up. Before that, it only means that no writer has come yet, so the loop
      // goes on.
      break;
    }
  }
  if (fd >= 0) close(fd);
}

class FetchToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();  // the tool inherits the environment
    if (const char* old = getenv("TMPDIR")) oldTemp_ = old;
    // The child process inherits this value, so it has to be set before the tool is started.
    setenv("TMPDIR", dir.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldTemp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTemp_.c_str(), 1);
  }
  // The program path goes in front of the arguments. The vector is taken by value, so a caller
  // such as the cache test can pass the same list twice.
  ProgramResult Fetch(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QN_FETCH_TOOL);
    return RunProgram(arguments);
  }

  ScratchFolder dir;
  ScriptedHttpServer server;

 private:
  // The TMPDIR from before the test; empty means there was none, and TearDown then removes the
  // variable.
  std::string oldTemp_;
};

}  // namespace

TEST_F(FetchToolTest, FetchesThroughEitherTransportIntoOutOrTheTempFolder) {
  std::string post = dir.Write("envelope.xml", "<e/>");
  // Both transports must give the same result and send the same header and body, so one set of
  // checks serves for both.
  for (const char* transport : {"own", "curl"}) {
    server.Add(ScriptedHttpServer::Reply(200, "answer"));
    std::string out = dir / (std::string("out-") + transport);
    ProgramResult fetched = Fetch({"--transport", transport, "--header", "X-A: 1", "--post", post,
                                   "--timeout", "5", server.url("/svc"), out});
    EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
    EXPECT_TRUE(Holds(fetched.output, "status 200\n")) << fetched.output;
    EXPECT_EQ(FileText(out), "answer") << transport;
    std::string request = server.lastRequest();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The last digit of the HTTP version is left open, since the transports may differ in it.
    EXPECT_EQ(request.rfind("POST /svc HTTP/1.", 0), 0u) << request;
    EXPECT_TRUE(Holds(request, "\r\nX-A: 1\r\n")) << request;
    EXPECT_EQ(request.substr(request.size() - 4), "<e/>") << transport;
  }
  // Without OUT the local path is printed: the temp download name.
  server.Add(ScriptedHttpServer::Reply(200, "kept"));
  ProgramResult printed = Fetch({server.url("/a.css")});
  EXPECT_EQ(printed.exitCode, 0) << printed.output;
  // The output is the status line followed by the path line. The text after the first newline is
  // the path, and pop_back drops the newline at its end.
  std::string path = printed.output.substr(printed.output.find('\n') + 1);
  path.pop_back();
  EXPECT_EQ(path.rfind(dir / "Quillnote/Temp/", 0), 0u) << path;
  EXPECT_EQ(FileText(path), "kept");
}

TEST_F(FetchToolTest, FailuresExitNonZeroWithTheirText) {
  Answer shortBody;
  // The header promises 100 bytes but only three follow, so the status line reads as success and
  // the failure shows only when the connection ends.
  shortBody.bytes = "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc";
  struct Case {
    Answer answer;
    std::string status;
    std::string error;
  } cases[] = {
      {ScriptedHttpServer::Reply(404, "missing"), "status 404\n",
       "quillnote-fetch: The server answered with status 404."},
      {shortBody, "status 6001\n", "quillnote-fetch: HTTP response body is shorter than its Content-Length!"},
  };
  for (const Case& c : cases) {
    server.Add(c.answer);
    ProgramResult failed = Fetch({"--transport", "own", server.url("/x"), dir / "x"});
    // Exit code 1 stands for a fetch that failed, while the wrong command lines below give 2.
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_TRUE(Holds(failed.output, c.status)) << failed.output;
    EXPECT_TRUE(Holds(failed.output, c.error)) << failed.output;
  }
  // In order: no arguments, an unknown transport, a proxy without a port, an unknown option, one
  // positional argument too many, and an option without its value.
  for (std::vector<std::string> wrong : std::vector<std::vector<std::string>>{
           {}, {"--transport", "tls", "http://127.0.0.1:1/"}, {"--proxy", "nohost", "u"},
           {"--bogus", "u"}, {"a", "b", "c"}, {"--timeout"}}) {
    EXPECT_EQ(Fetch(wrong).exitCode, 2) << (wrong.empty() ? "" : wrong[0]);
  }
}

TEST_F(FetchToolTest, TheCacheServesASecondFetchAndTheProxyGetsTheWholeUrl) {
  std::string cache = dir / "cache";
  std::string url = "http://editor.test/sheet.css";
  // The host in the URL need not exist, because the request goes to the local server acting as
  // proxy. Both fetches use this same list, so they ask for the same cache entry.
  std::vector<std::string> viaProxy = {"--transport", "own", "--proxy",
                                       "127.0.0.1:" + std::to_string(server.port()),
                                       "--proxy-user", "user:pass", "--cache", cache, url};
  server.Add(ScriptedHttpServer::Reply(200, "p {}"));
  ProgramResult first = Fetch(viaProxy);
  EXPECT_EQ(first.exitCode, 0) << first.output;
  // The cached file is named by the MD5 of the full URL, and that path is what the tool prints
  // when no OUT is given.
  EXPECT_EQ(first.output, "status 200\n" + cache + "/" + Md5Of(url.c_str()) + "\n");
  std::string request = server.lastRequest();
  // A proxy needs the absolute URL in the request line, where a direct request such as the POST to
  // /svc carries only the path.
  EXPECT_EQ(request.rfind("GET http://editor.test/sheet.css HTTP/1.0\r\n", 0), 0u) << request;
  EXPECT_TRUE(Holds(request, "\r\nProxy-authorization: Basic dXNlcjpwYXNz\r\n")) << request;

  ProgramResult second = Fetch(viaProxy);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output, "status cached\n" + cache + "/" + Md5Of(url.c_str()) + "\n");
  // Only one reply was queued and the count stays at one, so the second answer came from the cache
  // without any request.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FetchToolTest, OutThatIsNoRegularFileIsWrittenInPlaceOrRefused) {
  // A FIFO takes the body in place and stays a FIFO.
  std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string piped;
  // The reader must be running before the tool, because opening a FIFO for writing normally waits
  // until someone has it open for reading.
  std::thread reader([&] { ReadFifo(fifo, piped); });
  server.Add(ScriptedHttpServer::Reply(200, "through the pipe"));
  ProgramResult fetched = Fetch({"--transport", "own", server.url("/p"), fifo});
  // The string is filled by the other thread without a lock, so it may be read only after the
  // join.
  reader.join();
  EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
  EXPECT_EQ(piped, "through the pipe");
  EXPECT_TRUE(IsKind(fifo, S_IFIFO));

  // So does a device node (one like /dev/null, made here: the real one is never at stake).
  std::string device = dir / "null";
  // Making a device node usually needs root rights. Where mknod fails, this part is passed over
  // and the test goes on.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    server.Add(ScriptedHttpServer::Reply(200, "into nothing"));
    fetched = Fetch({"--transport", "curl", server.url("/n"), device});
    EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
    EXPECT_TRUE(IsKind(device, S_IFCHR));
  }

  // A link is written through, and stays a link.
  std::string real = dir.Write("real.txt", "old");
  std::string link = dir / "link.txt";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  server.Add(ScriptedHttpServer::Reply(200, "new"));
  fetched = Fetch({"--transport", "own", server.url("/l"), link});
  EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
  // The new body is read from the file behind the link; the kind check after it shows that the
  // link was not replaced by a regular file.
  EXPECT_EQ(FileText(real), "new");
  EXPECT_TRUE(IsKind(link, S_IFLNK));

  // A folder cannot take a body: the message says so, and nothing is fetched.
  std::string folder = dir / "folder";
  dir.MakeFolder("folder");
  // The count is taken before the call, so an equal count afterwards proves that the folder was
  // refused before any request went out.
  std::size_t asked = server.requests().size();
  ProgramResult refused = Fetch({server.url("/f"), folder});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Holds(refused.output, folder + " is a folder")) << refused.output;
  EXPECT_TRUE(IsKind(folder, S_IFDIR));
  EXPECT_EQ(server.requests().size(), asked);
  // No temp download stays behind after writing in place.
  EXPECT_FALSE(std::filesystem::exists(dir / "Quillnote/Temp") &&
               !std::filesystem::is_empty(dir / "Quillnote/Temp"));
}
