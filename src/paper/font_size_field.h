// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The point size typed into the editor's font size field.

#include <optional>
#include <string_view>

namespace font_size_field {

// Word processors accept no larger size.
inline constexpr int kMaxPoints = 1638;

// No size for an empty field or a size below 1 point; sizes above kMaxPoints are cut to it.
// Text that is not an integer (CP1251) throws the conversion error.
std::optional<int> pointSize(std::string_view text);

}  // namespace font_size_field
