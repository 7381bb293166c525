// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the RTF reader and writer: list levels and the \levelnfc number formats of lists.
#pragma once

#include <QTextListFormat>

namespace rtf_detail {

constexpr int kListLevelCount = 9;  // RTF lists have the levels 0 to 8
constexpr int kBulletNumberFormat = 23;

// The list style a \levelnfc code shows as; unknown codes show as decimal numbers.
QTextListFormat::Style styleOfNumberFormat(int code);

// The \levelnfc code word processors use for the style; every unnumbered style is a bullet.
int numberFormatOfStyle(QTextListFormat::Style style);

}  // namespace rtf_detail
