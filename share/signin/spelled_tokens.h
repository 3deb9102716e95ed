// Logins stored by earlier versions: they kept an OAuth 1.0 token and its secret as the token reply
// spelled them (form-encoded: "+" for a blank, "%XX" for a byte), where a sign-in now keeps them as the
// provider issued them, decoded once, and the signing escapes them once. A spelled value used as an issued
// one is escaped twice and every signed call is refused, so a stored login says which form it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quilt {

// The key of the row that marks a table's token and secret as kept as issued, and its value. A table
// without it holds a login stored by an earlier version (or none).
inline constexpr const char* kTokenFormKey = "token_form";
inline constexpr const char* kTokenFormIssued = "issued";

// The value a spelled token or secret stands for: the spelling decoded once, as a sign-in decodes its
// reply. A text without escapes or "+" stands for itself. Nothing when the text cannot be told from an
// issued value: a "+" with no escape beside it, characters a form reply escapes beside escapes or "+", or
// an escape that is not "%" and two hex digits of UTF-8 text.
std::optional<std::string> issuedFromSpelling(std::string_view stored);

}  // namespace quilt
