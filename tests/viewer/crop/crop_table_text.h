// A small crop table for the crop tests: three crops (one with a Latin-1
// accent in its name) and two irrigation methods, written as a user would,
// with comments, blank lines, aligned fields and a line ending in CR LF.
#pragma once

#include <string>

namespace atacor::testing {

inline std::string SmallCropTable() {
  return "# tabla de prueba\n"
         "\n"
         "cultivo; vid de mesa ; 0.30; 0.85; 0.45; 20; 50; 75; 60; 01/09; 0.15; goteo   # FAO-56\n"
         "cultivo;ma\xEDz;0.3;1.2;0.35;30;40;50;30;15/10;0;surcos\r\n"
         "  cultivo ; tomate ; 0.60 ; 1.15 ; 0.80 ; 30 ; 40 ; 45 ; 30 ; 15/10 ; 0 ; goteo\n"
         "riego; goteo; 0.90\n"
         "RIEGO;surcos;0.45";
}

}  // namespace atacor::testing
