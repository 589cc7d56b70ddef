#include "viewer/wms/featureinfo.h"

#include "common/encoding.h"
#include "common/printfnumbers.h"
#include "viewer/query/geographic.h"
#include "viewer/report/reporttext.h"
#include "viewer/wms/xmltext.h"

namespace atacor::wms {

namespace {

std::string General(double value, int precision) {
  char text[kPrintfGeneralRoom];
  return std::string(text, WritePrintfGeneral(text, value, precision));
}
std::string Fixed(double value, int decimals) {
  char text[kPrintfFixedRoom];
  return std::string(text, WritePrintfFixed(text, value, decimals));
}

// The status's own words: the message the viewer shows in its place (UTF-8).
std::string StatusText(const RegionReport& report) {
  switch (report.status) {
    case PointStatus::kNoRasterValue: return "No hay valor de evapotranspiraci\xC3\xB3n potencial en este punto";
    case PointStatus::kZoneUndefined: return "ADVERTENCIA: Zona no definida";
    case PointStatus::kNoMonthlyDistribution: return "ADVERTENCIA: " + Latin1ToUtf8(kNoDistributionText);
    case PointStatus::kOk: break;
  }
  return "";
}

const char* StatusName(PointStatus status) {
  switch (status) {
    case PointStatus::kOk: return "ok";
    case PointStatus::kNoRasterValue: return "sin_valor";
    case PointStatus::kZoneUndefined: return "zona_no_definida";
    case PointStatus::kNoMonthlyDistribution: return "sin_distribucion";
  }
  return "";
}

template <typename Number>
std::string JsonArray(const Number* values, std::size_t count, int decimals) {
  std::string out = "[";
  for (std::size_t m = 0; m < count; ++m) Append(out, m ? "," : "", Fixed(values[m], decimals));
  out += "]";
  return out;
}

}  // namespace

PointInfo ReportPoint(const ServiceData& data, const std::vector<const ServiceRegion*>& regions, double X, double Y,
                      const CropChoice& choice) {
  PointInfo info;
  info.X = X;
  info.Y = Y;
  info.geographic = UtmToLonLat(X, Y, info.lon, info.lat);
  for (const ServiceRegion* region : regions) {
    bool seen = false;
    for (const RegionReport& r : info.reports) seen = seen || r.region == region;
    if (seen) continue;
    RegionReport report;
    report.region = region;
    const QueryContext context = data.Context(*region);
    report.status = EvaluatePoint(context, X, Y, report.values);
    report.zoneText = ZoneStatusAt(context, X, Y);  // with the zone's name, as the status bar shows it
    if (report.status == PointStatus::kOk) {
      TextReport text;
      WriteReport(report.values, X, Y, text);
      report.text = text.text;
      if (choice.crop && choice.method) {
        report.crop = MakeCropReport(choice, text.point);
        report.cropLines = CropSectionLines(*report.crop);
      }
    }
    info.reports.push_back(std::move(report));
  }
  return info;
}

std::string InfoText(const PointInfo& info) {
  std::string out;
  const bool several = info.reports.size() > 1;
  for (const RegionReport& r : info.reports) {
    if (several) out += "== " + r.region->title + " ==\n";
    if (r.status != PointStatus::kOk) {
      out += StatusText(r) + "\n";
      continue;
    }
    // As atacor-cli report prints it: the report's text, a line end, then the crop section's lines.
    out += Latin1ToUtf8(r.text) + "\n";
    for (const std::string& line : r.cropLines) out += Latin1ToUtf8(line) + "\n";
  }
  return out;
}

std::string InfoJson(const PointInfo& info) {
  // The point exactly (the shortest text that reads back as it), so that a
  // client can ask for the same report elsewhere.
  std::string out;
  Append(out, "{\"punto\":{\"x\":", ShortestNumber(info.X), ",\"y\":", ShortestNumber(info.Y));
  if (info.geographic) Append(out, ",\"lon\":", ShortestNumber(info.lon), ",\"lat\":", ShortestNumber(info.lat));
  out += "},\"resultados\":[";
  bool first = true;
  for (const RegionReport& r : info.reports) {
    Append(out, first ? "" : ",", "{\"capa\":", JsonString(r.region->name), ",\"region\":", JsonString(r.region->title),
           ",\"estado\":", JsonString(StatusName(r.status)));
    first = false;
    if (r.status == PointStatus::kNoRasterValue) {
      Append(out, ",\"mensaje\":", JsonString(StatusText(r)), "}");
      continue;
    }
    const std::string comuna = r.values.comuna.empty() ? std::string(" ") : r.values.comuna;
    Append(out, ",\"anual_mm\":", General(r.values.annual, 7), ",\"zona\":", JsonString(Latin1ToUtf8(r.zoneText)),
           ",\"comuna\":", JsonString(Latin1ToUtf8(comuna)));
    if (r.status != PointStatus::kOk) {
      Append(out, ",\"mensaje\":", JsonString(StatusText(r)), "}");
      continue;
    }
    Append(out, ",\"zona_numero\":", std::to_string(r.values.zone), ",\"meses\":[");
    for (int m = 0; m < kMonthCount; ++m) Append(out, m ? "," : "", JsonString(Latin1ToUtf8(kMonthNames[m])));
    Append(out, "],\"mensual_mm\":", JsonArray(r.values.millimetres, kMonthCount, 1),
           ",\"mensual_m3ha\":", JsonArray(r.values.cubicMetresPerHectare, kMonthCount, 0), ",\"meses_mayores\":[");
    for (int k = 0; k < 3; ++k) Append(out, k ? "," : "", JsonString(Latin1ToUtf8(kMonthNames[r.values.monthOrder[k]])));
    Append(out, "],\"informe\":", JsonString(Latin1ToUtf8(r.text)));
    if (r.crop) {
      const CropReport& c = *r.crop;
      std::string section;
      for (const std::string& line : r.cropLines) Append(section, Latin1ToUtf8(line), "\n");
      Append(out, ",\"cultivo\":{\"nombre\":", JsonString(Latin1ToUtf8(c.crop)), ",\"riego\":",
             JsonString(Latin1ToUtf8(c.method)), ",\"inicio\":", JsonString(FormatDayMonth(c.start)),
             ",\"dias\":", std::to_string(c.seasonDays), ",\"eficiencia\":", Fixed(c.efficiency, 2));
      Append(out, ",\"kc\":", JsonArray(c.water.kc.data(), kMonthCount, 2),
             ",\"etc_mm\":", JsonArray(c.water.etcMm.data(), kMonthCount, 1),
             ",\"etc_m3ha\":", JsonArray(c.water.etcM3ha.data(), kMonthCount, 0),
             ",\"bruto_m3ha\":", JsonArray(c.water.grossM3ha.data(), kMonthCount, 0));
      Append(out, ",\"etc_anual_mm\":", Fixed(c.water.etcMmTotal, 1), ",\"bruto_anual_m3ha\":",
             Fixed(c.water.grossM3haTotal, 0), ",\"texto\":", JsonString(section), "}");
    }
    out += "}";
  }
  out += "]}\n";
  return out;
}

std::string InfoHtml(const PointInfo& info) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
      "<title>Evapotranspiraci\xC3\xB3n potencial</title></head><body>\n";
  Append(out, "<p>Punto UTM huso 19 sur: X=", Fixed(info.X, 0), " Y=", Fixed(info.Y, 0));
  if (info.geographic) Append(out, " (", XmlEscape(FormatLatLonDms(info.lon, info.lat, TextEncoding::kUtf8)), ")");
  out += "</p>\n";
  for (const RegionReport& r : info.reports) {
    Append(out, "<h2>", XmlEscape(r.region->title), "</h2>\n");
    if (r.status != PointStatus::kOk) {
      Append(out, "<p>", XmlEscape(StatusText(r)), "</p>\n");
      continue;
    }
    Append(out, "<p>Comuna: ", XmlEscape(Latin1ToUtf8(r.values.comuna)), ". ", XmlEscape(Latin1ToUtf8(r.zoneText)),
           ". Anual: ", Fixed(r.values.annual, 0), " mm.</p>\n<table>\n<tr><th>Mes</th><th>mm</th><th>m3/h\xC3\xA1</th></tr>\n");
    for (int m = 0; m < kMonthCount; ++m)
      Append(out, "<tr><td>", XmlEscape(Latin1ToUtf8(kMonthNames[m])), "</td><td>", Fixed(r.values.millimetres[m], 0),
             "</td><td>", Fixed(r.values.cubicMetresPerHectare[m], 0), "</td></tr>\n");
    Append(out, "</table>\n<pre>", XmlEscape(Latin1ToUtf8(r.text)));
    for (const std::string& line : r.cropLines) Append(out, "\n", XmlEscape(Latin1ToUtf8(line)));
    out += "</pre>\n";
  }
  out += "</body></html>\n";
  return out;
}

}  // namespace atacor::wms
