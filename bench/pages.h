#pragma once
// The pages the main-road benchmarks read: sections of a heading, a paragraph with inline
// formatting and a link that wraps over the view, a list, a div and a table, up to the size;
// Page repeats one section, VariedPage fills the same structure with words that seldom repeat.
#include <cstddef>
#include <cstdint>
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

// Words of one to four syllables drawn from a fixed seed: a page of them repeats few words.
class Words {
 public:
  std::string Next() {
    static const char kConsonants[] = "bcdfghjklmnprstvwz";
    static const char kVowels[] = "aeiou";
    std::string word;
    for (int s = 1 + static_cast<int>(Draw() % 4); s > 0; --s) {
      word += kConsonants[Draw() % (sizeof kConsonants - 1)];
      word += kVowels[Draw() % (sizeof kVowels - 1)];
      if (Draw() % 3 == 0) word += kConsonants[Draw() % (sizeof kConsonants - 1)];
    }
    return word;
  }
  std::string Text(int words) {
    std::string text = Next();
    for (int i = 1; i < words; ++i) text += " " + Next();
    return text;
  }

 private:
  std::uint32_t Draw() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  std::uint64_t state_ = 0x5EED;
};

// The repeated page's structure filled with varied words.
inline std::string VariedPage(size_t bytes) {
  Words w;
  std::string body;
  for (int i = 0; body.size() < bytes; ++i) {
    const std::string n = std::to_string(i);
    body += "<h2>" + w.Text(3) + "</h2>\n<p style=\"border-left: 3px solid #c0c0c0\">" +
            w.Text(12) + " <b>" + w.Text(2) + "</b> " + w.Text(6) + " <i>" + w.Text(3) + "</i> " +
            w.Text(9) + " <a href=\"x" + n + ".html\">" + w.Text(2) + "</a>, " + w.Text(30) +
            ".</p>\n<ul><li>" + w.Text(5) + "</li><li>" + w.Text(4) + " <em>" + w.Text(2) +
            "</em></li></ul>\n<div style=\"background-color: #eeeeff\"><p>" + w.Text(16) +
            "</p></div>\n<table border=\"1\"><tr><td>" + w.Text(3) + "</td><td>" + w.Text(2) +
            "</td></tr></table>\n";
  }
  return "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

}  // namespace qnbench
