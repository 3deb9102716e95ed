// One XML-RPC call of the blog services: the methodCall document of the parameters (xmlrpc_writer.h),
// POSTed as its UTF-8 bytes to the endpoint as "text/xml" with its Content-Length (makeURLRequest), and
// the reply, whatever its status, for the caller's walks (xmlrpc_reply.h). Worker threads only.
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

}  // namespace quilt
