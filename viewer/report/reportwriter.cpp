// Shared writer operations of the report: formatted and title lines.
#include "viewer/report/reportwriter.h"

#include <cstdarg>
#include <cstdio>

namespace atacor {

void ReportWriter::ReportAddFormatted(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);  // cuts at 1023 bytes
  va_end(args);
  ReportAddLine(buffer);
}

void ReportWriter::ReportAddTitle(const std::string& text) { ReportAddFormatted("\t\t%s", text.c_str()); }

}  // namespace atacor
