// The web-service clients' passes at four sizes: a library answer of 1,250 to 10,000 items
// parsed and listed (the answer read and tied to the service namespace, then every item read),
// beside libxml2's bare parse of the same bytes (goal: within 5 times at 10,000 items); the same
// through the library client with the host answering; the fault walk of an answer outside the
// service namespace; the local computer listing a folder of pictures, reading their headers only
// (goal: 10,000 pictures within 1 s); and the document's subdocument pass over a page of custom
// elements none of which the service defines.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/growth.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "net/library/library_client.h"
#include "net/library/listing_reader.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "tests/support/test_document.h"

namespace {

// The sizes double, so from one to the next a linear pass takes about twice as long and a
// quadratic one about four times; Complexity fits the times to a straight line over the N each
// benchmark reports. What the number counts is up to the benchmark: items of an answer, pictures
// in a folder or paragraphs of a page, and BM_FaultWalk builds 15 elements for each.
void ItemCounts(benchmark::internal::Benchmark* b) {
  for (int64_t n : {1250, 2500, 5000, 10000}) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

// Builds a SOAP 1.1 browse answer with one libObject per item and a libContainer ahead of every
// tenth, beginning with the first: 1,250 items give 125 containers and 1,250 objects, 1,375
// entries in all. The text depends on the count alone, so benchmarks given the same count read the
// same bytes and their times can be compared.
std::string ListingAnswer(int64_t items) {
  std::string body;
  for (int64_t i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    if (i % 10 == 0)
      body += "<libContainer><path>photos</path><objectName>year" + n + "</objectName><label>Year " +
              n + "</label><options>1</options></libContainer>";
    body += "<libObject><objectName>picture" + n + ".jpg</objectName><label>Picture " + n +
            " caf\xC3\xA9</label><icon>i.png</icon><attrs><attr><name>src</name><value>"
            "http://img.test/photos/picture" + n + ".jpg</value></attr><attr><name>width</name>"
            "<value>640</value></attr><attr><name>height</name><value>480</value></attr></attrs>"
            "<props><prop><name>size</name><value>123456</value></prop><prop><name>date</name>"
            "<value>06-05-04 10:20:30</value></prop></props></libObject>";
  }
  // The default namespace declared on doLibraryBrowseResponse holds for everything inside it,
  // which is why the entries above need neither a prefix nor a declaration of their own.
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"") +
         kSoap11EnvelopeNamespace + "\"><soap:Body><doLibraryBrowseResponse xmlns=\"" +
         kServiceNamespace + "\"><doLibraryBrowseResult>" + body +
         "</doLibraryBrowseResult></doLibraryBrowseResponse></soap:Body></soap:Envelope>";
}

void BM_Libxml2BareParse(benchmark::State& state) {
  const std::string answer = ListingAnswer(state.range(0));
  for (auto _ : state) {
    // The length is passed as an int, which is wide enough here: an item takes a little over 400
    // bytes, so 10,000 of them make between 4 and 5 MB.
    xmlDocPtr doc = xmlReadMemory(answer.data(), static_cast<int>(answer.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET);
    if (!doc) state.SkipWithError("not parsed");
    // Freed inside the loop, so the time covers building and releasing the tree. After a failed
    // parse the rest of the body still runs, and xmlFreeDoc accepts the null it is then given.
    xmlFreeDoc(doc);
  }
  state.counters["answer_bytes"] = static_cast<double>(answer.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Libxml2BareParse)->Apply(ItemCounts);

// Reads the same bytes as BM_Libxml2BareParse in two steps, the text into a SoapAnswer and then
// its document into items. Both results are made anew in each pass, so no list grows from pass to
// pass and their release is timed as well.
void BM_ListingParsedAndListed(benchmark::State& state) {
  const std::string answer = ListingAnswer(state.range(0));
  ListingShape shape;
  shape.namespaceUri = kServiceNamespace;
  size_t listed = 0;
  for (auto _ : state) {
    SoapAnswer read;
    ReadSoapAnswerText(read, answer);
    if (read.outcome != SoapOutcome::kAnswered) state.SkipWithError("not answered");
    std::vector<LibraryItem> items;
    int columns = 0;
    ReadListing(read.document, shape, items, columns);
    listed = items.size();
  }
  state.counters["items"] = static_cast<double>(listed);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListingParsedAndListed)->Apply(ItemCounts);

// The handler hands over the prepared answer in place of a service, so the time includes copying
// that text into the response once per call. The client is new in each pass, while the control and
// the location it points to are made before the loop and outlive it.
void BM_ShowListAnsweredByTheHost(benchmark::State& state) {
  const std::string answer = ListingAnswer(state.range(0));
  CTarvoXEditorCtrl control;
  control.onSOAPCall = [&](const CString&, const CString&, CString& response) { response = answer; };
  LibraryServiceInfo location = LibraryServiceInfo::ForURL("x-library");
  for (auto _ : state) {
    LibraryClient client(&control, library_modes::kImage);
    client.currentLocation = &location;
    if (client.ShowList(nullptr) != 1) state.SkipWithError("not listed");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ShowListAnsweredByTheHost)->Apply(ItemCounts);

// The faultstring is the last child of the root, so a walk in document order passes every other
// element first: at 1,250 that is 18,750 pairs of e and f, or 37,500 elements. Parsing the text is
// timed together with the walk.
void BM_FaultWalk(benchmark::State& state) {
  std::string answer = "<r xmlns='urn:other'>";
  for (int64_t i = 0; i < state.range(0) * 15; ++i) answer += "<e><f>t</f></e>";
  answer += "<faultstring>late</faultstring></r>";
  for (auto _ : state) {
    SoapAnswer read;
    ReadSoapAnswerText(read, answer);
    CString code, text;
    GetSoapFault(read.document, code, text);
    if (text != "late") state.SkipWithError("fault not found");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FaultWalk)->Apply(ItemCounts);

// Folders of pictures made once per size and removed at the end.
class PictureFolders {
 public:
  // Runs after main, as the one object is a global. The error_code overload keeps a failed removal
  // from throwing out of the destructor.
  ~PictureFolders() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  // The benchmark library may call a benchmark function several times while it settles the
  // iteration count, so a folder is written on the first request for its size and handed out again
  // later. The reference stays valid when other sizes are added, because a map does not move its
  // entries.
  const std::string& Get(int64_t count) {
    if (root_.empty()) {
      std::string pattern = std::filesystem::temp_directory_path().string() + "/qn-bench-XXXXXX";
      if (char* made = ::mkdtemp(pattern.data())) root_ = made;
    }
    // Indexing adds an empty string for a size not seen yet, and that empty string is what marks
    // the folder as still to be made.
    std::string& folder = folders_[count];
    if (!folder.empty()) return folder;
    folder = root_ + "/" + std::to_string(count);
    std::filesystem::create_directories(folder);
    // The length is given because the literal holds zero bytes; without it the string would end at
    // the first one. The same goes for the pieces of the jpeg below that carry a length.
    const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x02\x80\0\0\x01\xE0", 24) +
                            std::string(4000, '\0');
    std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string("\x00\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 16);
    jpeg += std::string("\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 9) + std::string(12, '\x01');
    // Filler behind the headers makes reading whole files show in the time: 10,000 pictures, half
    // of 60,041 bytes and half of 4,024, come to about 320 MB.
    jpeg += std::string(60000, '\x55');
    for (int64_t i = 0; i < count; ++i) {
      std::ofstream out(folder + "/p" + std::to_string(i) + (i % 2 ? ".png" : ".jpg"),
                        std::ios::binary);
      const std::string& bytes = i % 2 ? png : jpeg;
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return folder;
  }

 private:
  std::string root_;
  std::map<int64_t, std::string> folders_;
};
PictureFolders pictureFolders;

// The pictures are written, or found from an earlier call, before the loop, so only the listing is
// timed. Each pass makes a new client without a control; the two locations it points to are
// declared outside the loop and must outlive it.
void BM_LocalPictureFolder(benchmark::State& state) {
  const std::string folder = pictureFolders.Get(state.range(0));
  ProcessValues::tempFolder = std::filesystem::path(folder).parent_path().string().c_str();
  LibraryServiceInfo library = LibraryServiceInfo::ForURL("http://127.0.0.1:9/img");
  library.uploadToRootContainerEnabled = 1;
  AcceptedTypeInfo types;
  types.physicalTypes = {"*"};
  library.acceptedTypes.push_back(types);
  LibraryServiceInfo computer = LibraryServiceInfo::ForURL("");
  size_t listed = 0;
  for (auto _ : state) {
    LibraryClient client(nullptr, library_modes::kImage);
    client.currentLocation = &computer;
    client.locations = {&library};
    client.localRoots = LocalRoots{};
    BrowseTarget target;
    target.path = folder.c_str();
    if (client.ShowList(&target) != 1) state.SkipWithError("not listed");
    listed = client.browseItems.size();
  }
  state.counters["pictures"] = static_cast<double>(listed);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LocalPictureFolder)->Apply(ItemCounts);

// The page uses only gadget elements while the handler's answer defines only widget, so the pass
// looks at each custom element without finding a definition. The URL and the handler are set
// before the load, and the one loaded document serves all the timed passes.
void BM_SubdocumentPass(benchmark::State& state) {
  std::string page;
  for (int64_t i = 0; i < state.range(0); ++i)
    page += "<p>text <gadget id='g" + std::to_string(i) + "'>own</gadget> <b>more</b></p>";
  TestDocument doc;
  doc.control.SubdocumentURL = "x-subdocuments";
  doc.control.onSOAPCall = [](const CString&, const CString&, CString& response) {
    response = std::string("<r xmlns='") + kServiceNamespace +
               "'><subdocumentDefinition><elementName>widget</elementName><idAttribute>data"
               "</idAttribute></subdocumentDefinition></r>";
  };
  if (!doc.window.LoadDocument(page.c_str())) state.SkipWithError("load failed");
  for (auto _ : state) doc.window.document.LoadSubdocuments();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SubdocumentPass)->Apply(ItemCounts);

}  // namespace

int main(int argc, char** argv) { return qnbench::RunWithGrowth(argc, argv); }
