// The crop options of report and batch; see crop_options.h.
#include "viewer/cli/crop_options.h"

#include <cstdio>

#include "common/encoding.h"
#include "platform/ui.h"

namespace atacor::cli {

bool TakeCropOptions(std::vector<std::string>& args, CropOptions& options) {
  std::vector<std::string> rest;
  bool start = false, method = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string* value = nullptr;
    bool* seen = nullptr;
    if (arg == "--cultivo") {
      value = &options.request.crop;
      seen = &options.given;
    } else if (arg == "--inicio") {
      value = &options.request.start;
      seen = &start;
    } else if (arg == "--riego") {
      value = &options.request.method;
      seen = &method;
    } else {
      rest.push_back(arg);
      continue;
    }
    if (*seen || i + 1 >= args.size()) return false;
    *seen = true;
    *value = Utf8ToLatin1(args[++i]);
  }
  if ((start || method) && !options.given) return false;
  args = std::move(rest);
  return true;
}

bool LoadCropTableOrSay(CropTable& table) {
  std::vector<CropTableProblem> problems;
  switch (ReadCropTable(table, problems)) {
    case CropTableStatus::kMissing:
      std::fprintf(stderr, "atacor-cli: the data directory has no crop table %s\n", kCropTableFile);
      return false;
    case CropTableStatus::kRejected:
      CurrentUi().ShowMessage(kCropTableCaption, CropTableMessage(problems));
      return false;
    case CropTableStatus::kRead:
      break;
  }
  return true;
}

bool ResolveCropOptions(const CropOptions& options, CropTable& table, CropChoice& choice) {
  if (!LoadCropTableOrSay(table)) return false;
  const CropRequestProblem problem = ResolveCropRequest(table, options.request, choice);
  if (problem == CropRequestProblem::kNone) return true;
  std::fprintf(stderr, "atacor-cli: %s\n", Latin1ToUtf8(CropRequestMessage(problem, options.request)).c_str());
  return false;
}

}  // namespace atacor::cli
