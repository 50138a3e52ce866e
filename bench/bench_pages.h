#pragma once
// The pages the benchmarks that edit and show a document run on: sections of varied content,
// repeated to the size asked for.
#include <string>

namespace qnbench {

// One section: a heading, two paragraphs with inline markup, a list, a div with a background
// and a small table, its words varying with its number.
inline std::string Section(int i) {
  const std::string n = std::to_string(i), m = std::to_string(i * 7 % 1000);
  return "<h3>Part " + n + "</h3><p>Paragraph " + n + " holds <b>some bold " + m +
         "</b> words and <a href=\"p" + n + ".html\">a link</a> that run on long enough to wrap "
         "once or twice at the width of the view, number " + m + ".</p><p>A second one, shorter, "
         "item " + n + ".</p><ol><li>first " + m + "</li><li>second</li></ol><div style=\""
         "background-color: #f0f0ff\"><p>boxed " + n + "</p></div><table border=\"1\"><tr><td>" +
         m + "</td><td>cell</td></tr></table>";
}

// A whole page of at least the bytes.
inline std::string SectionPage(size_t bytes) {
  std::string body = "<html><body>";
  for (int i = 0; body.size() < bytes; ++i) body += Section(i);
  return body + "</body></html>";
}

}  // namespace qnbench
