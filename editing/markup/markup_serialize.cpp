// The node tree written as text: the final form of every XHTML text the system hands out.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editing/markup/markup_node.h"
#include "editing/markup/markup_tags.h"
#include "editing/markup/markup_walk.h"
#include "platform/xml/xml_escape.h"

using namespace markup_category;
using namespace markup_writer;

namespace {

void Append(StrBuf& out, std::string_view text) { out.AppendBytes(text.data(), static_cast<int>(text.size())); }
void AppendCrLf(StrBuf& out) { Append(out, "\r\n"); }
void AppendTabs(StrBuf& out, int count) {
  for (int i = 0; i < count; ++i) out.AppendChar('\t');
}
void AppendEscapedText(StrBuf& out, const StrBuf& text) { out.AppendXmlEscaped(text.GetBuffer(), text.GetLength()); }

// The listed names also start a line of their own in indented output, whether or not their
// category has kBlock.
bool CountsAsBlockInLayout(const MarkupNode& n) {
  static constexpr std::string_view kNames[] = {"object", "param", "link", "style", "title", "meta", "base"};
  return (n.GetCategory() & kBlock) != 0 ||
         std::find(std::begin(kNames), std::end(kNames), n.name.str()) != std::end(kNames);
}

bool IsInlineUnknownOrText(const MarkupNode& n) {
  return (n.GetCategory() & (kInline | kUnknownTag | kText)) != 0;
}

// True also for a p without children. Only spaces count as blank here, so a tab or line break
// makes the paragraph count as filled; the caller tests for the p itself.
bool IsBlankParagraph(const MarkupNode& p) {
  for (const MarkupNode* c = p.firstChild; c; c = c->nextSibling) {
    if (!c->IsText()) return false;
    for (const char* ch = c->text.GetBuffer(); *ch; ++ch)
      if (*ch != ' ') return false;
  }
  return true;
}

// A paragraph holding one hard space and nothing else: written "&#160;" as an empty one is, so
// that an empty paragraph reads back as itself.
bool HoldsOnlyAHardSpace(const MarkupNode& p) {
  const MarkupNode* c = p.firstChild;
  return c && !c->nextSibling && c->IsText() && c->text.Equals("\xC2\xA0");
}

bool WritesHardSpace(const MarkupNode& n) {
  return n.Is("p") && (IsBlankParagraph(n) || HoldsOnlyAHardSpace(n));
}

}  // namespace

// Walks the tree with a stack of frames in place of recursion, so the depth of the markup does not
// use up the call stack. Open writes a node's start and pushes a frame if children follow, Write
// feeds the children one by one, and Close writes the end.
class MarkupWriter {
 public:
  explicit MarkupWriter(StrBuf& out) : out_(out) {}

  void Write(const MarkupNode& top, int level, int flags) {
    // The marks must be set before the first Open reads them. Plain text never reads them, so the
    // walk is spared.
    if (!(flags & kPlainText)) MarkContent(top);
    Open(top, level, flags);
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (const MarkupNode* child = frame.next) {
        // Advanced before Open, whose push_back may move the frames and leave this reference
        // dangling; frame is not used after that call.
        frame.next = child->nextSibling;
        if (!frame.plain) BeforeChild(frame, *child);
        if (!Open(*child, frame.childLevel, frame.flags)) AfterChild(*child);
        continue;
      }
      // A copy, since pop_back ends the frame's life. It is popped before AfterChild so that
      // stack_.back() is then the parent's frame.
      Frame done = frame;
      stack_.pop_back();
      Close(done);
      AfterChild(*done.node);
    }
  }

 private:
  // One element whose children are being written.
  struct Frame {
    const MarkupNode* node;
    const MarkupNode* next;  // the child to write next
    int level;
    int childLevel;
    int flags;
    bool plain;
    bool content;      // the element's HasContent
    bool omitTags;     // a body written without its tags
    bool afterInline;  // the last child written was inline, unknown or text
  };

  // HasContent of every element below top, found in one walk from the leaves up.
  static void MarkContent(const MarkupNode& top) {
    // Children are visited before their parent, so their marks are ready when it needs them. An
    // element with only text gets false; one around a known block gets true, and so does an inline
    // element around that one. The marks are written into nodes handed in as const, so two threads
    // must not serialise one tree at once.
    WalkPostOrder(const_cast<MarkupNode&>(top), [](MarkupNode& n) {
      bool content = false;
      for (const MarkupNode* c = n.firstChild; c && !content; c = c->nextSibling)
        content = (c->GetCategory() & (kInline | kUnknownTag | kText)) == 0 || c->writerContent_;
      n.writerContent_ = content;
    });
  }

  bool Indent(const Frame& f) const { return (f.flags & kIndent) != 0; }

  void BeforeChild(Frame& f, const MarkupNode& child) {
    // Starts a block on a new line after inline content: text followed by a block in an element of
    // level 0 gets CR LF and one tab between them.
    if (Indent(f) && f.afterInline && CountsAsBlockInLayout(child)) {
      AppendCrLf(out_);
      AppendTabs(out_, f.level + 1);
    }
    f.afterInline = IsInlineUnknownOrText(child);
  }

  // Spacing after a child that has a next sibling, by the frame of its parent.
  void AfterChild(const MarkupNode& child) {
    if (stack_.empty() || !child.nextSibling) return;
    const Frame& f = stack_.back();
    if (f.plain || !Indent(f) || !f.content) return;
    int category = child.GetCategory();
    // An inline child holding blocks counts too, by its own mark. The last child never gets here:
    // the break before the end tag is CloseElement's.
    bool blockLike = child.writerContent_ ||
                     (CountsAsBlockInLayout(child) && !(category & kUnknownTag)) ||
                     (category & (kHeading | kList)) != 0;
    if (!blockLike) return;
    AppendCrLf(out_);
    AppendTabs(out_, f.level + 1);
  }

  void WriteAttributes(const MarkupNode& n) {
    if (n.attributes.IsEmpty()) return;
    std::vector<const AttributeMap::Entry*>& written = attributeScratch_;
    written.clear();
    // UnwrapSingleBlockWrappers reads divselected as a mark on a div; it stays out of the text.
    for (const AttributeMap::Entry& entry : n.attributes)
      if (!(n.Is("div") && entry.first == "divselected")) written.push_back(&entry);
    // Sorted by name so that the text does not depend on the order of the map; only pointers move,
    // the entries stay put.
    std::sort(written.begin(), written.end(),
              [](const AttributeMap::Entry* a, const AttributeMap::Entry* b) { return a->first.str() < b->first.str(); });
    for (const AttributeMap::Entry* entry : written) {
      out_.AppendChar(' ');
      out_.AppendXmlEscaped(entry->first.GetString(), entry->first.GetLength());
      Append(out_, "=\"");
      Append(out_, EscapeXmlAttributeValue(entry->second.str()));
      out_.AppendChar('"');
    }
  }

  // The code is gathered whole and unescaped first, because the opening depends on whether "//"
  // occurs anywhere in it.
  void WriteScriptContent(const MarkupNode& script) {
    StrBuf code;
    for (const MarkupNode* c = script.firstChild; c; c = c->nextSibling) {
      StrBuf piece;
      MarkupWriter(piece).Write(*c, 0, kPlainText);
      code.Append(piece);
    }
    std::string_view text(code.GetBuffer(), static_cast<size_t>(code.GetLength()));
    Append(out_, text.find("//") != std::string_view::npos ? "//<![CDATA[" : "<![CDATA[");
    Append(out_, EscapeCdataText(text));
    Append(out_, "]]>");
  }

  // Writes what comes before the node's children; true when a frame for them was pushed.
  bool Open(const MarkupNode& n, int level, int flags) {
    if (n.IsComment()) {
      if (flags & kCommentsAsElements) {
        Append(out_, "<_comment_>");
        AppendEscapedText(out_, n.text);
        Append(out_, "</_comment_>");
      } else {
        Append(out_, "<!-- ");
        Append(out_, EscapeXmlCommentText(n.text.GetBuffer()));
        Append(out_, " -->");
      }
      return false;
    }
    if (n.IsText()) {
      if (flags & kPlainText)
        out_.Append(n.text);
      else
        AppendEscapedText(out_, n.text);
      return false;
    }
    Frame frame{&n, n.firstChild, level, level + 1, flags, (flags & kPlainText) != 0, false, false, false};
    if (frame.plain) {
      if (n.Is("img")) {
        if (const CString* alt = n.attributes.Find("alt")) out_.Append(*alt);
        return false;
      }
      stack_.push_back(frame);
      return true;
    }
    frame.content = n.writerContent_;
    frame.omitTags = (flags & kNoBodyTags) && n.Is("body");
    // Children go one tab deeper only if they get lines of their own; below a body written without
    // tags they keep its level.
    frame.childLevel = frame.content && !frame.omitTags ? level + 1 : level;
    bool indent = (flags & kIndent) != 0;
    if (!frame.omitTags) {
      out_.AppendChar('<');
      out_.Append(n.name);
      WriteAttributes(n);
      if (markup_tags::IsEmptyElementTag(n.name.str()) || (n.unknown && !n.firstChild)) {
        Append(out_, " />");
        if (frame.content && indent) AppendCrLf(out_);
        return false;
      }
      out_.AppendChar('>');
      if (frame.content && indent) {
        AppendCrLf(out_);
        AppendTabs(out_, level + 1);
      }
    }
    // Skips the child, because CloseElement writes the entity in its place; otherwise the space
    // would come out twice.
    if (n.Is("p") && HoldsOnlyAHardSpace(n)) frame.next = nullptr;
    // No frame is pushed on either path, so the end tag must be written here and not by Close.
    if ((flags & kTagsOnly) || n.Is("script")) {
      if (!(flags & kTagsOnly)) WriteScriptContent(n);
      CloseElement(frame);
      return false;
    }
    stack_.push_back(frame);
    return true;
  }

  void Close(const Frame& f) {
    if (!f.plain) {
      CloseElement(f);
      return;
    }
    int category = f.node->GetCategory();
    // A known heading "A" followed by a known block "B" gives A, an empty line, B and another
    // empty line.
    if (((category & kBlock) && !(category & kUnknownTag)) || (category & kHeading)) {
      Append(out_, "\r\n\r\n");
    } else if (f.node->Is("br") || f.node->Is("li")) {
      AppendCrLf(out_);
    }
  }

  void CloseElement(const Frame& f) {
    bool indent = Indent(f);
    if (WritesHardSpace(*f.node)) {
      if (indent) AppendTabs(out_, f.level);
      Append(out_, "&#160;");
    }
    if (f.omitTags) return;
    if (f.content && indent) {
      AppendCrLf(out_);
      AppendTabs(out_, f.level);
    }
    Append(out_, "</");
    out_.Append(f.node->name);
    out_.AppendChar('>');
  }

  StrBuf& out_;
  std::vector<Frame> stack_;
  std::vector<const AttributeMap::Entry*> attributeScratch_;  // reused for every element
};

void MarkupNode::Serialize(StrBuf& out, int level, int flags) const {
  out.Empty();
  MarkupWriter(out).Write(*this, level, flags);
}
