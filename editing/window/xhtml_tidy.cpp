// HTML Tidy's repair of markup that does not parse: pasted HTML, a Value that is not well
// formed, the source view's text.
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <string>

#include "editing/document/document_cleanup.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/text_helpers.h"

namespace {

// Removes every block from the start marker through the next end marker, except those that
// begin with the exempt prefix.
void RemoveBlocks(std::string& text, const char* start, const char* end, const char* exempt) {
  if (text.empty()) return;
  int length = RemoveMarkedBlocks(text.data(), start, end, exempt,
                                  static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length));
}

void EraseAll(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
}

// One Tidy document with its buffers, released however the repair ends.
class TidyRun {
 public:
  TidyRun() : doc_(tidyCreate()) {
    tidyBufInit(&output_);
    tidyBufInit(&errors_);
  }
  ~TidyRun() {
    tidyBufFree(&output_);
    tidyBufFree(&errors_);
    tidyRelease(doc_);
  }
  TidyRun(const TidyRun&) = delete;
  TidyRun& operator=(const TidyRun&) = delete;

  // The repaired markup, or false when Tidy gave up on the input.
  bool Repair(const std::string& input, bool xmlInput, std::string& out) {
    if (xmlInput) tidyOptSetBool(doc_, TidyXmlTags, yes);
    tidyOptSetInt(doc_, TidyBodyOnly, TidyYesState);
    tidyOptSetBool(doc_, TidyXhtmlOut, yes);
    tidyOptSetBool(doc_, TidyHideComments, yes);
    // The text is UTF-8 throughout: Tidy reads and writes it as such and turns no character
    // into a reference of its own.
    tidyOptSetValue(doc_, TidyCharEncoding, "utf8");
    tidyOptSetBool(doc_, TidyXmlDecl, no);
    tidyOptSetBool(doc_, TidyWord2000, yes);
    tidyOptSetBool(doc_, TidyDropEmptyParas, yes);
    tidyOptSetBool(doc_, TidyLogicalEmphasis, yes);

    int status = tidySetErrorBuffer(doc_, &errors_);
    if (status >= 0) status = tidyParseString(doc_, input.c_str());
    if (status >= 0) status = tidyCleanAndRepair(doc_);
    if (status >= 0) status = tidyRunDiagnostics(doc_);
    if (status > 1) tidyOptSetBool(doc_, TidyForceOutput, yes);
    if (status < 0) return false;
    if (tidySaveBuffer(doc_, &output_) < 0) return false;
    out.assign(output_.bp ? reinterpret_cast<const char*>(output_.bp) : "", output_.size);
    return true;
  }

 private:
  TidyDoc doc_;
  TidyBuffer output_;
  TidyBuffer errors_;
};

}  // namespace

int CXHTML::ValidateXML(CString& text, const char* source, BOOL xmlInput) {
  Guarded("XHTML::ValidateXML", [&] {
    const bool hadBody = ContainsTag(text.str().c_str(), "body", 0) != 0;
    // XML input without a body is read inside html and body, which come off again after.
    std::string input = source ? std::string(source) : text.str();
    if (xmlInput && !hadBody && !source) input = "<html><body>" + input + "</body></html>";
    std::string output;
    TidyRun tidy;
    if (tidy.Repair(input, xmlInput != FALSE, output)) {
      RemoveBlocks(output, "<?", "?>", nullptr);
      if (hadBody) {
        text = xmlInput ? CString(output.c_str()) : "<html><body>" + CString(output.c_str()) +
                                                        "</body></html>";
      } else {
        text = output.c_str();
        if (xmlInput) {
          StripOuterTag(text, 0);
          StripOuterTag(text, 0);
        }
      }
    }
    RemoveBlocks(text.str(), "<![", "]>", "CDATA");
    EraseAll(text.str(), "file:///");
  }, ReportException);
  return 1;
}
