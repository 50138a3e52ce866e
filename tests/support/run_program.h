#pragma once
#include <string>
#include <vector>

// Runs a program found on PATH with an argument list (no shell) and waits for it.
struct ProgramResult {
  int exitCode = -1;   // -1 when it could not be started or did not exit normally
  std::string output;  // standard output, and standard error unless kept apart
  std::string errors;  // standard error when kept apart
};
ProgramResult RunProgram(const std::vector<std::string>& arguments,
                         const std::string& workingFolder = "", bool errorsApart = false);
