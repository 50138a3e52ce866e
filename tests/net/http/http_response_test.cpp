/*
 * Runs raw HTTP answers through HttpResponseReader without a socket, and checks FindHeaderValue on
 * header text. Read cuts an answer into pieces, passes them to Take in order with a sink that
 * gathers the body, calls Close if asked, and copies the reader's final state into an Outcome. The
 * table runs each row whole and in three piece sizes against the same expectations, so a result
 * that depends on where the input was cut fails.
 */
#include "net/http/http_response.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Outcome {
  HttpResponseReader::State state;
  int status = 0;
  std::string body;
  std::string error;
};

// Feeds the answer in pieces of `split` bytes (0: whole), then closes unless it ended already.
Outcome Read(const std::string& answer, std::size_t split, bool close) {
  HttpResponseReader reader;
  Outcome out;
  // Returning true tells the reader to go on; a sink that returns false fails the answer, as
  // RefusingSinkFailsTheAnswer checks.
  auto sink = [&out](std::string_view bytes) {
    out.body.append(bytes);
    return true;
  };
  // For a split of 0 the step is one more than the length, so the first piece holds everything and
  // the loop ends. It also stays above zero for an empty answer.
  std::size_t step = split ? split : answer.size() + 1;
  // Pieces are still fed after the reader has completed or failed, so later bytes must change
  // nothing: MORE after the five-byte hello stays out of the body.
  for (std::size_t at = 0; at < answer.size(); at += step)
    reader.Take(std::string_view(answer).substr(at, step), sink);
  if (close) reader.Close();
  out.state = reader.state();
  out.status = reader.head().status;
  out.error = reader.error();
  return out;
}

}  // namespace

TEST(HttpResponseReader, ReadsHeadLineByLineInPiecesOfAnySize) {
  using S = HttpResponseReader::State;
  struct Case {
    std::string answer;
    // False means the bytes alone must bring the reader to its final state; true is for answers
    // that the end of the connection completes or cuts short.
    bool close;
    S state;
    // Stays 0 when the failure comes before a final head was accepted; a failure in the length,
    // encoding or body keeps the 200.
    int status;
    // The body holds what was delivered before a failure, such as abc ahead of a bad chunk end.
    // Chunk sizes are hexadecimal: 4, 7 and B give 4 + 7 + 11 = 22 bytes, and the Content-Length
    // of 1 beside them is ignored.
    std::string body, error;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhelloMORE", false, S::kComplete, 200, "hello",
       ""},
      {"HTTP/1.1 200 OK\r\ncontent-length:  5 \r\n\r\nhello", false, S::kComplete, 200, "hello", ""},
      {"HTTP/1.0 204 OK\r\nContent-Length: 0\r\n\r\n", false, S::kComplete, 204, "", ""},
      // Only a line of that name counts: not a longer name, not the body.
      {"HTTP/1.0 200 OK\r\nX-Original-Content-Length: 2\r\n\r\nhello\r\nContent-Length: 1\r\n",
       true, S::kComplete, 200, "hello\r\nContent-Length: 1\r\n", ""},
      {"HTTP/1.0 404 Not Found\r\n\r\nmissing", true, S::kComplete, 404, "missing", ""},
      {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'b'), true, S::kFailed,
       200, std::string(60, 'b'), kHttpTextShortBody},
      // 2^32 + 1 is not 1.
      {"HTTP/1.0 200 OK\r\nContent-Length: 4294967297\r\n\r\nx", false, S::kFailed, 200, "",
       kHttpTextTooLarge},
      {"HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nx", false, S::kFailed, 200, "",
       kHttpTextBadLength},
      {"HTTP/1.0 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxx", false, S::kFailed,
       200, "", kHttpTextBadLength},
      // Interim answers before the final one are passed over.
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nX: y\r\n\r\n"
       "HTTP/1.0 201 Created\r\nContent-Length: 2\r\n\r\nok",
       false, S::kComplete, 201, "ok", ""},
      {"HTTP/1.1 100 Continue\r\n\r\n1.0 200 OK\r\n\r\n", false, S::kFailed, 0, "",
       "Can not parse HTTP header code!"},
      // A chunked body is decoded, whatever the pieces; extensions and trailers say nothing.
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\nContent-Length: 1\r\n\r\n"
       "4;x=\"y\"\r\nWiki\r\n7\r\npedia i\r\nB\r\nn \r\nchunks.\r\n00\r\nT: 1\r\n\r\nafter",
       false, S::kComplete, 200, "Wikipedia in \r\nchunks.", ""},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", true, S::kFailed,
       200, "abc", kHttpTextShortBody},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n", false,
       S::kFailed, 200, "abc", kHttpTextBadChunks},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n;3\r\nabc\r\n", false,
       S::kFailed, 200, "", kHttpTextBadChunks},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n11111111111111111\r\n", false,
       S::kFailed, 200, "", kHttpTextBadChunks},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFF\r\n", false,
       S::kFailed, 200, "", kHttpTextTooLarge},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", false, S::kFailed, 200,
       "", kHttpTextBadTransferEncoding},
      {"HTTP/1.0 304 Not Modified\r\n\r\n", false, S::kComplete, 304, "", ""},
      {"garbage", true, S::kFailed, 0, "", "Can not parse HTTP header code!"},
      {"garbage\r\n\r\nbody", false, S::kFailed, 0, "", "Can not parse HTTP header code!"},
      {"HTTP/1.0 2x0 OK\r\n\r\n", false, S::kFailed, 0, "", "Can not parse HTTP header code!"},
      {"HTTP/1.0 200 OK\r\nContent-Type: text/css", true, S::kFailed, 0, "",
       "HTTP Content Length Error(same length as buffer)!"},
      {"HTTP/1.0 200 OK\r\n" + std::string(9000, 'h'), false, S::kFailed, 0, "",
       "HTTP Content Length Error(same length as buffer)!"},
  };
  for (const Case& c : cases) {
    // A split of 1 puts every byte in its own call, so line ends, header names and chunk sizes are
    // all cut in the middle.
    for (std::size_t split : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
      Outcome out = Read(c.answer, split, c.close);
      std::string what = c.answer.substr(0, 60) + " split " + std::to_string(split);
      EXPECT_EQ(out.state, c.state) << what;
      EXPECT_EQ(out.status, c.status) << what;
      EXPECT_EQ(out.body, c.body) << what;
      EXPECT_EQ(out.error, c.error) << what;
    }
  }
}

TEST(HttpResponseReader, RefusingSinkFailsTheAnswer) {
  HttpResponseReader reader;
  // With no Content-Length this body would run until the close, so the failure can come only from
  // the sink. The error text stays empty.
  reader.Take("HTTP/1.0 200 OK\r\n\r\nbody", [](std::string_view) { return false; });
  EXPECT_EQ(reader.state(), HttpResponseReader::State::kFailed);
  EXPECT_TRUE(reader.error().empty());
}

TEST(FindHeaderValue, MatchesWholeNamesInAnyCaseAndTrims) {
  // X-Location stands before the real header to catch a match on the end of a longer name.
  std::string head =
      "HTTP/1.0 302 Found\r\nX-Location: /wrong\r\nlocation: \t/dir/next.html \r\n"
      "Content-Type: " + std::string(1200, 't') + "\r\n\r\nLocation: /body";
  std::string value;
  EXPECT_TRUE(FindHeaderValue(head, "Location:", value));
  EXPECT_EQ(value, "/dir/next.html");
  EXPECT_TRUE(FindHeaderValue(head, "content-type:", value));
  EXPECT_EQ(value, std::string(999, 't'));  // 1000 characters from the colon, then trimmed
  EXPECT_FALSE(FindHeaderValue(head, "Cookie:", value));
  // The value still held the 999 characters of the previous search, so a search that finds nothing
  // must clear it.
  EXPECT_TRUE(value.empty());
  // The blank line ends the search, even if the name stands at the start of a body line.
  EXPECT_FALSE(FindHeaderValue("HTTP/1.0 200 OK\r\n\r\nLocation: /x", "Location:", value));
}
