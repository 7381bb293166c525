// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtf_list_numbering.h"

namespace rtf_detail {
namespace {

struct NumberFormat {
    int code = 0;
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
};

constexpr NumberFormat kNumberFormats[] = {
    {0, QTextListFormat::ListDecimal},    {1, QTextListFormat::ListUpperRoman},
    {2, QTextListFormat::ListLowerRoman}, {3, QTextListFormat::ListUpperAlpha},
    {4, QTextListFormat::ListLowerAlpha},
};

constexpr int kNoNumberFormat = 255;

}  // namespace

QTextListFormat::Style styleOfNumberFormat(int code) {
    for (const NumberFormat& format : kNumberFormats) {
        if (format.code == code)
            return format.style;
    }
    // Code 2 gives lower roman from the table, 23 and 255 give a disc, and an unlisted 7 gives
    // decimal.
    return code == kBulletNumberFormat || code == kNoNumberFormat ? QTextListFormat::ListDisc
                                                                  : QTextListFormat::ListDecimal;
}

int numberFormatOfStyle(QTextListFormat::Style style) {
    for (const NumberFormat& format : kNumberFormats) {
        if (format.style == style)
            return format.code;
    }
    // A circle or square lands here too, so writing and reading it back gives a disc.
    return kBulletNumberFormat;
}

}  // namespace rtf_detail
