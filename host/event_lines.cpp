/*
 * Builds an event's single line from its name and its quoted arguments, escaping byte by byte.
 */
#include "host/event_lines.h"

#include <cstdio>

std::string FormatEventLine(const char* name, const std::vector<std::string>& arguments) {
  std::string line = name ? name : "";
  for (const std::string& argument : arguments) {
    line += " \"";
    // Read as unsigned, so bytes from 0x80 up, such as UTF-8 text, do not compare below 0x20 and
    // pass unchanged.
    for (unsigned char c : argument) {
      switch (c) {
        case '\\': line += "\\\\"; break;
        case '"': line += "\\\""; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        case '\t': line += "\\t"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
          } else {
            line += static_cast<char>(c);
          }
      }
    }
    line += '"';
  }
  return line;
}
