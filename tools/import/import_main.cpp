// atacor-import: builds the files of a region directory and the raster from
// GIS data that GDAL reads. Three commands:
//   map     writes MAPA.DAT from an explicit extent or a polygon source
//   cover   imports one coverage from a vector source
//   raster  resamples a raster onto the viewer's grid as MODETP.tif
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "common/numbers.h"
#include "common/version.h"
#include "formats/layer_writer.h"
#include "tools/import/cover_import.h"
#include "tools/import/geometry_tools.h"
#include "tools/import/raster_import.h"

namespace {

const char* kHelp = R"(Usage: atacor-import COMMAND OPTIONS...

Builds the data of the Atacor viewer from GIS data that GDAL reads
(GeoJSON, Shapefile, GeoPackage, GeoTIFF, ...) in any coordinate system.
Everything is reprojected to UTM zone 19 south (EPSG:32719).

atacor-import map --out DIR (--extent XMIN,YMIN,XMAX,YMAX | --extent-from SRC)
                  [--margin METRES]
    Creates DIR and writes DIR/MAPA.DAT: the region's UTM extent. With
    --extent-from, the extent of every geometry in SRC, widened by the
    margin (default 10000 m) on every side.

atacor-import cover --region DIR --name NAME --src SRC [options]
    Writes the files of coverage NAME in the region directory DIR (which
    must hold MAPA.DAT): NAME.LIN and NAME.CAD (arcs), NAME.PTS (points),
    NAME.ANO (annotations) and NAME.TAA (arc names), each only when it has
    records. Coordinates are metres from the region's south-west corner;
    cell masks are computed against the region's extent.
    Polygons become closed rings, one arc per ring (holes are cut away so
    that no ring encloses another's area); a ring of more than 5000
    vertices is cut into pieces that fit, keeping every vertex. Lines become arcs (longer ones
    are cut into pieces of 5000 vertices). Points become point records
    with --points and annotations with --label-field.
      --layer NAME            layer of SRC (default: the first)
      --where SQL             OGR SQL attribute filter
      --clip SRC              clip every geometry to the polygons of SRC
      --clip-extent           clip every geometry to the region's extent
      --split-along SRC       cut rings beyond the vertex limit along the
                              lines (or polygon outlines) of SRC first, so
                              that the cuts lie under lines that are drawn
                              anyway, then by the shortest straight cut
      --no-arcs               write no arcs (labels or points only)
      --points                write points as point records
      --keep-holes            write holes as rings instead of cutting them
      --min-area M2           drop rings smaller than this (square metres)
      --value-field F | --value V      arc Value (default 0)
      --type-field F | --type N        arc Type (default 0)
      --subtype N                      arc Subtype (default 0)
      --id-field F            arc Id; arcs are written in ascending Id order
                              and ids are raised where needed so that they
                              ascend strictly and are >= the arc's index + 1
      --name-field F          name of each arc, written to NAME.TAA
      --label-field F         annotation text (Latin-1, at most 100 bytes),
                              anchored at the point, a line's middle vertex
                              or a point inside a polygon
      --label-type-field F | --label-type N     annotation Type (default 10)
      --text-height-field F | --text-height M   text height, metres (default 2000)
      --label-tail-field F    the annotation's short text (at most 21 bytes),
                              e.g. a place's population, which orders labels
                              of one class when they are placed
    Capacities of the viewer are checked: 10000 arcs, 1000 points and 2000
    annotations per coverage; a coverage beyond them is not written.

atacor-import raster --src SRC --out FILE [--size COLUMNSxROWS] [--clip SRC]
    Resamples band 1 of SRC (bilinear) onto the viewer's fixed grid: cell
    centre of row 0, column 0 at (-50552.133, 8074538.0), 1000 m cells,
    rows from north to south, and writes an uncompressed 16-bit GeoTIFF
    whose strips follow one another. Cells without data become 0, the
    value the file's no-data tag (42113) names; with --clip, so do the
    cells that no polygon of the clip source touches. Without --size the
    grid covers the source's extent.

atacor-import --version
    Prints the program's version.

Exit status: 0 done, 1 the import failed, 2 bad arguments.
)";

struct Arguments {
  std::map<std::string, std::string> values;
  std::vector<std::string> flags;
  bool Flag(const std::string& name) const {
    for (const auto& f : flags) if (f == name) return true;
    return false;
  }
  std::string Get(const std::string& name, const std::string& fallback = "") const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "atacor-import: %s (see --help)\n", problem.c_str());
  return 2;
}

int Failure(const std::string& problem) {
  std::fprintf(stderr, "atacor-import: %s\n", problem.c_str());
  return 1;
}

bool ParseNumber(const std::string& text, double& out) { return atacor::ParseDouble(text, out, atacor::kArgumentNumber); }

int RunMap(const Arguments& args) {
  const std::string out = args.Get("--out");
  if (out.empty()) return Usage("map needs --out");
  double margin = 10000;
  if (args.values.count("--margin") && !ParseNumber(args.Get("--margin"), margin)) return Usage("bad --margin");
  atacor::formats::MapExtent extent;
  if (args.values.count("--extent")) {
    double v[4];
    std::string text = args.Get("--extent");
    for (int i = 0; i < 4; ++i) {
      const size_t comma = text.find(',');
      if (!ParseNumber(text.substr(0, comma), v[i]) || (i < 3) == (comma == std::string::npos)) {
        return Usage("--extent wants XMIN,YMIN,XMAX,YMAX");
      }
      text = comma == std::string::npos ? "" : text.substr(comma + 1);
    }
    extent = {float(v[0]), float(v[1]), float(v[2]), float(v[3])};
  } else if (args.values.count("--extent-from")) {
    atacor::import::SourceFeatures features;
    std::string error;
    if (!atacor::import::ReadSource(args.Get("--extent-from"), "", "", features, error)) return Failure(error);
    OGREnvelope all;
    for (auto& item : features.items) {
      OGREnvelope one;
      item.geometry->getEnvelope(&one);
      all.Merge(one);
    }
    if (!all.IsInit()) return Failure("no geometry in " + args.Get("--extent-from"));
    extent = {float(all.MinX - margin), float(all.MinY - margin), float(all.MaxX + margin),
              float(all.MaxY + margin)};
  } else {
    return Usage("map needs --extent or --extent-from");
  }
  if (!(extent.xMax > extent.xMin) || !(extent.yMax > extent.yMin)) return Failure("empty extent");
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (!atacor::formats::WriteMapDescription(out, extent)) return Failure("cannot write " + out + "/MAPA.DAT");
  std::printf("%s: extent %.0f,%.0f,%.0f,%.0f\n", out.c_str(), extent.xMin, extent.yMin, extent.xMax, extent.yMax);
  return 0;
}

int RunCover(const Arguments& args) {
  atacor::import::CoverOptions o;
  o.region = args.Get("--region");
  o.name = args.Get("--name");
  o.source = args.Get("--src");
  if (o.region.empty() || o.name.empty() || o.source.empty()) return Usage("cover needs --region, --name and --src");
  o.layer = args.Get("--layer");
  o.where = args.Get("--where");
  o.clip = args.Get("--clip");
  o.splitAlong = args.Get("--split-along");
  o.clipToExtent = args.Flag("--clip-extent");
  o.arcs = !args.Flag("--no-arcs");
  o.points = args.Flag("--points");
  o.keepHoles = args.Flag("--keep-holes");
  o.valueField = args.Get("--value-field");
  o.typeField = args.Get("--type-field");
  o.idField = args.Get("--id-field");
  o.nameField = args.Get("--name-field");
  o.labelField = args.Get("--label-field");
  o.labelTypeField = args.Get("--label-type-field");
  o.textHeightField = args.Get("--text-height-field");
  o.labelTailField = args.Get("--label-tail-field");
  double number = 0;
  auto numeric = [&](const char* name, auto& target) {
    if (!args.values.count(name)) return true;
    if (!ParseNumber(args.Get(name), number)) return false;
    target = static_cast<std::remove_reference_t<decltype(target)>>(number);
    return true;
  };
  if (!numeric("--value", o.value) || !numeric("--type", o.type) || !numeric("--subtype", o.subtype) ||
      !numeric("--label-type", o.labelType) || !numeric("--text-height", o.textHeight) ||
      !numeric("--min-area", o.minArea)) {
    return Usage("a numeric option has a value that is not a number");
  }
  std::string error;
  auto counts = atacor::import::ImportCover(o, error);
  if (!counts) return Failure(error);
  std::printf("%s/%s: arcs=%d points=%d annotations=%d names=%d\n", o.region.c_str(), o.name.c_str(), counts->arcs,
              counts->points, counts->annotations, counts->names);
  return 0;
}

int RunRaster(const Arguments& args) {
  const std::string source = args.Get("--src"), out = args.Get("--out");
  if (source.empty() || out.empty()) return Usage("raster needs --src and --out");
  atacor::import::RasterGrid grid;
  if (args.values.count("--size")) {
    const std::string size = args.Get("--size");
    const size_t x = size.find('x');
    double columns = 0, rows = 0;
    if (x == std::string::npos || !ParseNumber(size.substr(0, x), columns) ||
        !ParseNumber(size.substr(x + 1), rows) || columns < 1 || rows < 1) {
      return Usage("--size wants COLUMNSxROWS");
    }
    grid.columns = int(columns);
    grid.rows = int(rows);
  }
  std::string error;
  if (!atacor::import::ImportRaster(source, out, grid, error, args.Get("--clip"))) return Failure(error);
  std::printf("%s written\n", out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fputs(kHelp, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (std::string(argv[1]) == "--version") {
    std::printf("atacor-import %s\n", atacor::kVersion);
    return 0;
  }
  const std::string command = argv[1];
  static const char* kFlags[] = {"--clip-extent", "--no-arcs", "--points", "--keep-holes", "--help"};
  Arguments args;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    bool isFlag = false;
    for (const char* f : kFlags) isFlag |= (a == f);
    if (isFlag) {
      args.flags.push_back(a);
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      args.values[a] = argv[++i];
    } else {
      return Usage("unexpected argument '" + a + "'");
    }
  }
  if (args.Flag("--help")) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  GDALAllRegister();
  CPLSetConfigOption("OGR_GEOJSON_MAX_OBJ_SIZE", "0");
  if (command == "map") return RunMap(args);
  if (command == "cover") return RunCover(args);
  if (command == "raster") return RunRaster(args);
  return Usage("unknown command '" + command + "'");
}
