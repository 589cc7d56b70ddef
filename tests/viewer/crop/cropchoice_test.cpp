// Crop choices resolved against the crop table: the crop's usual start and
// method, the user's own, and the message for each kind of bad request.
#include <gtest/gtest.h>

#include "tests/viewer/crop/crop_table_text.h"
#include "viewer/crop/cropchoice.h"

namespace atacor {
namespace {

class CropChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ParseCropTable(testing::SmallCropTable(), table_).empty()); }
  CropTable table_;
};

TEST_F(CropChoiceTest, ACropAloneTakesItsUsualStartAndMethod) {
  CropChoice choice;
  ASSERT_EQ(ResolveCropRequest(table_, {"Maiz", "", ""}, choice), CropRequestProblem::kNone);
  EXPECT_EQ(choice.crop, table_.FindCrop("ma\xEDz"));
  EXPECT_EQ(choice.start.day, 15);
  EXPECT_EQ(choice.start.month, 10);
  EXPECT_EQ(choice.method, table_.FindMethod("surcos"));
}

TEST_F(CropChoiceTest, TheUsersStartAndMethodReplaceTheUsualOnes) {
  CropChoice choice;
  ASSERT_EQ(ResolveCropRequest(table_, {"vid de mesa", "15/8", "SURCOS"}, choice), CropRequestProblem::kNone);
  EXPECT_EQ(choice.crop, &table_.crops[0]);
  EXPECT_EQ(choice.start.day, 15);
  EXPECT_EQ(choice.start.month, 8);
  EXPECT_EQ(choice.method, table_.FindMethod("surcos"));
}

TEST_F(CropChoiceTest, ABadRequestLeavesTheChoiceAndSaysWhatWasWrong) {
  struct Case {
    CropRequest request;
    CropRequestProblem problem;
    const char* says;
  };
  const Case cases[] = {
      {{"no existe", "", ""}, CropRequestProblem::kUnknownCrop, "El cultivo \xABno existe\xBB no est\xE1 en la tabla"},
      {{"tomate", "31/02", ""}, CropRequestProblem::kBadStart, "\xAB" "31/02\xBB no es un d\xED" "a del a\xF1o"},
      {{"tomate", "", "pivote"}, CropRequestProblem::kUnknownMethod, "El m\xE9todo de riego \xABpivote\xBB no est\xE1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    CropChoice choice;
    EXPECT_EQ(ResolveCropRequest(table_, c.request, choice), c.problem);
    EXPECT_EQ(choice.crop, nullptr);
    EXPECT_EQ(choice.method, nullptr);
    EXPECT_NE(CropRequestMessage(c.problem, c.request).find(c.says), std::string::npos);
  }
  EXPECT_EQ(CropRequestMessage(CropRequestProblem::kNone, {}), "");
}

}  // namespace
}  // namespace atacor
