/*
 * Parses XML, selects and reads nodes, and edits markup for callers that want a plain result.
 * Exceptions raised while parsing, selecting or reading are caught here: functions with a result
 * answer FALSE, the others just return. The Checked selectors turn a null node away before they
 * pass the query on, and GetXmlNodeText goes through them. Results land in the caller's own
 * objects, and nothing is kept between calls. ReplacePrefixColons stands apart: it scans raw text
 * without a parser.
 */
#include "foundation/xml_helpers.h"

#include <string>
#include <vector>

#include "foundation/text_helpers.h"

// The new document is stored before the parse, so a failed load also replaces what the caller
// held. errorText is filled only when the parser reports an error; FALSE with an empty text points
// to an exception.
BOOL LoadXMLDocument(XmlDocument& document, const CString& text, CString* errorText) {
  if (errorText) errorText->Empty();
  try {
    document = XmlDocument::Create();
    document.setPreserveWhiteSpace(true);
    document.setValidateOnParse(false);
    // From memory in every case: the bytes decide the encoding.
    bool loaded = document.loadBytes(text.str());
    document.setProperty("SelectionLanguage", "XPath");
    if (loaded) return TRUE;
    if (errorText) {
      const XmlParseError& error = document.parseError();
      errorText->Format("Incorrect XML<br />Reason: %s<br />Line: %lu<br />Position:%lu<br />%s",
                        error.reason.c_str(), static_cast<unsigned long>(error.line),
                        static_cast<unsigned long>(error.linepos), error.srcText.c_str());
    }
    return FALSE;
  } catch (...) {
    return FALSE;
  }
}

// A null xpath is passed on as an empty expression. After an exception out is reset, so that a
// node left from an earlier query is not taken for this one's result.
BOOL SelectSingleNode(const XmlNode& node, const char* xpath, XmlNode& out) {
  try {
    out = node.selectSingleNode(xpath ? xpath : "");
    return out ? TRUE : FALSE;
  } catch (...) {
    out = XmlNode();
    return FALSE;
  }
}

BOOL SelectSingleNodeChecked(const XmlNode& node, const char* xpath, XmlNode& out) {
  if (!node) {
    out = XmlNode();
    return FALSE;
  }
  return SelectSingleNode(node, xpath, out);
}

BOOL SelectNodes(const XmlNode& node, const char* xpath, XmlNodeList& out) {
  try {
    std::optional<XmlNodeList> list = node.selectNodes(xpath ? xpath : "");
    // Moving the list out leaves the optional engaged, so the return below still tells a query
    // without matches (TRUE) from one that gave no list (FALSE).
    out = list ? std::move(*list) : XmlNodeList();
    return list ? TRUE : FALSE;
  } catch (...) {
    out = XmlNodeList();
    return FALSE;
  }
}

BOOL SelectNodesChecked(const XmlNode& node, const char* xpath, XmlNodeList& out) {
  if (!node) {
    out = XmlNodeList();
    return FALSE;
  }
  return SelectNodes(node, xpath, out);
}

// node and out must be different objects, since out is emptied before node's children are read.
// Only direct children are compared, so a deeper match is not found.
BOOL FindXmlChildNode(const XmlNode& node, const char* name, XmlNode& out) {
  out = XmlNode();
  if (!name) return FALSE;
  try {
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
      if (child.baseName() == name) {
        out = child;
        return TRUE;
      }
    }
  } catch (...) {
    out = XmlNode();
  }
  return FALSE;
}

// A selected node without text also answers TRUE, so only the result tells an empty node from a
// missing one.
BOOL GetXmlNodeText(const char* xpath, CString& text, const XmlNode& document, UINT /*codePage*/) {
  text.Empty();
  try {
    XmlNode node;
    if (!SelectSingleNodeChecked(document, xpath, node)) return FALSE;
    text = node.text();
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

// No result reports a failure: if reading the text throws, name is already set and text keeps its
// old content.
void GetNodeNameAndText(const XmlNode& node, CString& name, CString& text, BOOL trim, UINT /*codePage*/) {
  try {
    name = node.nodeName();
    text = node.text();
    if (trim) {
      name.Trim();
      text.Trim();
    }
  } catch (...) {
  }
}

BOOL GetNodeAttribute(const char* name, CString& value, const XmlNode& node) {
  if (!name) return FALSE;
  try {
    XmlNode attribute = node.attributes().getNamedItem(name);
    if (!attribute) return FALSE;
    // value is written only once the attribute is found, so a caller can put a default in it
    // beforehand.
    value = attribute.text();
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

// The tag is put together aside and stored last, so an exception halfway leaves out as it was.
void BuildStartTag(const XmlNode& node, CString& out) {
  if (!node) return;
  try {
    std::string tag = "<" + node.baseName();
    // An attribute's markup is its name and its escaped value, tabs and line breaks written as
    // references so that a parser reads them back as they were.
    for (const XmlNode& attribute : node.attributes()) tag += " " + attribute.xml();
    out = tag + ">";
  } catch (...) {
  }
}

// A state machine collects the positions of the colons and overwrites them at the end: the tag o:p
// with v:a='x:y' becomes o-p with v-a='x:y'. The "/" of a closing tag counts as the start of its
// name, so start and end tags change alike.
void ReplacePrefixColons(CString& markup) {
  enum class State { Outside, TagStart, ElementName, RestOfName, BetweenAttributes, AttributeName,
                     AttributeValue, Quoted, Declaration };
  std::string& text = markup.str();
  std::vector<size_t> colons;
  State state = State::Outside;
  char quote = 0;
  bool attributeColonSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (state) {
      case State::Outside:
        if (c == '<') state = State::TagStart;
        break;
      case State::TagStart:
        if (IsBlank(c)) break;
        state = c == '!' ? State::Declaration : State::ElementName;
        break;
      case State::ElementName:
      case State::RestOfName:
        if (c == ':' && state == State::ElementName) {
          colons.push_back(i);
          // Later colons of the same name stay: a:b:c becomes a-b:c.
          state = State::RestOfName;
        } else if (IsBlank(c)) {
          state = State::BetweenAttributes;
        } else if (c == '>') {
          state = State::Outside;
        }
        break;
      case State::BetweenAttributes:
        if (IsBlank(c)) break;
        if (c == '>') {
          state = State::Outside;
        } else {
          // The "/" of an empty-element tag after a blank also lands here; the ">" behind it then
          // ends the tag.
          state = State::AttributeName;
          attributeColonSeen = false;
        }
        break;
      case State::AttributeName:
        if (c == '=') {
          state = State::AttributeValue;
        } else if (c == ':') {
          if (!attributeColonSeen) colons.push_back(i);
          attributeColonSeen = true;
        } else if (c == '>') {
          state = State::Outside;
        }
        break;
      case State::AttributeValue:
        if (c == '\'' || c == '"') {
          quote = c;
          state = State::Quoted;
        } else if (c == '>') {
          state = State::Outside;
        }
        break;
      case State::Quoted:
        // Only the quote that opened the value closes it; a ">" or the other kind of quote inside
        // is content.
        if (c == quote) state = State::BetweenAttributes;
        break;
      case State::Declaration:
        if (c == '>') state = State::Outside;
        break;
    }
  }
  // One byte replaces one byte, so the collected positions stay right throughout.
  for (size_t position : colons) text[position] = '-';
}
