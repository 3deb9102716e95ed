#include "share/kit/xmlrpc_call.h"

#include "share/kit/reply_status.h"
#include "share/kit/web_request.h"
#include "share/kit/xmlrpc_reply.h"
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

XmlRpcReplyKind xmlRpcReplyKind(const WebResult& reply) {
  if (!reply) return XmlRpcReplyKind::Unreadable;
  if (isFaultResponse(reply->body)) return XmlRpcReplyKind::Fault;
  return isSuccessStatus(*reply) && isMethodResult(reply->body) ? XmlRpcReplyKind::Result
                                                                : XmlRpcReplyKind::Unreadable;
}

}  // namespace quilt
