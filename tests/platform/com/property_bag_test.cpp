/*
 * Fills property bags, reads them back by name or in order, and sends them through the byte-stream
 * form and back. Several of the broken streams are made by damaging a good one at a known offset.
 * A failed decode has to leave its target empty.
 */
#include <gtest/gtest.h>

#include "platform/com/property_bag.h"

TEST(PropertyBag, NamesIgnoreCaseAndKeepTheirFirstSpellingAndPlace) {
  PropertyBag bag;
  bag.Write("CSS", Variant("p{}"));
  bag.Write("Lang", Variant("de"));
  bag.Write("css", Variant("h1{}"));  // replaces
  Variant v;
  ASSERT_EQ(bag.Read("Css", v), S_OK);
  EXPECT_EQ(v.ToBstr().ToUtf8(), "h1{}");
  EXPECT_EQ(bag.Read("Missing", v), E_INVALIDARG);
  EXPECT_EQ(v.ToBstr().ToUtf8(), "h1{}");  // untouched
  ASSERT_EQ(bag.Items().size(), 2u);
  EXPECT_EQ(bag.Items()[0].first, "CSS");
  EXPECT_EQ(bag.Items()[1].first, "Lang");
}

TEST(PropertyBag, TheStreamFormGivesTheSameBagBack) {
  PropertyBag bag;
  bag.Write("Value", Variant("<p>\xC3\xA0 &amp; \xE4\xB8\xAD</p>"));
  bag.Write("Options", Variant(0x2002L));
  bag.Write("Debug", Variant(true));
  bag.Write("Empty", Variant());
  // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
  // end after "a".
  bag.Write("Nul", Variant(Bstr(std::u16string(u"a\0b", 3))));
  PropertyBag back;
  ASSERT_TRUE(DecodePropertyStream(EncodePropertyStream(bag), back));
  ASSERT_EQ(back.Items().size(), bag.Items().size());
  for (size_t i = 0; i < bag.Items().size(); ++i) {
    EXPECT_EQ(back.Items()[i].first, bag.Items()[i].first);
    EXPECT_EQ(back.Items()[i].second, bag.Items()[i].second) << bag.Items()[i].first.GetString();
  }
}

TEST(PropertyBag, AStreamThatIsNotWholeAndWellFormedLoadsNothing) {
  PropertyBag bag;
  bag.Write("Value", Variant("text"));
  bag.Write("Options", Variant(2L));
  std::string good = EncodePropertyStream(bag);
  std::string huge = good;
  // Bytes 4 to 7 hold the count, low byte first, so these four make it 0x7FFFFFFF.
  huge[4] = '\xFF';  // a count the bytes cannot hold
  huge[5] = '\xFF';
  huge[6] = '\xFF';
  huge[7] = '\x7F';
  std::string badType = good;
  // 8 bytes of header, 4 of name length and the 5 letters of "Value" put this type at offset 17.
  badType[8 + 4 + 5] = 99;  // the first value's type
  const std::string cases[] = {"", "QNP", "XXXX\x01\x00\x00\x00", good.substr(0, good.size() - 1), good + "x",
                               huge, badType};
  for (const std::string& bytes : cases) {
    PropertyBag out;
    // An entry written beforehand shows that a failed decode also clears what the bag held.
    out.Write("Old", Variant("kept?"));
    EXPECT_FALSE(DecodePropertyStream(bytes, out)) << bytes.size();
    EXPECT_TRUE(out.Items().empty());
  }
}
