/*
 * Turns the raw bytes of one HTTP answer into a parsed head and a stream of body bytes, however
 * the connection cuts them up. Take moves the state from head to body to complete: ReadHead
 * settles the status and the framing, then TakeBody or TakeChunked passes bytes through Deliver to
 * the sink. Failures go through Fail, which records a text and ends the reading. Close decides
 * whether what has arrived counts as whole. A reader serves one answer, since nothing sets its
 * state back to the head.
 */
#include "net/http/http_response.h"

#include <algorithm>

#include "platform/net/http_syntax.h"
#include "platform/text_encoding.h"

const char* const kHttpTextBadHeaderCode = "Can not parse HTTP header code!";
const char* const kHttpTextNoHeadEnd = "HTTP Content Length Error(same length as buffer)!";
const char* const kHttpTextBadLength = "HTTP Content-Length is not a valid number!";
const char* const kHttpTextBadTransferEncoding = "HTTP Transfer-Encoding is not supported!";
const char* const kHttpTextBadChunks = "HTTP chunked body cannot be read!";
const char* const kHttpTextShortBody = "HTTP response body is shorter than its Content-Length!";
const char* const kHttpTextTooLarge = "HTTP response is larger than 256 MiB!";
const char* const kHttpTextTimedOut = "HTTP response timed out!";

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";
// A chunk size line: at most 16 hex digits, and what may follow them (extensions) is bounded.
constexpr std::size_t kMaxChunkSizeDigits = 16;
constexpr std::size_t kMaxChunkLine = 4096;

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Calls visit(line) for every header line of a head block (the status line left out), each
// without its CR LF.
template <typename Visit>
void ForEachHeaderLine(std::string_view block, Visit visit) {
  // Starting at the first CR LF is what skips the status line; a block without one has no header
  // lines to visit.
  std::size_t start = block.find("\r\n");
  while (start != std::string_view::npos) {
    start += 2;
    std::size_t end = block.find("\r\n", start);
    std::string_view line = block.substr(start, end == std::string_view::npos ? end : end - start);
    if (line.empty()) return;
    if (!visit(line)) return;
    start = end;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool FindHeaderValue(std::string_view block, std::string_view nameWithColon, std::string& value,
                     std::size_t maxLength) {
  value.clear();
  bool found = false;
  ForEachHeaderLine(block, [&](std::string_view line) {
    if (line.size() < nameWithColon.size() ||
        !AsciiEqualsNoCase(line.substr(0, nameWithColon.size()), nameWithColon))
      return true;
    std::string_view rest = line.substr(nameWithColon.size());
    // npos is the largest size, so min falls back on maxLength when the line holds no stray CR or
    // LF. The cut comes before the trim, so leading blanks count towards maxLength.
    rest = rest.substr(0, std::min(rest.find_first_of("\r\n"), maxLength));
    value = TrimBlanks(rest);
    found = true;
    return false;
  });
  return found;
}

// Callers return its answer directly. kFailed is final: Take and Close leave the state alone once
// it is set.
HttpResponseReader::State HttpResponseReader::Fail(std::string text) {
  error_ = std::move(text);
  state_ = State::kFailed;
  return state_;
}

// Whether the bytes so far already show that the status line cannot be read.
bool HttpResponseReader::StatusLineIsWrong() const {
  std::string_view text = collected_;
  std::string_view prefix = "HTTP/";
  // Only as much of the prefix as has arrived is compared, so "HTT" passes for now while "HTX"
  // fails at once.
  std::size_t n = std::min(text.size(), prefix.size());
  if (text.substr(0, n) != prefix.substr(0, n)) return true;
  std::size_t lineEnd = text.find("\r\n");
  return lineEnd != std::string_view::npos &&
         text.substr(0, lineEnd).find(' ') == std::string_view::npos;
}

bool HttpResponseReader::ReadHead() {
  std::string_view block = head_.block;
  std::string_view line = block.substr(0, block.find("\r\n"));
  head_.statusLine = line;
  std::size_t blank = line.find(' ');
  // For "HTTP/1.1 404 Not Found" the first blank is at 8 and code is "404". A line that ends early
  // gives a shorter code, which the size test refuses before its digits are used.
  std::string_view code = blank == std::string_view::npos ? "" : line.substr(blank + 1, 3);
  if (line.substr(0, 5) != "HTTP/" || code.size() != 3 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    Fail(kHttpTextBadHeaderCode);
    return false;
  }
  head_.status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');

  BodyFraming framing;
  ForEachHeaderLine(block, [&](std::string_view header) {
    framing.TakeHeaderLine(header);
    return framing.fault() == BodyFraming::Fault::kNone;
  });
  if (framing.fault() != BodyFraming::Fault::kNone) {
    Fail(framing.fault() == BodyFraming::Fault::kBadLength ? kHttpTextBadLength
                                                            : kHttpTextBadTransferEncoding);
    return false;
  }
  chunked_ = framing.chunked();
  head_.contentLength = framing.contentLength();
  // Refused on the announced length, before the sink sees a byte. A length of -1 passes here, and
  // Deliver keeps the limit instead.
  if (head_.contentLength > kMaxBodyBytes) {
    Fail(kHttpTextTooLarge);
    return false;
  }
  return true;
}

HttpResponseReader::State HttpResponseReader::Take(std::string_view piece, const BodySink& sink) {
  if (!piece.empty()) anyBytes_ = true;
  while (state_ == State::kHead && !piece.empty()) {
    // The blank line may straddle two pieces, so the search goes back three bytes, one less than
    // the mark's length. Anything earlier has been searched already.
    std::size_t searchFrom = collected_.size() >= 3 ? collected_.size() - 3 : 0;
    std::size_t taken = std::min(piece.size(), kMaxHeadBytes - collected_.size());
    collected_.append(piece.substr(0, taken));
    std::size_t end = collected_.find(kHeadEnd, searchFrom);
    if (end == std::string::npos) {
      if (StatusLineIsWrong()) return Fail(kHttpTextBadHeaderCode);
      if (collected_.size() >= kMaxHeadBytes) return Fail(kHttpTextNoHeadEnd);
      return state_;
    }
    std::size_t headLength = end + kHeadEnd.size();
    // Leaves in the piece what lies behind the head. With 10 bytes collected, a piece of 20 and a
    // head of 18, 30 - 18 = 12 bytes are surplus, so only 20 - 12 = 8 are removed. It must come
    // before the resize, which drops the surplus from collected_.
    piece.remove_prefix(taken - (collected_.size() - headLength));
    collected_.resize(headLength);
    head_ = HttpResponseHead{};
    head_.block = std::move(collected_);
    collected_.clear();
    if (!ReadHead()) return state_;
    if (head_.status >= 100 && head_.status < 200) {
      // An interim answer ("100 Continue"): the final one follows. All of them together are
      // bounded like a body.
      interimBytes_ += static_cast<std::int64_t>(headLength);
      head_ = HttpResponseHead{};
      if (interimBytes_ > kMaxBodyBytes) return Fail(kHttpTextTooLarge);
      // The state is still kHead, and the rest of the piece may already hold the next head.
      continue;
    }
    // Completed here because no body byte will come to do it: a 204 that names no length would
    // otherwise wait for the connection to close.
    bool bodiless = head_.status == 204 || head_.status == 304 ||
                    (!chunked_ && head_.contentLength == 0);
    state_ = bodiless ? State::kComplete : State::kBody;
  }
  if (state_ == State::kBody) return TakeBody(piece, sink);
  return state_;
}

bool HttpResponseReader::Deliver(std::string_view bytes, const BodySink& sink) {
  // Checked before the sink is called, so the sink gets no byte past the limit, even when the head
  // named no length.
  if (bodyBytes_ + static_cast<std::int64_t>(bytes.size()) > kMaxBodyBytes) {
    Fail(kHttpTextTooLarge);
    return false;
  }
  if (!bytes.empty() && sink && !sink(bytes)) {
    Fail("");
    return false;
  }
  bodyBytes_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

HttpResponseReader::State HttpResponseReader::TakeBody(std::string_view bytes,
                                                       const BodySink& sink) {
  if (chunked_) return TakeChunked(bytes, sink);
  // Cuts off what lies past the named length: with a length of 10 and 8 bytes delivered, a piece
  // of 5 hands on 2.
  if (head_.contentLength >= 0)
    bytes = bytes.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                                static_cast<std::int64_t>(bytes.size()),
                                head_.contentLength - bodyBytes_)));
  if (!Deliver(bytes, sink)) return state_;
  if (head_.contentLength >= 0 && bodyBytes_ == head_.contentLength) state_ = State::kComplete;
  return state_;
}

HttpResponseReader::State HttpResponseReader::TakeChunked(std::string_view bytes,
                                                          const BodySink& sink) {
  while (!bytes.empty() && state_ == State::kBody) {
    if (chunkPart_ == ChunkPart::kData) {
      std::size_t n = static_cast<std::size_t>(
          std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()), chunkLeft_));
      if (!Deliver(bytes.substr(0, n), sink)) return state_;
      bytes.remove_prefix(n);
      chunkLeft_ -= static_cast<std::int64_t>(n);
      if (chunkLeft_ == 0) chunkPart_ = ChunkPart::kDataEnd;
      continue;
    }
    // The framing lines: collected up to their LF.
    std::size_t lf = bytes.find('\n');
    std::string_view part = bytes.substr(0, lf);
    // Tested before the append, so a line whose LF does not come cannot grow chunkLine_ without
    // bound.
    if (chunkLine_.size() + part.size() > kMaxChunkLine) return Fail(kHttpTextBadChunks);
    if (chunkPart_ == ChunkPart::kTrailer) {
      trailerBytes_ += static_cast<std::int64_t>(part.size()) + 1;
      if (trailerBytes_ > static_cast<std::int64_t>(kMaxHeadBytes)) return Fail(kHttpTextBadChunks);
    }
    chunkLine_.append(part);
    if (lf == std::string_view::npos) return state_;
    bytes.remove_prefix(lf + 1);
    // Reads chunkLine_ through a view, so the clear has to follow it. If it fails or completes the
    // answer, state_ leaves kBody and the loop ends.
    EndChunkLine();
    chunkLine_.clear();
  }
  return state_;
}

void HttpResponseReader::EndChunkLine() {
  std::string_view line = chunkLine_;
  switch (chunkPart_) {
    case ChunkPart::kSizeLine: {
      // Hex digits, then perhaps extensions (";name=value") that say nothing to this reader.
      std::size_t digits = 0;
      while (digits < line.size() && HexDigit(line[digits]) >= 0) ++digits;
      if (digits == 0 || digits > kMaxChunkSizeDigits) {
        Fail(kHttpTextBadChunks);
        return;
      }
      std::int64_t size = 0;
      // "1A" gives 1, then 16 + 10 = 26. Stopping once the limit is passed keeps the shift from
      // overflowing: a run of F digits ends after the eighth.
      for (std::size_t i = 0; i < digits && size <= kMaxBodyBytes; ++i)
        size = size << 4 | HexDigit(line[i]);
      // Compared with what the earlier chunks have left of the limit, so an oversized chunk fails
      // before its data is read.
      if (size > kMaxBodyBytes - bodyBytes_) {
        Fail(kHttpTextTooLarge);
        return;
      }
      chunkLeft_ = size;
      chunkPart_ = size == 0 ? ChunkPart::kTrailer : ChunkPart::kData;
      return;
    }
    case ChunkPart::kDataEnd:
      // The line end after a chunk's data, nothing else.
      if (line.find_first_not_of('\r') != std::string_view::npos) {
        Fail(kHttpTextBadChunks);
        return;
      }
      chunkPart_ = ChunkPart::kSizeLine;
      return;
    case ChunkPart::kTrailer:
      // Other trailer lines are read past and dropped; only the empty one ends the answer.
      if (line.empty() || line == "\r") state_ = State::kComplete;
      return;
    // TakeChunked takes data by count and does not come here with it.
    case ChunkPart::kData:
      return;
  }
}

HttpResponseReader::State HttpResponseReader::Close() {
  if (state_ == State::kHead) {
    // A head without its blank line: its status line tells which failure it is.
    return Fail(StatusLineIsWrong() || collected_.find(' ') == std::string::npos
                    ? kHttpTextBadHeaderCode
                    : kHttpTextNoHeadEnd);
  }
  if (state_ == State::kBody) {
    // With neither chunks nor a length, the close itself marks the end of the body, so such an
    // answer is complete.
    if (chunked_ || (head_.contentLength >= 0 && bodyBytes_ < head_.contentLength))
      return Fail(kHttpTextShortBody);
    state_ = State::kComplete;
  }
  return state_;
}
