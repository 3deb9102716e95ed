#include "share/kit/xmlrpc_call.h"

#include "share/kit/web_request.h"
#include "share/kit/xmlrpc_writer.h"

namespace quilt {

WebResult sendXmlRpcCall(const std::string& endpoint, const std::string& methodName,
                         const core::Array& params, const std::shared_ptr<net::NetworkMonitor>& monitor) {
  const std::string text = xmlrpcMethodCall(params, methodName);
  std::vector<uint8_t> body(text.begin(), text.end());
  net::HttpRequest request = makeURLRequest(endpoint, "", true, true, false, body);
  request.body = std::move(body);
  return sendWebRequest(request, monitor);
}

}  // namespace quilt
