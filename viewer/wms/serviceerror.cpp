#include "viewer/wms/serviceerror.h"

#include "viewer/wms/xmltext.h"

namespace atacor::wms {

std::string ServiceExceptionReport(const std::vector<ServiceError>& errors) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ServiceExceptionReport version=\"1.3.0\" xmlns=\"http://www.opengis.net/ogc\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.opengis.net/ogc http://schemas.opengis.net/wms/1.3.0/exceptions_1_3_0.xsd\">\n";
  for (const ServiceError& e : errors) {
    xml += "  <ServiceException";
    if (!e.code.empty()) xml.append(" code=\"").append(XmlEscape(e.code)).append("\"");
    if (!e.locator.empty()) xml.append(" locator=\"").append(XmlEscape(e.locator)).append("\"");
    xml.append(">").append(XmlEscape(e.text)).append("</ServiceException>\n");
  }
  xml += "</ServiceExceptionReport>\n";
  return xml;
}

}  // namespace atacor::wms
