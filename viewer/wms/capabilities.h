// The service metadata of GetCapabilities (WMS 1.3.0, OGC 06-042 clause 7.2):
// the service and its limits, the operations with the URL they are asked at
// and their formats, the exception format, the styled-layer extension's
// GetLegendGraphic, and the layer tree. The root layer (a title, no name)
// holds every CRS and the bounds of everything; each region group holds its
// bounds in each CRS (EPSG:4326 latitude first, as the standard's
// BoundingBox follows the CRS's axis order), its styles with their legend
// URLs, and its coverages, which inherit them; the raster layer has its own.
#pragma once

#include <string>

#include "viewer/wms/servicedata.h"

namespace atacor::wms {

// serviceUrl: where GetCapabilities was asked, up to the '?' ("http://host/wms");
// updateSequence: the data's fingerprint as the service writes it.
std::string CapabilitiesXml(const ServiceData& data, const std::string& serviceUrl, const std::string& updateSequence);

}  // namespace atacor::wms
