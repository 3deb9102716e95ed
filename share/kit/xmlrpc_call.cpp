#include "share/kit/xmlrpc_call.h"

#include <cctype>
#include <span>

#include "share/kit/reply_status.h"
#include "share/kit/web_request.h"
#include "share/kit/xml_events.h"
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
  // The walks read leniently: a reply cut off after its first value would read as a whole result (a post
  // id, an image's address) that the blog never finished sending. Only a whole document is an answer;
  // blank lines a blog's scripts print before it leave it whole.
  std::span<const uint8_t> document = reply->body;
  while (!document.empty() && std::isspace(document.front())) document = document.subspan(1);
  if (!parseXmlEvents(document, XmlEventHandlers{})) return XmlRpcReplyKind::Unreadable;
  if (isFaultResponse(reply->body)) return XmlRpcReplyKind::Fault;
  return isSuccessStatus(*reply) && isMethodResult(reply->body) ? XmlRpcReplyKind::Result
                                                                : XmlRpcReplyKind::Unreadable;
}

}  // namespace quilt
