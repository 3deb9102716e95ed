// The two rows of a service's login in a form's field table: the user name (e-mail keyboard, stored as
// "id") and the password (dots, stored enciphered as "pass"), with their two-line captions, placeholders
// and warnings. Where the panel slides for the keyboard, Return in the user name moves to the password.
#pragma once

#include "share/form/form_fields.h"

namespace quilt {

inline FormField loginUserField(const gfx::Rect& labelFrame, const gfx::Rect& frame, bool slidesForKeyboard) {
  return {.name = "user",
          .labelKey = "USERNAME",
          .labelFrame = labelFrame,
          .twoLineLabel = true,
          .frame = frame,
          .placeholderKey = "ENTER_USERNAME",
          .keyboard = ui::KeyboardType::EmailAddress,
          .storeKey = "id",
          .loginField = slidesForKeyboard,
          .returnGoesTo = slidesForKeyboard ? "password" : "",
          .checkCode = kFormUserMissing,
          .alertKey = "ENTER_USERNAME"};
}

inline FormField loginPasswordField(const gfx::Rect& labelFrame, const gfx::Rect& frame,
                                    bool slidesForKeyboard) {
  return {.kind = FormFieldKind::SecureField,
          .name = "password",
          .labelKey = "PASSWORD",
          .labelFrame = labelFrame,
          .twoLineLabel = true,
          .frame = frame,
          .placeholderKey = "ENTER_PASSWORD",
          .storeKey = "pass",
          .enciphered = true,
          .loginField = slidesForKeyboard,
          .checkCode = kFormPasswordMissing,
          .alertKey = "ENTER_PASSWORD"};
}

}  // namespace quilt
