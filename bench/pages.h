#pragma once
// The pages the main-road benchmarks read: sections of a heading, a paragraph with inline
// formatting and a link that wraps over the view, a list, a div and a table, up to the size.
#include <cstddef>
#include <string>

namespace qnbench {

inline std::string Page(size_t bytes) {
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    body += "<h2>Section " + n + "</h2>\n<p style=\"border-left: 3px solid #c0c0c0\">Some <b>bold</b>"
            " and <i>italic</i> text with a <a href=\"x" + n + ".html\">link</a>, long enough to "
            "wrap over the width of the view at least once or twice here.</p>\n"
            "<ul><li>one</li><li>two <em>more</em></li></ul>\n"
            "<div style=\"background-color: #eeeeff\"><p>inner text</p></div>\n"
            "<table border=\"1\"><tr><td>1</td><td>2</td></tr></table>\n";
  }
  return "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

}  // namespace qnbench
