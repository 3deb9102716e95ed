// What every reader of XML here does before it asks libxml2 anything.
#pragma once

namespace quilt {

// Sets the library up once for every thread and silences it on the calling one: libxml2 prints every
// complaint about a document to stderr, and a reply may carry tokens, so only our own log lines (which
// name no content) are written. Its error handler is per thread, hence the call on each.
void prepareXmlLibrary();

}  // namespace quilt
