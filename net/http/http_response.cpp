#include "net/http/http_response.h"

#include <algorithm>

#include "platform/text_encoding.h"

const char* const kHttpTextBadHeaderCode = "Can not parse HTTP header code!";
const char* const kHttpTextNoHeadEnd = "HTTP Content Length Error(same length as buffer)!";
const char* const kHttpTextBadLength = "HTTP Content-Length is not a valid number!";
const char* const kHttpTextShortBody = "HTTP response body is shorter than its Content-Length!";
const char* const kHttpTextTooLarge = "HTTP response is larger than 256 MiB!";
const char* const kHttpTextTimedOut = "HTTP response timed out!";

namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Calls visit(line) for every header line of a head block (the status line left out), each
// without its CR LF.
template <typename Visit>
void ForEachHeaderLine(std::string_view block, Visit visit) {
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

// Digits only, at most 18 of them (so the value fits 64 bits).
bool ParseLength(std::string_view text, std::int64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

bool FindHeaderValue(std::string_view block, std::string_view nameWithColon, std::string& value) {
  value.clear();
  bool found = false;
  ForEachHeaderLine(block, [&](std::string_view line) {
    if (line.size() < nameWithColon.size() ||
        !AsciiEqualsNoCase(line.substr(0, nameWithColon.size()), nameWithColon))
      return true;
    std::string_view rest = line.substr(nameWithColon.size());
    rest = rest.substr(0, std::min<std::size_t>(rest.find_first_of("\r\n"), 1000));
    value = TrimBlanks(rest);
    found = true;
    return false;
  });
  return found;
}

HttpResponseReader::State HttpResponseReader::Fail(std::string text) {
  error_ = std::move(text);
  state_ = State::kFailed;
  return state_;
}

// Whether the bytes so far already show that the status line cannot be read.
bool HttpResponseReader::StatusLineIsWrong() const {
  std::string_view text = collected_;
  std::string_view prefix = "HTTP/";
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
  std::string_view code = blank == std::string_view::npos ? "" : line.substr(blank + 1, 3);
  if (line.substr(0, 5) != "HTTP/" || code.size() != 3 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    Fail(kHttpTextBadHeaderCode);
    return false;
  }
  head_.status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');

  bool valid = true;
  ForEachHeaderLine(block, [&](std::string_view header) {
    std::size_t colon = header.find(':');
    if (colon == std::string_view::npos ||
        !AsciiEqualsNoCase(TrimBlanks(header.substr(0, colon)), "Content-Length"))
      return true;
    std::int64_t length = 0;
    // Two lengths that differ leave the body's end in doubt: that is no answer to read.
    valid = ParseLength(TrimBlanks(header.substr(colon + 1)), length) &&
            (head_.contentLength < 0 || head_.contentLength == length);
    head_.contentLength = length;
    return valid;
  });
  if (!valid) {
    Fail(kHttpTextBadLength);
    return false;
  }
  if (head_.contentLength > kMaxBodyBytes) {
    Fail(kHttpTextTooLarge);
    return false;
  }
  return true;
}

HttpResponseReader::State HttpResponseReader::Take(std::string_view piece, const BodySink& sink) {
  if (state_ == State::kHead) {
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
    std::size_t bodyInCollected = collected_.size() - headLength;
    collected_.resize(headLength);
    head_.block = std::move(collected_);
    collected_.clear();
    if (!ReadHead()) return state_;
    state_ = head_.contentLength == 0 ? State::kComplete : State::kBody;
    piece.remove_prefix(taken - bodyInCollected);
  }
  if (state_ == State::kBody) return TakeBody(piece, sink);
  return state_;
}

HttpResponseReader::State HttpResponseReader::TakeBody(std::string_view bytes,
                                                       const BodySink& sink) {
  if (head_.contentLength >= 0)
    bytes = bytes.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(
                                static_cast<std::int64_t>(bytes.size()),
                                head_.contentLength - bodyBytes_)));
  if (bodyBytes_ + static_cast<std::int64_t>(bytes.size()) > kMaxBodyBytes)
    return Fail(kHttpTextTooLarge);
  if (!bytes.empty() && sink && !sink(bytes)) return Fail("");
  bodyBytes_ += static_cast<std::int64_t>(bytes.size());
  if (head_.contentLength >= 0 && bodyBytes_ == head_.contentLength) state_ = State::kComplete;
  return state_;
}

HttpResponseReader::State HttpResponseReader::Close() {
  if (state_ == State::kHead) {
    // A head without its blank line: its status line tells which failure it is.
    return Fail(StatusLineIsWrong() || collected_.find(' ') == std::string::npos
                    ? kHttpTextBadHeaderCode
                    : kHttpTextNoHeadEnd);
  }
  if (state_ == State::kBody) {
    if (head_.contentLength >= 0 && bodyBytes_ < head_.contentLength)
      return Fail(kHttpTextShortBody);
    state_ = State::kComplete;
  }
  return state_;
}
