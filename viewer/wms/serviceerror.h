// What a request did wrong, as the WMS 1.3.0 service exception report says
// it: an exception code of the standard (InvalidFormat, InvalidCRS,
// LayerNotDefined, StyleNotDefined, LayerNotQueryable, InvalidPoint,
// CurrentUpdateSequence, InvalidUpdateSequence, OperationNotSupported), or
// for what the standard gives no code, OWS Common's MissingParameterValue
// and InvalidParameterValue; the parameter concerned; a text for people.
#pragma once

#include <string>
#include <vector>

namespace atacor::wms {

namespace code {
inline constexpr const char* kInvalidFormat = "InvalidFormat";
inline constexpr const char* kInvalidCrs = "InvalidCRS";
inline constexpr const char* kLayerNotDefined = "LayerNotDefined";
inline constexpr const char* kStyleNotDefined = "StyleNotDefined";
inline constexpr const char* kLayerNotQueryable = "LayerNotQueryable";
inline constexpr const char* kInvalidPoint = "InvalidPoint";
inline constexpr const char* kCurrentUpdateSequence = "CurrentUpdateSequence";
inline constexpr const char* kInvalidUpdateSequence = "InvalidUpdateSequence";
inline constexpr const char* kOperationNotSupported = "OperationNotSupported";
inline constexpr const char* kMissingParameterValue = "MissingParameterValue";
inline constexpr const char* kInvalidParameterValue = "InvalidParameterValue";
}  // namespace code

struct ServiceError {
  std::string code;     // empty: the report gives none
  std::string locator;  // the parameter, or empty
  std::string text;     // UTF-8
  bool operator==(const ServiceError&) const = default;
};

// The ServiceExceptionReport document (version 1.3.0, namespace
// http://www.opengis.net/ogc) with one ServiceException per error, UTF-8.
std::string ServiceExceptionReport(const std::vector<ServiceError>& errors);

}  // namespace atacor::wms
