#pragma once
#include <type_traits>
#include <utility>

// Called inside every catch-all handler. While the Debug flag is on it shows "Exception occured!"
// in an error box owned by no window; it never lets anything escape. The exception itself ends
// with the handler that called it; the caller then returns its failure value.
void ReportInternalError(const char* operation);

// A reporter of a failed operation: ReportInternalError, or one of its own (the elements').
using FailureReporter = void (*)(const char* operation);

// The catch-report-neutral pattern: runs body and gives its result; an exception ends the
// operation, is reported under its name and gives the neutral result (nothing for a body
// without one). What the body changed before it failed stays changed.
template <typename Body, typename Neutral>
auto Guarded(const char* operation, Neutral&& neutral, Body&& body,
             FailureReporter report = ReportInternalError) -> std::invoke_result_t<Body> {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    report(operation);
    return std::forward<Neutral>(neutral);
  }
}
template <typename Body>
void Guarded(const char* operation, Body&& body, FailureReporter report = ReportInternalError) {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    report(operation);
  }
}
