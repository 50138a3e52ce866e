#pragma once
#include <string>
#include <string_view>

// Named character references in markup text. A named reference is "&", a name of ASCII letters
// and digits beginning with a letter, and ";"; the names are those of XHTML 1.0's 253 character
// entities, compared exactly. Comments and CDATA sections hold no references: the rewrites leave
// their text as it is.

// Every named reference of an XHTML entity becomes its decimal reference ("&nbsp;" "&#160;",
// "&amp;" "&#38;", "&apos;" "&#39;"); everything else stays as it is.
std::string ReplaceNamedEntities(std::string_view text);

// Only the "&nbsp;" references, each "&#160;": the form a load reads hard spaces in when the
// text was not cleaned up first.
std::string ReplaceHardSpaceReferences(std::string_view text);

// The form a parser without a DTD reads: the references of XML's own five entities (lt, gt, amp,
// quot, apos) stay, the other XHTML entities become decimal references, and named references of
// no entity are dropped.
std::string PrepareReferencesForParse(std::string_view text);

// Where the comment or CDATA section that starts at text[at] ("<") ends: past its "-->" or
// "]]>", or at the end of the text when it is not closed. npos when neither starts there.
size_t LiteralSectionEnd(std::string_view text, size_t at);

// The text with its character references replaced by the characters: decimal and hexadecimal
// ones (the ";" may be missing, as browsers read them) and the named ones of the XHTML entities.
// References that stand for no character stay as they are.
std::string DecodeCharacterReferences(std::string_view text);
