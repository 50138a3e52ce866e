#pragma once

// Called inside every catch-all handler. While the Debug flag is on it shows "Exception occured!"
// in an error box owned by no window; it never lets anything escape. The exception itself ends
// with the handler that called it; the caller then returns its failure value.
void ReportInternalError(const char* operation);
