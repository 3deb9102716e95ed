/*
 * Maps each template error to a fixed English text; a value outside the enum falls through to a
 * generic one.
 */
#include "model/template/template_result.h"

namespace quilt {

const char* templateErrorText(TemplateError error) {
  switch (error) {
    case TemplateError::NoSuchTemplate:
      return "no such template";
    case TemplateError::OutOfRange:
      return "no layout for these arguments";
    case TemplateError::NoCatalogue:
      return "the template catalogue is not built";
  }
  return "unknown template error";
}

}  // namespace quilt
