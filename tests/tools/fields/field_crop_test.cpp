// A field's crop columns: names, the year's ETc and the gross volumes for the
// field's area, and the request a field's own columns make.
#include "tools/fields/field_crop.h"

#include <gtest/gtest.h>

#include <array>

namespace atacor {
namespace {

TEST(FieldCrop, ColumnsHoldTheNamesTheYearsEtcAndTheGrossVolumesOfTheArea) {
  Crop crop;
  crop.name = "ma\xEDz";
  crop.kcIni = crop.kcMid = crop.kcEnd = 0.5;
  crop.stageDays = {365, 0, 0, 0};
  IrrigationMethod method;
  method.name = "aspersi\xF3n";
  method.efficiency = 0.8;
  const CropChoice choice{&crop, {1, 1}, &method};
  const std::array<double, 12> etp = {100, 90, 80, 70, 60, 50, 40, 50, 60, 70, 80, 92};
  // 2.4 ha: ETc = 0.5 x 842 = 421.0 mm; gross 421.0 x 10 / 0.8 x 2.4 = 12630 m3;
  // a month's gross = 0.5 x ETp x 10 / 0.8 x 2.4 = 15 x ETp m3.
  const std::vector<std::string> values = fields::CropColumnValues(choice, 2.4, etp);
  ASSERT_EQ(values.size(), static_cast<size_t>(fields::kCropColumnCount));
  EXPECT_EQ(values[0], "ma\xC3\xADz");
  EXPECT_EQ(values[1], "aspersi\xC3\xB3n");
  EXPECT_EQ(values[2], "421.0");
  EXPECT_EQ(values[3], "12630");
  EXPECT_EQ(values[4], "1500");
  EXPECT_EQ(values[10], "600");
  EXPECT_EQ(values[15], "1380");
  EXPECT_EQ(std::string(fields::kCropColumns[0]), "cultivo");
  EXPECT_EQ(std::string(fields::kCropColumns[15]), "bruto_dic");
  // No choice: sixteen empty texts.
  EXPECT_EQ(fields::CropColumnValues(CropChoice{}, 2.4, etp), std::vector<std::string>(16));
}

TEST(FieldCrop, AFieldsColumnsMakeTheRequestWithTheOptionsStart) {
  fields::CropOptions options;
  options.request.start = "15/08";
  options.request.method = "goteo";
  // Without a method column the options' method; names come as UTF-8 and go to Latin-1, trimmed.
  CropRequest request = fields::FieldCropRequest(options, " ma\xC3\xADz ", "surcos");
  EXPECT_EQ(request.crop, "ma\xEDz");
  EXPECT_EQ(request.start, "15/08");
  EXPECT_EQ(request.method, "goteo");
  options.methodColumn = "riego";
  options.request.method.clear();
  request = fields::FieldCropRequest(options, "papa", " aspersi\xC3\xB3n");
  EXPECT_EQ(request.method, "aspersi\xF3n");
  request = fields::FieldCropRequest(options, "papa", "");
  EXPECT_EQ(request.method, "") << "an empty method column: the crop's usual method";
}

}  // namespace
}  // namespace atacor
