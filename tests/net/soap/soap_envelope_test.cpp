/*
 * Pins what a request looks like before it is sent: the envelope's bytes, the escaping of values,
 * the action and content type, and the choice between the two SOAP versions. The expected strings
 * are spelled out here instead of being built by the code under test, so even a changed blank or
 * quote fails. The last test covers the separate check for text that XML can carry at all.
 */
#include "net/soap/soap_envelope.h"

#include <gtest/gtest.h>

#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/xml/xml_document.h"

namespace {

// The two heads differ only in the namespace bound to soap. A golden envelope is one head, the
// operation's element and kTail, with no line breaks between them.
constexpr char kHead11[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
constexpr char kHead12[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>";
constexpr char kTail[] = "</soap:Body></soap:Envelope>";

TEST(SoapEnvelope, IsByteExactForEachStartTagForm) {
  using namespace soap_operations;
  // The cases cover three spellings of the start tag: one blank with double quotes, two blanks,
  // and single quotes. These differences are part of the expected bytes, so evening them out in
  // the operation table breaks this test.
  struct Case {
    const SoapOperation& operation;
    bool soap12;
    std::string golden;
  } cases[] = {
      {kLibraryDescribe, false,
       std::string(kHead11) +
           "<doLibraryDescribe xmlns=\"http://www.quillnote.org/2004/web-services\">"
           "<lang>en</lang></doLibraryDescribe>" + kTail},
      {kLibraryDescribe, true,
       std::string(kHead12) +
           "<doLibraryDescribe xmlns=\"http://www.quillnote.org/2004/web-services\">"
           "<lang>en</lang></doLibraryDescribe>" + kTail},
      {kDirectoryDescribe, false,
       std::string(kHead11) +
           "<doDirectoryDescribe  xmlns=\"http://www.quillnote.org/2004/web-services\">"
           "<lang>en</lang></doDirectoryDescribe>" + kTail},
      {kSubdocumentDescribe, false,
       std::string(kHead11) +
           "<doSubdocumentDescribe xmlns='http://www.quillnote.org/2004/web-services'>"
           "<lang>en</lang></doSubdocumentDescribe>" + kTail},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildSoapEnvelope(c.operation, {{"lang", "en"}}, c.soap12), c.golden)
        << c.operation.element;
}

TEST(SoapEnvelope, EscapesEveryTextAndStaysWellFormed) {
  // Values that came out of earlier answers are decoded already: "<" is a real "<" again.
  const std::string hostile = "a&b<c>\"d'</lang><x/>\x01\xFF" "\xC3\xA9";
  std::string envelope =
      BuildSoapEnvelope(soap_operations::kLibrarySearch,
                        {{"lang", hostile}, {"searchFor", "\xE4\xB8\xAD"}, {"filterBy", ""}}, false);
  // The control byte 01 and the lone FF each become one U+FFFD, while the valid pair C3 A9 passes
  // unchanged. The double quote is escaped, the apostrophe is not.
  EXPECT_NE(envelope.find("<lang>a&amp;b&lt;c&gt;&quot;d'&lt;/lang&gt;&lt;x/&gt;"
                          "\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9</lang>"),
            std::string::npos)
      << envelope;
  // An empty value still writes its element, so the service sees the parameter as present.
  EXPECT_NE(envelope.find("<filterBy></filterBy>"), std::string::npos);
  XmlDocument document = XmlDocument::Create();
  ASSERT_TRUE(document.loadXML(envelope));
  // The operation's element declares a default namespace that its parameters inherit, so the
  // queries below need a prefix bound to it; q is local to this test.
  document.setProperty("SelectionNamespaces",
                       "xmlns:q='http://www.quillnote.org/2004/web-services'");
  EXPECT_EQ(document.selectSingleNode("//q:searchFor").text(), "\xE4\xB8\xAD");
  // Parsing undoes the escaping: the injected end tag comes back as plain text, and only the two
  // replaced bytes differ from the input.
  EXPECT_EQ(document.selectSingleNode("//q:lang").text(),
            "a&b<c>\"d'</lang><x/>\xEF\xBF\xBD\xEF\xBF\xBD\xC3\xA9");
}

TEST(SoapEnvelope, ActionValuesAndContentTypes) {
  using namespace soap_operations;
  const std::string ns = "http://www.quillnote.org/2004/web-services/";
  struct Case {
    const SoapOperation& operation;
    // Compared exactly, including the trailing blank of doDirectoryDescribe. The subdocument
    // operations have no action and give an empty string.
    std::string action;
  } cases[] = {
      {kLibraryDescribe, ns + "doLibraryDescribe"},
      {kDirectoryDescribe, ns + "doDirectoryDescribe "},
      {kLibraryBrowse, ns + "doLibraryBrowse"},
      {kLibrarySearch, ns + "doLibrarySearch"},
      {kDirectoryBrowse, ns + "doDirectoryBrowse"},
      {kDirectorySearch, ns + "doDirectorySearch"},
      {kLibraryExists, ns + "doLibraryExists"},
      {kLibraryUpload, ns + "doLibraryUpload"},
      {kSpellCheck, ns + "doSpellCheck"},
      {kSpellAddToDictionary, ns + "doSpellAddToCustomDictionary"},
      {kSpellDescribe, ns + "doSpellDictionaryList"},
      {kSubdocumentDescribe, ""},
      {kSubdocumentDownload, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SoapActionValue(c.operation), c.action) << c.operation.element;

  EXPECT_STREQ(SoapContentType(false), "text/xml; charset=utf-8");
  EXPECT_STREQ(SoapContentType(true), "application/soap+xml; charset=utf-8");
  CTarvoXEditorCtrl control;
  EXPECT_FALSE(UsesSoap12(&control));
  control.Options = kOptionSoap12;
  EXPECT_TRUE(UsesSoap12(&control));
  // Without a control the call falls back to SOAP 1.1.
  EXPECT_FALSE(UsesSoap12(nullptr));
}

TEST(SoapEnvelope, XmlTextRefusesWhatXmlCannotCarry) {
  EXPECT_TRUE(IsXmlText("plain \t\r\n text \xC3\xA9"));
  // Tab, carriage return and line feed are the only characters below the blank that XML 1.0
  // allows, so 07 is refused. This check rejects such text, whereas BuildSoapEnvelope replaces the
  // bad bytes.
  EXPECT_FALSE(IsXmlText("bell\x07"));
  EXPECT_FALSE(IsXmlText("\xC3"));             // cut sequence
  EXPECT_FALSE(IsXmlText("\xEF\xBF\xBE"));     // U+FFFE
  EXPECT_FALSE(IsXmlText("\xED\xA0\x80"));     // a surrogate
}

}  // namespace
