/*
 * Initialises libxml2 once per process and, on every call, installs a handler that drops the
 * calling thread's structured errors.
 */
#include "share/kit/libxml_setup.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace quilt {

void prepareXmlLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
  const xmlStructuredErrorFunc ignore = [](void*, auto*) {};
  xmlSetStructuredErrorFunc(nullptr, ignore);
}

}  // namespace quilt
