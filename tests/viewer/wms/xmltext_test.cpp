// Texts and numbers for the service's documents.
#include <gtest/gtest.h>

#include <cmath>

#include "viewer/wms/xmltext.h"

namespace atacor::wms {
namespace {

TEST(XmlText, MarkupIsEscapedAndWhatXmlCannotHoldIsDropped) {
  EXPECT_EQ(XmlEscape("<a href=\"x\">O'Higgins & Cía</a>"),
            "&lt;a href=&quot;x&quot;&gt;O&apos;Higgins &amp; Cía&lt;/a&gt;");
  EXPECT_EQ(XmlEscape(std::string("a\x01" "b\tc\nd", 7)), "ab\tc\nd");
  EXPECT_EQ(JsonString("Lín\"ea\\1\n\t\x02"), "\"Lín\\\"ea\\\\1\\n\\t\\u0002\"");
}

TEST(XmlText, NumbersAreTheShortestTextThatReadsBackWithoutExponentsForCoordinates) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {8060000, "8060000"},
      {-35916.8203125, "-35916.8203125"},
      {6296840.123456789, "6296840.123456789"},
      {-56.50203781170096, "-56.50203781170096"},
      {0.1, "0.1"},
      {-20037508.342789244, "-20037508.342789244"},
      {1e-7, "1e-07"},
      {1e300, "1e+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortestNumber(c.value), c.text);
}

}  // namespace
}  // namespace atacor::wms
