// An independent reader of the XML-RPC calls a view sent: Python's own xmlrpc.client.loads, run by the
// system's python3 (/usr/bin/python3; the python3 on PATH may be another one). Each call comes back as one
// line of JSON with its keys sorted, {"method": NAME, "params": [...]}, base64 data written as
// "md5:<hex digest>:<length>", so a test compares it with the text it expects.
#pragma once

#include <string>
#include <vector>

namespace share_test {

// One line per body, in order; a body Python cannot read gives the line "error: <what Python said>".
// Empty when Python could not be run.
std::vector<std::string> readXmlRpcCallsWithPython(const std::vector<std::string>& bodies);

// The line the reader writes for data (a JPEG sent as base64).
std::string pythonDataText(const std::vector<uint8_t>& bytes);

}  // namespace share_test
