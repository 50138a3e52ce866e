#pragma once
#include <functional>
#include <string>
#include <vector>

// Opens an address outside the component, in the desktop's program for it: only http:, https:
// and mailto: addresses (the scheme in any case, no control characters) are opened, each as the
// one argument of xdg-open, started without a shell. False for any other address or when the
// program cannot be started. A program named (a path, not a command line) opens it in place of
// xdg-open, the address again its one argument.
bool OpenLinkOutside(const char* url, const char* program = nullptr);
// True for the addresses OpenLinkOutside opens.
bool IsOutsideLink(const char* url);

// While set, the program is not started: the launcher gets its argument list instead and its
// answer stands. An empty function starts programs again.
void SetLinkLauncherForTests(std::function<bool(const std::vector<std::string>& argv)> launcher);
