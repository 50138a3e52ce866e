/*
 * Checks how an element stores, finds and compares attributes, and how they turn into style
 * values. Three routes are used: SetAttribute on elements below body, where the sheets come into
 * play; ApplyAttributeHint, which writes one hint straight into the style read back through
 * Style(); and the static SetStyleDeclaration and GetStyleDeclaration, which edit declaration text
 * without any element. An element that is never appended is deleted by the test that made it.
 */
#include "tests/support/element_fixture.h"

namespace {

using AttributeTest = ElementTest;

TEST_F(AttributeTest, SetAttribute) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  EXPECT_FALSE(p->SetAttribute("title", ""));  // absent and empty: nothing
  EXPECT_EQ(p->GetAttributeCount(), 0);
  // The result tells whether the attribute was there before the call, not whether the call stored
  // it: a new "t" gives false, replacing it by "u" gives true.
  EXPECT_FALSE(p->SetAttribute("title", "t"));
  EXPECT_TRUE(p->SetAttribute("title", "u"));
  // Starts with other text to show that a hit overwrites it; the miss on "Title" below has to
  // empty it.
  CString value = "stale";
  EXPECT_TRUE(p->GetAttribute("title", value));
  EXPECT_EQ(value, "u");
  EXPECT_FALSE(p->GetAttribute("Title", value));  // exact case
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_TRUE(p->SetAttribute("title", ""));  // present: removed
  EXPECT_EQ(p->GetAttributeCount(), 0);
}

TEST_F(AttributeTest, SetAttributeAppliesTheSheetsAgain) {
  MakeBody();
  window.document.LoadStyleSheet("p[title] { color: red } th { font-weight: normal }", 0, 0, 0);
  Element* p = Make("p");
  body->AppendChild(p);
  EXPECT_EQ(p->Style().colorSet, 0);
  // No restyle is asked for here: setting the attribute has to make p[title] match by itself.
  p->SetAttribute("title", "t");
  EXPECT_EQ(p->Style().colorSet, 1);
  // Red sits in the low byte, as in a Windows COLORREF.
  EXPECT_EQ(p->Style().color, 0x0000FF);
  // The built-in bold of th is no given weight: a rule replaces it.
  Element* th = Make("th");
  // The th is never appended and gets no attribute, so the rule has to reach it without either.
  EXPECT_EQ(th->Style().weight, 400);
  delete th;
}

TEST_F(AttributeTest, NoCaseLookupKeepsTheOutTextForAnEmptyValue) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  // Written to the list directly, since SetAttribute with an empty text would store no "Id" at
  // all.
  p->attributes.Set("CLASS", "x");
  p->attributes.Set("Id", "");
  CString value;
  EXPECT_TRUE(p->GetAttributeNoCase("class", value));
  EXPECT_EQ(value, "x");
  // Present but empty: the call returns true and leaves the "x" of the lookup before. A caller
  // that reuses its text cannot tell this from a real "x" unless it clears the text first.
  EXPECT_TRUE(p->GetAttributeNoCase("id", value));
  EXPECT_EQ(value, "x");
  EXPECT_FALSE(p->GetAttributeNoCase("title", value));
}

TEST_F(AttributeTest, AttributesKeepTheirInsertionOrder) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  // Neither a sorted list ("amz") nor a reversed one ("maz") would give "zam".
  for (const char* name : {"z", "a", "m"}) p->SetAttribute(name, "1");
  std::string order;
  for (const auto& [name, value] : p->attributes) order += name.str();
  EXPECT_EQ(order, "zam");
}

TEST_F(AttributeTest, HasSameAttributes) {
  MakeBody();
  Element* a = Make("b");
  Element* b = Make("b");
  Element* c = Make("i");
  for (Element* e : {a, b, c}) {
    body->AppendChild(e);
    e->SetAttribute("class", "x");
  }
  EXPECT_TRUE(a->HasSameAttributes(b));
  EXPECT_FALSE(a->HasSameAttributes(c));  // another tag code
  // Values are compared with exact case.
  b->SetAttribute("class", "X");
  EXPECT_FALSE(a->HasSameAttributes(b));
  // The class is made equal again first, so that the extra id is the one difference left.
  b->SetAttribute("class", "x");
  b->SetAttribute("id", "1");
  EXPECT_FALSE(a->HasSameAttributes(b));
  EXPECT_FALSE(a->HasSameAttributes(nullptr));
}

TEST_F(AttributeTest, SizeAndSpanHints) {
  MakeBody();
  // One hint and the style it has to give. A percent sign selects kUnitPercent, "0" and "abc"
  // leave the size unset, and a number too large is held at 32767 instead of wrapping round.
  struct Case {
    const char* name;
    const char* value;
    int set;  // width or height set flag
    int amount;
    int unit;
  } cases[] = {
      {"width", "50%", 1, 50, kUnitPercent}, {"width", "120", 1, 120, kUnitPixels},
      {"width", "0", 0, 0, 0},               {"width", "abc", 0, 0, 0},
      {"HEIGHT", "30", 1, 30, kUnitPixels},  {"width", "99999999999", 1, 32767, kUnitPixels},
  };
  for (const Case& c : cases) {
    // A new cell for each row, so no flag of the row before can make a check pass.
    Element* td = Make("td");
    td->ApplyAttributeHint(c.name, c.value);
    bool width = CString(c.name).CompareNoCase("width") == 0;
    EXPECT_EQ(width ? td->Style().widthSet : td->Style().heightSet, c.set) << c.name << c.value;
    // The origin is 1 even for "0" and "abc", so it does not prove that a size was given; the set
    // flag does.
    EXPECT_EQ(width ? td->Style().widthOrigin : td->Style().heightOrigin, 1) << c.value;
    // The amounts and units of unset rows are only fillers and are not compared.
    if (c.set) {
      EXPECT_EQ(width ? td->Style().width : td->Style().height, c.amount) << c.value;
      EXPECT_EQ(width ? td->Style().widthUnit : td->Style().heightUnit, c.unit) << c.value;
    }
    delete td;
  }
  Element* map = Make("map");
  map->ApplyAttributeHint("width", "40");
  EXPECT_EQ(map->Style().widthSet, 0);  // ignored on map and object
  delete map;

  Element* td = Make("td");
  // A span out of range is dropped, not held at a limit as the width is: 2000 leaves 0.
  td->ApplyAttributeHint("colspan", "2000");
  EXPECT_EQ(td->Style().colSpan, 0);
  td->ApplyAttributeHint("colspan", "3");
  EXPECT_EQ(td->Style().colSpan, 3);
  td->ApplyAttributeHint("rowspan", "-2");
  EXPECT_EQ(td->Style().rowSpan, 0);
  delete td;

  // The spans live in the style: a copy keeps them, a restyle without the attribute drops them.
  Element* cell = Make("td");
  body->AppendChild(cell);
  cell->SetAttribute("colspan", "2");
  // The attribute is still stored, so the restyle has to arrive at 2 again rather than lose the
  // span.
  cell->StyleChanged(2);
  EXPECT_EQ(cell->Style().colSpan, 2);
  Element* copy = cell->Clone();
  EXPECT_EQ(copy->Style().colSpan, 2);
  delete copy;
  cell->SetAttribute("colspan", "");
  cell->StyleChanged(2);
  EXPECT_EQ(cell->Style().colSpan, 0);
}

TEST_F(AttributeTest, TableHints) {
  MakeBody();
  Element* table = Make("table");
  // 150 is not taken as the spacing, yet the set flag goes on; the 4 that follows is stored.
  table->ApplyAttributeHint("cellspacing", "150");
  EXPECT_EQ(table->Style().cellSpacing, 0);
  EXPECT_EQ(table->Style().cellSpacingSet, 1);
  table->ApplyAttributeHint("cellspacing", "4");
  EXPECT_EQ(table->Style().cellSpacing, 4);

  table->ApplyAttributeHint("border", "2");
  EXPECT_EQ(table->Style().borderSet, 1);
  EXPECT_EQ(table->Style().borderOrigin, 1);
  for (const BorderSide& side : table->Style().borders) EXPECT_EQ(side.width, 2);
  // Zero takes back the flag that "2" had set.
  table->ApplyAttributeHint("border", "0");
  EXPECT_EQ(table->Style().borderSet, 0);

  // One hint fills all four paddings, with origin 3 where the border and size hints give 1.
  table->ApplyAttributeHint("cellpadding", "5");
  for (const StyleValue& padding : table->Style().paddings) {
    EXPECT_EQ(padding.value, 5);
    EXPECT_EQ(padding.unit, kUnitPixels);
    EXPECT_EQ(padding.set, 1);
    EXPECT_EQ(padding.origin, 3);
  }
  table->ApplyAttributeHint("cellpadding", "10%");
  EXPECT_EQ(table->Style().paddings[kSideLeft].value, 10);
  EXPECT_EQ(table->Style().paddings[kSideLeft].unit, kUnitPercent);
  delete table;
}

TEST_F(AttributeTest, AlignmentAndDirectionHints) {
  MakeBody();
  Element* td = Make("td");
  // One field packs both directions: the mask 0xF0 takes the horizontal part, 0x0F the vertical
  // one. So center reads 0x20 and bottom reads 4, whatever the other half holds.
  td->ApplyAttributeHint("align", "center");
  EXPECT_EQ(td->Style().alignment & 0xF0, 0x20u);
  EXPECT_EQ(td->Style().textAlignSet, 1);
  EXPECT_EQ(td->Style().textAlignOrigin, 1);
  td->ApplyAttributeHint("align", "justify");  // cleared, still marked
  EXPECT_EQ(td->Style().alignment & 0xF0, 0u);
  EXPECT_EQ(td->Style().textAlignSet, 1);
  td->ApplyAttributeHint("valign", "bottom");
  EXPECT_EQ(td->Style().alignment & 0x0F, 4u);
  EXPECT_EQ(td->Style().verticalAlignOrigin, 1);

  td->ApplyAttributeHint("dir", "rtl");
  EXPECT_EQ(td->Style().rtl, 1);
  EXPECT_EQ(td->Style().direction.value, 64);
  EXPECT_EQ(td->Style().direction.origin, 3);
  td->ApplyAttributeHint("dir", "ltr");
  EXPECT_EQ(td->Style().rtl, 0);
  EXPECT_EQ(td->Style().direction.value, 16);
  // An unknown word changes nothing: the 16 of "ltr" stays.
  td->ApplyAttributeHint("dir", "up");
  EXPECT_EQ(td->Style().direction.value, 16);
  td->ApplyAttributeHint("onclick", "x");  // not a hint
  delete td;
}

TEST_F(AttributeTest, StyleDeclarationEditing) {
  // One edit of a declaration list; present is the expected result, whether the name was found
  // before the edit. Names match whole and in any case, so "size" does not hit font-size, and a
  // name without a colon is no declaration. A replaced value keeps the text around it, and gains a
  // ";" if it ends the list. Removal takes the ";" but leaves the space after it. A new name goes
  // to the end, with a ";" put before it where one is missing.
  struct Case {
    const char* text;
    const char* name;
    const char* value;
    const char* result;
    bool present;
  } cases[] = {
      {"color: red; font-size: 12px", "color", "blue", "color: blue; font-size: 12px", true},
      {"color: red; font-size: 12px", "color", "", " font-size: 12px", true},
      {"color: red; font-size: 12px", "size", "3", "color: red; font-size: 12px;size: 3;", false},
      {"color: red", "color", "blue", "color: blue;", true},
      {"font-size: 12px; color: red", "color", "", "font-size: 12px; ", true},
      {"color : red;", "COLOR", "blue", "color : blue;", true},
      {"", "color", "blue", "color: blue;", false},
      {"a: 1", "b", "", "a: 1", false},
      {"color\tred; x: 1", "color", "blue", "color\tred; x: 1;color: blue;", false},
  };
  for (const Case& c : cases) {
    // The edit works in place, so each row needs its own copy.
    CString text = c.text;
    EXPECT_EQ(Element::SetStyleDeclaration(text, c.name, c.value) != 0, c.present) << c.text;
    EXPECT_EQ(text, c.result) << c.text << " / " << c.name;
  }
  CString value;
  // The value runs to the ";" or the end of the text, and loses the spaces on both sides.
  EXPECT_TRUE(Element::GetStyleDeclaration("x:1; color :  red  ;", "color", value));
  EXPECT_EQ(value, "red");
  EXPECT_TRUE(Element::GetStyleDeclaration("color: blue", "color", value));
  EXPECT_EQ(value, "blue");
  // The name must not match as the tail of a longer one, and the miss empties the "blue" found
  // before.
  EXPECT_FALSE(Element::GetStyleDeclaration("background-color: red", "color", value));
  EXPECT_TRUE(value.IsEmpty());
}

TEST_F(AttributeTest, StyleProperty) {
  MakeBody();
  Element* p = Make("p");
  body->AppendChild(p);
  CString value;
  EXPECT_FALSE(p->GetStyleProperty("color", value));
  EXPECT_FALSE(p->SetStyleProperty("color", ""));  // nothing to create
  EXPECT_EQ(p->GetAttributeCount(), 0);
  EXPECT_FALSE(p->SetStyleProperty("color", "blue"));
  CString style;
  p->GetAttribute("style", style);
  EXPECT_EQ(style, "color: blue");  // no final ";"
  EXPECT_TRUE(p->GetStyleProperty("color", value));
  EXPECT_EQ(value, "blue");
  // True although margin is new: here the result tells whether a style attribute existed, while
  // SetStyleDeclaration answers for the single property. That is why the first color gave false.
  EXPECT_TRUE(p->SetStyleProperty("margin", "0"));
  p->GetAttribute("style", style);
  EXPECT_EQ(style, "color: blue;margin: 0;");
  // Removing color leaves the margin, so the attribute stays until the next call takes out the
  // last declaration.
  EXPECT_TRUE(p->SetStyleProperty("color", ""));
  EXPECT_TRUE(p->SetStyleProperty("margin", ""));
  EXPECT_FALSE(p->GetAttribute("style", style));  // emptied: removed
}

}  // namespace
