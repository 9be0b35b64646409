// XML reading: texts of named elements in document order, decoding, malformed input.
#include "core/vornaxml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vornaIo::ReadXmlAttribute;
using vornaIo::ReadXmlAttributes;
using vornaIo::vornaString;

namespace {

// More than a conversion: each call also checks that the readers left every wide half empty.
// EXPECT_TRUE is needed because the ASSERT macros cannot be used in a function that returns a
// value.
std::vector<std::string> narrows(const vornaIo::vornaStringList& list) {
  std::vector<std::string> out;
  for (const vornaString& s : list) {
    EXPECT_TRUE(s.wide.empty());
    out.push_back(s.narrow);
  }
  return out;
}

// A recording description of the shape the g.tec reader gets.
const char* const kDescription =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<AcquisitionTaskDescription xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "  <SampleRate>256</SampleRate>\n"
    "  <Device rate=\"512\" SampleRate=\"1024\"/>\n"
    "  <ChannelProperties>\n"
    "    <ChannelProperty><ChannelName>Fp1</ChannelName></ChannelProperty>\n"
    "    <ChannelProperty><ChannelName>Fp2</ChannelName></ChannelProperty>\n"
    "    <ChannelProperty><ChannelName>Cz</ChannelName></ChannelProperty>\n"
    "  </ChannelProperties>\n"
    "</AcquisitionTaskDescription>\n";

} // namespace

TEST(vornaXml, ReadsTextOfNamedElementsInDocumentOrder) {
  // first is the expected result of ReadXmlAttribute() and all that of ReadXmlAttributes(). A
  // missing tag and an empty element both give "" as first; only all separates them, as {} and
  // {""}.
  struct Case {
    const char* what;
    std::string xml;
    const char* tag;
    std::string first;
    std::vector<std::string> all;
  };
  // Despite the function names, element text is read: the Device attribute SampleRate="1024" is
  // passed over and only 256 is found. With nested elements of one name, the outer entry joins x,
  // y and z to "xyz", then the inner one adds its own "y", so that text appears twice.
  const Case cases[] = {
      {"single value", kDescription, "SampleRate", "256", {"256"}},
      {"names compare case-sensitively", kDescription, "samplerate", "", {}},
      {"repeated elements", kDescription, "ChannelName", "Fp1", {"Fp1", "Fp2", "Cz"}},
      {"missing tag", kDescription, "Gain", "", {}},
      {"XML attributes are not elements",
       "<Root><Device SampleRate=\"256\"/></Root>",
       "SampleRate",
       "",
       {}},
      {"root element itself", "<Rate>100</Rate>", "Rate", "100", {"100"}},
      {"text of nested elements joins in order",
       "<R><Value>a<b>b</b>c</Value></R>",
       "Value",
       "abc",
       {"abc"}},
      {"outer element before the one nested in it",
       "<R><Name>x<Name>y</Name>z</Name><Name>w</Name></R>",
       "Name",
       "xyz",
       {"xyz", "y", "w"}},
      {"empty element", "<R><Value/></R>", "Value", "", {""}},
      {"empty pair of tags", "<R><Value></Value><Value>1</Value></R>", "Value", "", {"", "1"}},
      {"entity and character references resolved",
       "<R><Name>A &amp; B &lt;&gt; &#65;&#x42; &quot;&apos;</Name></R>",
       "Name",
       "A & B <> AB \"'",
       {"A & B <> AB \"'"}},
      {"CDATA kept verbatim", "<R><Name><![CDATA[<a&b>]]></Name></R>", "Name", "<a&b>", {"<a&b>"}},
      {"whitespace kept", "<R><Name>  Cz \n</Name></R>", "Name", "  Cz \n", {"  Cz \n"}},
      {"prefixed name matched as written",
       "<R xmlns:g=\"urn:g\"><g:Name>p</g:Name></R>",
       "g:Name",
       "p",
       {"p"}},
      {"prefix not stripped", "<R xmlns:g=\"urn:g\"><g:Name>p</g:Name></R>", "Name", "", {}},
      {"empty document", "", "Name", "", {}},
  };
  for (const Case& c : cases) {
    // The first element counts even when it is empty: for an empty Value followed by one holding
    // 1, the result is "", not "1".
    EXPECT_EQ(ReadXmlAttribute(c.xml, c.tag).narrow, c.first) << c.what;
    EXPECT_EQ(narrows(ReadXmlAttributes(c.xml, c.tag)), c.all) << c.what;
  }
}

TEST(vornaXml, TextIsDecodedAsUtf8WhateverTheDeclarationSays) {
  // Non-ASCII content comes back as the same UTF-8 bytes, also under a Latin-1 declaration.
  const std::string utf8Name = "\xC3\xA9lectrode \xE8\x84\x91";
  // The declaration contradicts the bytes on purpose. Read as Latin-1, C3 A9 would become two
  // characters and come back as four UTF-8 bytes.
  const std::string declaredLatin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><Name>" + utf8Name + "</Name></R>";
  EXPECT_EQ(ReadXmlAttribute(declaredLatin1, "Name").narrow, utf8Name);
  EXPECT_EQ(ReadXmlAttribute("<R><Name>" + utf8Name + "</Name></R>", "Name").narrow, utf8Name);
  // The tag itself may be non-ASCII, given in either half.
  const std::string tagged = "<R><\xC3\x84ra>1</\xC3\x84ra></R>";
  EXPECT_EQ(ReadXmlAttribute(tagged, vornaString("\xC3\x84ra")).narrow, "1");
  // The wide U+00C4 has to be converted before it can match the tag, which the document spells as
  // the bytes C3 84.
  EXPECT_EQ(ReadXmlAttribute(tagged, vornaString(u"\u00c4ra")).narrow, "1");
}

TEST(vornaXml, MalformedTextIsNotAnError) {
  // In order: no markup at all, a root that is never closed, a wrong end tag, and a bare
  // ampersand.
  const char* const broken[] = {
      "not xml at all",
      "<R><Name>Fp1</Name>",
      "<R><Name>Fp1</Wrong></R>",
      "<R><Name>a & b</Name></R>",
  };
  for (const char* xml : broken) {
    // Whatever the parser keeps of such a text, the readers return a value without throwing.
    EXPECT_NO_THROW(ReadXmlAttribute(xml, "Name")) << xml;
    EXPECT_NO_THROW(ReadXmlAttributes(xml, "Name")) << xml;
  }
  // Exact results are demanded only for the text without any element, where there is nothing to
  // find. For the other three, what was read before the error is left open.
  EXPECT_EQ(ReadXmlAttribute("not xml at all", "Name").narrow, "");
  EXPECT_TRUE(ReadXmlAttributes("not xml at all", "Name").empty());
}
