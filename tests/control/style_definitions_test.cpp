// The style list, the icons and the placeholders read from their definitions, and the built-in
// definitions themselves.
#include "control/style_definitions.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "foundation/xml_helpers.h"

namespace {

// The result of the load is left unchecked on purpose of the tests below: malformed text gives a
// document that did not load, and the readers have to cope with one.
XmlDocument Parse(const std::string& xml) {
  XmlDocument document;
  LoadXMLDocument(document, CString(xml));
  return document;
}

// Uses EXPECT because ASSERT can't stand in a function that returns a value. If the resource is
// missing, the failure is recorded and an empty text is parsed.
XmlDocument BuiltIn(const char* name) {
  StrBuf text;
  EXPECT_TRUE(LoadResourceToString(name, text, 23)) << name;
  return Parse(text.GetBuffer());
}

std::string Labels(const StyleList& list) {
  std::string out;
  for (const StyleItem& item : list) out += (out.empty() ? "" : "|") + item.label.str();
  return out;
}

}  // namespace

// A label in the asked language wins, and "de" also accepts "de-AT". Without a match the first one
// is taken, here "English". A style's name comes before its label, hence "N" and not "L", while
// for a group the label wins, hence "GL" and not "GN". The caller's text for no style is the first
// entry, with an empty element name.
TEST(StyleList, LabelsInTheLanguageOrTheFirstNamesBeforeLabels) {
  const auto list = ReadStyleList(
      Parse("<styles>"
            "<style><id>a</id><elt>b</elt><label xml:lang='en'>English</label></style>"
            "<style><id>b</id><elt>i</elt><label xml:lang='en'>L</label><name xml:lang='en'>N</name></style>"
            "<style><elt>p</elt><name xml:lang='en'>One</name><name xml:lang='de-AT'>Eins</name></style>"
            "<group><name xml:lang='de'>GN</name><label xml:lang='de'>GL</label>"
            "<style><id>c</id><elt> &lt;*.h1&gt; </elt><label>In</label></style></group>"
            "</styles>"),
      "de", "Keine");
  EXPECT_EQ(Labels(list), "Keine|English|N|Eins|In");
  EXPECT_EQ(list[0].elementName, "");
  EXPECT_EQ(list[4].group, "GL");
  EXPECT_EQ(list[4].elementName, "h1");
  EXPECT_EQ(list[1].group, "");
}

// Cleaning takes off spaces, angle brackets and one leading star, with the dot after it if there
// is one, so "**p" keeps its second star. Attributes come out in reverse document order, and one
// without a value is dropped. A group inside a group is passed over with its styles, but reading
// goes on after it, so "Kept" is found. An id of 60 characters is cut to 50.
TEST(StyleList, CleaningNestingAttributeOrderAndCuts) {
  EXPECT_EQ(CleanStyleName(" <*.h1> "), "h1");
  EXPECT_EQ(CleanStyleName("<p>"), "p");
  EXPECT_EQ(CleanStyleName("**p"), "*p");
  const std::string long60(60, 'x');
  const auto list = ReadStyleList(
      Parse("<styles><style><id>" + long60 + "</id><elt>span</elt><label>S</label>"
            "<attr><name>class</name><value>one</value></attr>"
            "<attr><name>title</name><value>two</value></attr>"
            "<attr><name>lone</name></attr></style>"
            "<group><label>G</label><group><label>Inner</label><style><label>Lost</label></style></group>"
            "<style><label>Kept</label></style></group>"
            "<other><label>Skipped</label></other></styles>"),
      "en", "None");
  EXPECT_EQ(Labels(list), "None|S|Kept");
  ASSERT_EQ(list[1].attributes.size(), 2u);
  EXPECT_EQ(list[1].attributes[0].name, "title");
  EXPECT_EQ(list[1].attributes[1].name, "class");
  EXPECT_EQ(list[1].id.GetLength(), 50);
}

// The list still has its first entry when nothing could be read, so callers can count on at least
// one item.
TEST(StyleList, ADocumentThatDidNotLoadGivesOnlyNone) {
  EXPECT_EQ(Labels(ReadStyleList(Parse("<styles><style>"), "en", "None")), "None");
  EXPECT_EQ(Labels(ReadStyleList(XmlDocument(), "en", "None")), "None");
  // A language holding a quote is compared as text, never pasted into a query.
  EXPECT_EQ(Labels(ReadStyleList(Parse("<styles><style><label xml:lang=\"x'y\">Q</label>"
                                       "<label>F</label></style></styles>"),
                                 "x'y", "None")),
            "None|Q");
}

// Only two of the five icons stay. The graphic is read as hex pairs with outer spaces ignored, so
// "4142" gives the bytes "AB". An empty graphic, a single digit that makes no whole byte and an
// empty id each drop their icon. An icon nested deeper is found too, and a name is cut to 49
// characters, one fewer than a style's id.
TEST(Icons, IdsAreCutAndEmptyOrUndecodableGraphicsDropped) {
  const std::string id60(60, 'i');
  const auto icons = ReadIcons(Parse(
      "<icons><icon><id>" + id60 + "</id><graphic>4142</graphic></icon>"
      "<x><icon><id>Deep</id><graphic> 43 </graphic></icon></x>"
      "<icon><id>empty</id><graphic></graphic></icon>"
      "<icon><id>short</id><graphic>4</graphic></icon>"
      "<icon><id></id><graphic>41</graphic></icon></icons>"));
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(icons[0].name, CString(std::string(49, 'i')));
  EXPECT_EQ(icons[0].image, "AB");
  EXPECT_EQ(icons[1].name, "Deep");
  EXPECT_EQ(icons[1].image, "C");
}

// The icon element holds either the name of an icon or the picture itself in hex. A placeholder
// without an element name is dropped, so two are left from the definitions and three more follow
// them, which makes five. Conditions keep their document order, unlike a style's attributes. A
// text that isn't XML still gives the last three.
TEST(Placeholders, NamesOrImagesConditionsInOrderAndTheThreeAlwaysAppended) {
  // These are 52 hex digits, two to a byte, which is why the picture below has 26 bytes.
  const std::string hex51(52, 'A');
  const auto list = ReadPlaceholders(Parse(
      "<placeholders><placeholder><elt>emoticon</elt><icon>emoticon-happy</icon>"
      "<attr><name>type</name><value>happy</value></attr><attr><name>size</name><value>2</value></attr>"
      "</placeholder><placeholder><elt>pic</elt><icon>" + hex51 + "</icon></placeholder>"
      "<placeholder><elt></elt><icon>x</icon></placeholder></placeholders>"));
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(list[0].iconIsName);
  EXPECT_EQ(list[0].iconName, "emoticon-happy");
  ASSERT_EQ(list[0].conditions.size(), 2u);
  EXPECT_EQ(list[0].conditions[0].name, "type");
  EXPECT_EQ(list[0].conditions[1].name, "size");
  EXPECT_FALSE(list[1].iconIsName);
  EXPECT_EQ(list[1].image.size(), 26u);
  EXPECT_EQ(list[2].elementName, "joomla:readmore");
  EXPECT_EQ(list[3].iconName, "pagebreak");
  EXPECT_EQ(list[4].elementName, "joomla:image");
  EXPECT_EQ(ReadPlaceholders(Parse("not xml")).size(), 3u);
}

TEST(BuiltInDefinitions, StylesPlaceholdersAndIconsInTheirOrder) {
  const auto styles = ReadStyleList(BuiltIn("IDR_STYLES"), "en", "None");
  std::string ids;
  for (const StyleItem& s : styles) ids += s.id.str() + ",";
  // The leading comma belongs to the first entry, whose id is empty. It moves the others by one,
  // so index 1 is strong and index 5 is h1.
  EXPECT_EQ(ids, ",strong,em,sup,sub,h1,h2,blockquote,abbr,cite,code,dfn,kbd,samp,var,");
  EXPECT_EQ(styles[5].label, "Heading");
  EXPECT_EQ(ReadStyleList(BuiltIn("IDR_STYLES"), "de", "Keine")[1].label, "Fett");

  const auto placeholders = ReadPlaceholders(BuiltIn("IDR_PLACEHOLDERS"));
  std::string order;
  for (const PlaceholderDef& p : placeholders) order += p.elementName.str() + ">" + p.iconName.str() + " ";
  // Order and repeats both count here: the normal emoticon is listed twice, and the last three
  // pairs are the ones the reader appends itself.
  EXPECT_EQ(order,
            "emoticon>emoticon-normal emoticon>emoticon-happy emoticon>emoticon-sad "
            "emoticon>emoticon-smile emoticon>emoticon-normal date>calendar stock>certificate "
            "news>news placeholder>flag temperature>thermometer include>document "
            "joomla:readmore>readmore joomla:pagebreak>pagebreak joomla:image>image ");

  const auto icons = ReadIcons(BuiltIn("IDR_ICONS"));
  ASSERT_EQ(icons.size(), 86u);
  EXPECT_EQ(icons.front().name, "emoticon-happy");
  EXPECT_EQ(icons.back().name, "readmore");
  // The format is given, so the data has to decode as GIF and isn't guessed from its content. A
  // picture that doesn't decode stops the test, as its size would mean nothing.
  for (const IconEntry& icon : icons) {
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(icon.image.data()),
                                   static_cast<int>(icon.image.size()), "GIF"))
        << icon.name.str();
    EXPECT_EQ(image.size(), QSize(16, 16)) << icon.name.str();
  }
}
