#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/xml/xml_document.h"

// Whether a text the system wrote parses as XML. A fragment (several top-level elements, text
// beside them) stands inside one wrapper element; a page with its generator comment does too.
inline ::testing::AssertionResult IsWellFormedXml(const std::string& text) {
  XmlDocument doc = XmlDocument::Create();
  if (doc.loadXML("<well-formed>" + text + "</well-formed>")) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << doc.parseError().reason << " in:\n" << text;
}

#define EXPECT_WELL_FORMED(text) EXPECT_TRUE(IsWellFormedXml(text))
