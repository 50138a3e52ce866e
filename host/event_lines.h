#pragma once
#include <string>
#include <vector>

// One event of the editor as quillnote-host prints it with --events: its name, then each
// argument in double quotes, on one line. Backslash, double quote and the control characters
// are written as C escapes (\\, \", \n, \r, \t, \xHH), so an argument never breaks the line.
std::string FormatEventLine(const char* name, const std::vector<std::string>& arguments);
