// What the template factory and the catalogue answer: a new template, or why there is none.
#pragma once

#include <memory>
#include <tl/expected.hpp>

#include "model/template/qm_template.h"

namespace quilt {

enum class TemplateError {
  NoSuchTemplate,  // the number has no recipe
  OutOfRange,      // a photo type, paper type, photo count or layout index the catalogue does not serve
  NoCatalogue,     // asked before buildTemplateCatalogue or after releaseTemplateCatalogue
};

using TemplateResult = tl::expected<std::shared_ptr<QMTemplate>, TemplateError>;

// A short English description for log lines.
const char* templateErrorText(TemplateError error);

}  // namespace quilt
