/*
 * Times the XML helpers on generated text: parsing a page into a document, selecting nodes by
 * XPath and reading their text, running a stylesheet over a page, and loading tags crowded with
 * attributes. The input is built before each timed loop, and what a pass makes from it is created
 * inside the loop, so its release is timed too. The selection benchmark parses its page once
 * beforehand and measures the query and the reading alone.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/growth.h"
#include "foundation/xml_helpers.h"
#include "foundation/xml_transform.h"

namespace {

// The classes run from c0 to c6 in turn, so a query for one of them matches about a seventh of the
// paragraphs: c3 is found 429 times among 3,000.
std::string Page(int paragraphs) {
  std::string text = "<html><body>";
  for (int i = 0; i < paragraphs; ++i)
    text += "<p class=\"c" + std::to_string(i % 7) + "\">Some <b>bold</b> and <i>caf\xC3\xA9</i> text " +
            std::to_string(i) + "</p>\n";
  return text + "</body></html>";
}

// Copies each node and attribute and descends into it, so the transform visits the whole page and
// its output is as large as its input.
const char* kIdentity =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
    "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
    "</xsl:template></xsl:stylesheet>";

void BM_LoadXMLDocument(benchmark::State& state) {
  CString text(Page(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    XmlDocument doc;
    benchmark::DoNotOptimize(LoadXMLDocument(doc, text));
  }
  state.SetBytesProcessed(state.iterations() * text.GetLength());
}
BENCHMARK(BM_LoadXMLDocument)->Arg(100)->Arg(3000);

void BM_SelectNodesAndText(benchmark::State& state) {
  XmlDocument doc;
  LoadXMLDocument(doc, CString(Page(3000)));
  for (auto _ : state) {
    XmlNodeList list;
    SelectNodes(doc, "//p[@class='c3']", list);
    size_t total = 0;
    for (const XmlNode& node : list) total += node.text().size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_SelectNodesAndText);

void BM_TransformXMLIdentity(benchmark::State& state) {
  const CString page(Page(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    // Each pass starts from a fresh copy, as the call is handed a text it could change; the
    // copying is part of the time.
    CString text = page, error;
    benchmark::DoNotOptimize(TransformXML(text, kIdentity, error));
  }
  state.SetBytesProcessed(state.iterations() * page.GetLength());
}
BENCHMARK(BM_TransformXMLIdentity)->Arg(100)->Arg(3000);

// One start tag carrying bytes/8 attributes (or namespace declarations), as a crafted document
// would, and elements of 400 attributes each, as many as fill the size: the loader answers in
// time proportional to the text (the first two are refused at once).
enum class Attributes { OneTag, OneTagOfNamespaces, ManyTags };

void BM_LoadManyAttributes(benchmark::State& state, Attributes kind) {
  std::string text = "<r><a";
  for (int64_t i = 0; text.size() < static_cast<size_t>(state.range(0)); ++i) {
    // Attribute names must differ within a tag, so a new tag starts before a number comes round
    // again: the first holds a0 to a398, the next a399 and then a0 to a398.
    if (kind == Attributes::ManyTags && i % 400 == 399) text += "/><a";
    text += (kind == Attributes::OneTagOfNamespaces ? " xmlns:n" : " a") + std::to_string(kind == Attributes::ManyTags ? i % 400 : i) +
            (kind == Attributes::OneTagOfNamespaces ? "=\"u\"" : "=\"\"");
  }
  text += "/></r>";
  for (auto _ : state) {
    XmlDocument doc = XmlDocument::Create();
    benchmark::DoNotOptimize(doc.loadXML(text));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  // Reports the real length, since the loop stops only once the text has reached the size asked
  // for. The sizes grow fourfold, so linear loading takes about 4 times as long per step and
  // quadratic loading about 16 times.
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK_CAPTURE(BM_LoadManyAttributes, attributes, Attributes::OneTag)
    ->Arg(1 << 14)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadManyAttributes, namespaces, Attributes::OneTagOfNamespaces)
    ->Arg(1 << 14)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadManyAttributes, tags_of_400, Attributes::ManyTags)
    ->Arg(1 << 14)->Arg(1 << 16)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

QN_BENCHMARK_MAIN_WITH_GROWTH();
