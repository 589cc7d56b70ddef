// The crop options of atacor-cli's report and batch: --cultivo NAME, and
// with it --inicio DD/MM (the season start) and --riego METHOD, resolved
// against the crop table of the data directory.
#pragma once

#include <string>
#include <vector>

#include "viewer/crop/cropchoice.h"

namespace atacor::cli {

struct CropOptions {
  bool given = false;    // --cultivo was given
  CropRequest request;   // Latin-1, from the UTF-8 arguments
};

// Takes the three options and their values out of args, wherever they stand.
// False when one of them lacks its value, comes twice, or --inicio or --riego
// comes without --cultivo.
bool TakeCropOptions(std::vector<std::string>& args, CropOptions& options);

// Reads the crop table of the data directory; false, with the reason on
// stderr (a bad table's lines through the Ui), when it is missing or bad.
bool LoadCropTableOrSay(CropTable& table);

// Reads the crop table and resolves the request into choice, which points
// into table. False, with the reason on stderr, when the table is missing or
// bad or the request names what it does not hold.
bool ResolveCropOptions(const CropOptions& options, CropTable& table, CropChoice& choice);

}  // namespace atacor::cli
