// One XML-RPC call of the blog services: the methodCall document of the parameters (xmlrpc_writer.h),
// POSTed as its UTF-8 bytes to the endpoint as "text/xml" with its Content-Length (makeURLRequest), and
// the reply, whatever its status, for the caller to judge (xmlRpcReplyKind) and walk (xmlrpc_reply.h).
// Worker threads only.
#pragma once

#include <memory>
#include <string>

#include "platform/core/value.h"
#include "platform/net/network_monitor.h"
#include "share/kit/web_error.h"

namespace quilt {

WebResult sendXmlRpcCall(const std::string& endpoint, const std::string& methodName,
                         const core::Array& params,
                         const std::shared_ptr<net::NetworkMonitor>& monitor = net::defaultNetworkMonitor());

// What a call's reply is to the caller: only the method's result may be read as one (an image's address,
// a post's id, categories); a fault is read for its text, whatever status came with it. Either is a whole
// XML document: a reply cut off anywhere is neither.
enum class XmlRpcReplyKind {
  Result,      // a methodResponse holding params, with a 2xx status
  Fault,       // a methodResponse holding a fault
  Unreadable,  // no reply, or one that is neither: a web page, nothing, a cut reply, a result with an
               // error status
};
XmlRpcReplyKind xmlRpcReplyKind(const WebResult& reply);

}  // namespace quilt
