// The credit the data shown by the viewer require (the comunas' licence asks
// for it wherever they are shown): in the About box, on the PDF page of a
// report and in the help topic on the origin of the data. Latin-1.
#pragma once

namespace atacor {

// Who made the data and under what licence, and that the evapotranspiration
// values are a model.
inline constexpr const char* kDataCredit =
    "Datos: comunas de la Biblioteca del Congreso Nacional de Chile (BCN), CC BY 3.0 IGO; costa, r\xEDos y "
    "lagos de GSHHG y WDBII (LGPL); lugares de GeoNames (CC BY 4.0). La ETp es un modelo de demostraci\xF3n "
    "(FAO-56 Penman-Monteith), no mediciones.";

}  // namespace atacor
