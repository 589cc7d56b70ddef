// The query string as the service reads it: names without letter case,
// values decoded exactly, and every bound and malformed escape refused.
#include <gtest/gtest.h>

#include <string>

#include "viewer/wms/parameters.h"

namespace atacor::wms {
namespace {

TEST(ParseQuery, NamesIgnoreCaseAndValuesAreDecodedExactly) {
  ParameterProblem problem;
  const std::optional<Parameters> p =
      ParseQuery("service=WMS&Request=GetMap&LAYERS=Chile.Caminos%2C5_METRO&bgcolor=0xFFFFFF&texto=San+Jos%C3%A9&&flag",
                 problem);
  ASSERT_TRUE(p) << problem.text;
  EXPECT_EQ(p->Find("SERVICE"), "WMS");
  EXPECT_EQ(p->Find("request"), "GetMap");
  EXPECT_EQ(p->Find("Layers"), "Chile.Caminos,5_METRO");
  EXPECT_EQ(p->Find("TEXTO"), "San Jos\xC3\xA9");
  EXPECT_EQ(p->Find("flag"), "");
  EXPECT_FALSE(p->Has("STYLES"));
  EXPECT_EQ(p->Count(), 6u);
}

TEST(ParseQuery, RefusesWhatItCannotReadAndWhatIsTooLarge) {
  const struct {
    const char* what;
    std::string query;
    const char* locator;
  } cases[] = {
      {"a truncated escape", "LAYERS=a%2", ""},
      {"an escape of no digits", "LAYERS=a%zz", ""},
      {"an escaped NUL", "LAYERS=a%00b", ""},
      {"a nameless value", "=WMS", ""},
      {"one name with two values", "LAYERS=a&layers=b", "LAYERS"},
      {"a query over its bound", "X=" + std::string(kMaxQueryLength, 'a'), ""},
      {"a value over its bound", "X=" + std::string(kMaxValueLength + 1, 'a'), "X"},
      {"a name over its bound", std::string(kMaxNameLength + 1, 'N') + "=1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParameterProblem problem;
    EXPECT_FALSE(ParseQuery(c.query, problem));
    EXPECT_FALSE(problem.text.empty());
    EXPECT_EQ(problem.locator, c.locator);
  }
  std::string many;
  for (std::size_t k = 0; k <= kMaxParameters; ++k) many.append("P").append(std::to_string(k)).append("=1&");
  ParameterProblem problem;
  EXPECT_FALSE(ParseQuery(many, problem)) << "more parameters than the bound";
  EXPECT_TRUE(ParseQuery("LAYERS=a&LAYERS=a", problem)) << "the same value twice is one parameter";
}

TEST(PercentEncoding, EncodesAllButTheUnreservedAndDecodesBack) {
  const std::string text = "Chile.Caminos zonas/ñ&=?%";
  const std::string encoded = PercentEncode(text);
  EXPECT_EQ(encoded, "Chile.Caminos%20zonas%2F%C3%B1%26%3D%3F%25");
  EXPECT_EQ(PercentDecode(encoded, false), text);
  EXPECT_EQ(PercentDecode("a+b", false), "a+b");
  EXPECT_EQ(PercentDecode("a+b", true), "a b");
}

}  // namespace
}  // namespace atacor::wms
