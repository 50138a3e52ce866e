#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The head of an HTTP answer.
struct HttpResponseHead {
  int status = 0;
  std::string statusLine;           // the first line, without its CR LF
  std::string block;                // the whole head through its blank line
  std::int64_t contentLength = -1;  // -1 when the head names none
};

// The value of a header in a head block: the first line whose name, with its colon, is
// nameWithColon in any case ("Location:"). Up to the line's end, at most maxLength characters,
// blanks trimmed. Empty and false when no line has that name.
bool FindHeaderValue(std::string_view block, std::string_view nameWithColon, std::string& value,
                     std::size_t maxLength = 1000);

// Reads one HTTP/1.x answer as its bytes arrive, in pieces of any size. A head is collected
// (through "\r\n\r\n", within its first kMaxHeadBytes) and read line by line: the status line
// must start "HTTP/" with a three-digit status after its first blank. Interim answers (1xx)
// before the final one are passed over. Where the body ends is read by BodyFraming: a
// "chunked" body is decoded as it arrives; otherwise the body is handed on until
// Content-Length bytes arrived, or until the connection closes when the head names no length.
// A 204 or 304 answer has no body.
class HttpResponseReader {
 public:
  static constexpr std::size_t kMaxHeadBytes = 8192;
  static constexpr std::int64_t kMaxBodyBytes = std::int64_t{256} << 20;

  enum class State { kHead, kBody, kComplete, kFailed };

  // Receives body bytes (a view into the piece given to Take); answering false fails the answer
  // with the error text left empty.
  using BodySink = std::function<bool(std::string_view bytes)>;

  // Takes the next piece of the answer; bytes after a complete answer are ignored.
  State Take(std::string_view piece, const BodySink& sink);
  // The connection closed. An answer that needs no more bytes is then complete.
  State Close();

  State state() const { return state_; }
  const HttpResponseHead& head() const { return head_; }
  std::int64_t bodyBytes() const { return bodyBytes_; }
  // Whether any byte arrived at all.
  bool empty() const { return !anyBytes_; }
  // The English text of the failure.
  const std::string& error() const { return error_; }

 private:
  // Where a chunked body is: in a size line, in a chunk's data, at the line end after the data,
  // or in the trailer lines after the last chunk.
  enum class ChunkPart { kSizeLine, kData, kDataEnd, kTrailer };

  State Fail(std::string text);
  bool StatusLineIsWrong() const;
  bool ReadHead();
  State TakeBody(std::string_view bytes, const BodySink& sink);
  State TakeChunked(std::string_view bytes, const BodySink& sink);
  // A whole line of the chunked framing (without its LF) has arrived.
  void EndChunkLine();
  bool Deliver(std::string_view bytes, const BodySink& sink);

  State state_ = State::kHead;
  bool anyBytes_ = false;
  std::string collected_;  // the head so far
  std::int64_t interimBytes_ = 0;
  HttpResponseHead head_;
  bool chunked_ = false;
  ChunkPart chunkPart_ = ChunkPart::kSizeLine;
  std::string chunkLine_;  // a line of the chunked framing so far
  std::int64_t chunkLeft_ = 0;
  std::int64_t trailerBytes_ = 0;
  std::int64_t bodyBytes_ = 0;
  std::string error_;
};

// The texts of answers that cannot be used.
extern const char* const kHttpTextBadHeaderCode;   // "Can not parse HTTP header code!"
extern const char* const kHttpTextNoHeadEnd;       // no blank line in the first 8192 bytes
extern const char* const kHttpTextBadLength;       // a Content-Length that is no number, or two
extern const char* const kHttpTextBadTransferEncoding;  // a coding other than chunked
extern const char* const kHttpTextBadChunks;       // chunked framing that cannot be read
extern const char* const kHttpTextShortBody;       // closed before the whole body arrived
extern const char* const kHttpTextTooLarge;        // more than 256 MiB
extern const char* const kHttpTextTimedOut;        // the answer stopped arriving
