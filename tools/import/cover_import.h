// Import of one coverage of a region directory from a vector source:
// polygons become closed rings, lines arcs, points point records, labels
// annotations; a name attribute fills the arc name table. Everything is
// written in the region's map coordinates with cell masks against its
// extent.
#pragma once

#include <optional>
#include <string>

namespace atacor::import {

struct CoverOptions {
  std::string region;       // region directory holding MAPA.DAT
  std::string name;         // coverage name, base of the file names
  std::string source;       // any vector source GDAL reads
  std::string layer;        // layer of the source; first one when empty
  std::string where;        // OGR SQL attribute filter
  std::string clip;         // polygon source the geometry is clipped to
  bool clipToExtent = false;  // clip to the region's extent rectangle
  std::string splitAlong;   // polygons along which rings beyond the vertex limit are cut first
  bool arcs = true;         // lines and polygon rings become arcs
  bool points = false;      // points become point records
  bool keepHoles = false;   // write holes as rings of their own
  double minArea = 0;       // square metres; smaller rings are dropped
  std::string valueField;   // Value of arcs
  float value = 0;          // Value when no field is given
  std::string typeField;    // Type of arcs
  int type = 0;
  int subtype = 0;
  std::string idField;      // Id of arcs (made strictly ascending, >= index)
  std::string nameField;    // names of the arcs, written to the TAA file
  std::string labelField;   // annotation text
  std::string labelTypeField;
  int labelType = 10;
  std::string textHeightField;  // metres on the ground
  double textHeight = 2000;
  std::string labelTailField;   // the annotation's short text (a place's population)
};

struct CoverCounts {
  int arcs = 0;
  int points = 0;
  int annotations = 0;
  int names = 0;
};

// Writes <region>/<name>.LIN/.CAD/.PTS/.ANO/.TAA (each only when it has
// records; old files of the coverage are removed first). Returns nullopt
// with a message when the source cannot be read or the coverage would
// exceed the viewer's capacities (10000 arcs, 1000 points, 2000
// annotations).
std::optional<CoverCounts> ImportCover(const CoverOptions& options, std::string& error);

}  // namespace atacor::import
