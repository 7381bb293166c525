// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_guide.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

namespace help_guide {

namespace {

// Text after the closing tag would be laid out as part of the last paragraph, so the file's
// final line break is left out.
QString readPage() {
    QFile page(QStringLiteral(":/help/guide.html"));
    if (!page.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(page.readAll()).trimmed();
}

QString anchorOf(const QTextBlock& block, bool link) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (link && format.anchorHref().startsWith(QLatin1Char('#'))) {
            return format.anchorHref().mid(1);
        }
        if (!link && !format.anchorNames().isEmpty()) {
            return format.anchorNames().front();
        }
    }
    return QString();
}

Guide readOutline(const QString& html) {
    QTextDocument page;
    page.setHtml(html);
    Guide guide;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().replace(QChar::LineSeparator, QLatin1Char('\n'));
        const int level = block.blockFormat().headingLevel();
        if (level == 1) {
            guide.contentsTitle = text;
        } else if (level == 2) {
            guide.sections.push_back({text, anchorOf(block, false), {}});
        } else if (block.textList()) {
            guide.contents.push_back({text, anchorOf(block, true)});
        } else if (!text.isEmpty()) {
            // Only the sample test is set in from the left, as typed.
            const Block paragraph{text, block.blockFormat().leftMargin() > 0};
            (guide.sections.empty() ? guide.introduction : guide.sections.back().body)
                .push_back(paragraph);
        }
    }
    return guide;
}

}  // namespace

QString html() {
    static const QString page = readPage();
    return page;
}

const Guide& guide() {
    static const Guide outline = readOutline(html());
    return outline;
}

}  // namespace help_guide
