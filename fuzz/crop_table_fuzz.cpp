// Fuzz target for the crop table reader: the input is "cultivos.txt".
// Reading it from text and from the file must agree; a table with problems
// is empty; a table without holds only values in range, every crop's method
// is in it, and the monthly figures of every crop stay within its Kc range.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/input_files.h"
#include "viewer/crop/cropwater.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool InKcRange(double kc) { return kc >= 0 && kc <= atacor::kMaxKc; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace atacor;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CropTable fromText;
  const std::vector<CropTableProblem> problems = ParseCropTable(text, fromText);
  if (!problems.empty()) {
    Check(fromText.crops.empty() && fromText.methods.empty());
    for (const CropTableProblem& p : problems) Check(p.line >= 0 && !p.text.empty());
    Check(!CropTableMessage(problems).empty());
  }
  Check(fromText.crops.size() <= static_cast<size_t>(kMaxCrops));
  Check(fromText.methods.size() <= static_cast<size_t>(kMaxIrrigationMethods));
  const std::array<double, kCalendarMonths> etp = {200, 150, 130, 90, 60, 45, 45, 55, 80, 120, 155, 185};
  for (const Crop& crop : fromText.crops) {
    Check(!crop.name.empty() && crop.name.size() <= kMaxCropNameLength);
    Check(InKcRange(crop.kcIni) && InKcRange(crop.kcMid) && InKcRange(crop.kcEnd) && InKcRange(crop.kcOutside));
    Check(crop.SeasonDays() >= 1 && crop.SeasonDays() <= kDaysInYear && DayOfYear(crop.seasonStart) >= 0);
    const IrrigationMethod* method = fromText.FindMethod(crop.method);
    Check(method && method->efficiency > 0 && method->efficiency <= 1);
    Check(fromText.FindCrop(crop.name) == &crop);
    const CropWater water = ComputeCropWater(FactorsOf(crop, crop.seasonStart, method->efficiency), etp);
    const double low = std::min({crop.kcIni, crop.kcMid, crop.kcEnd, crop.kcOutside});
    const double high = std::max({crop.kcIni, crop.kcMid, crop.kcEnd, crop.kcOutside});
    for (size_t m = 0; m < kCalendarMonths; ++m) {
      Check(water.kc[m] >= low - 1e-9 && water.kc[m] <= high + 1e-9);
      Check(water.grossM3ha[m] >= water.etcM3ha[m] - 1e-9);
    }
  }
  const std::string path = atacor::fuzzing::WriteInput("cultivos.txt", data, size);
  CropTable fromFile;
  std::vector<CropTableProblem> fileProblems;
  const CropTableStatus status = ReadCropTable(fromFile, fileProblems, path);
  Check(status == (problems.empty() ? CropTableStatus::kRead : CropTableStatus::kRejected));
  Check(fileProblems.size() == problems.size());
  Check(fromFile.crops.size() == fromText.crops.size() && fromFile.methods.size() == fromText.methods.size());
  for (size_t i = 0; i < fromText.crops.size(); ++i) Check(fromFile.crops[i].name == fromText.crops[i].name);
  return 0;
}
