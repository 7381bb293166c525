// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dialog_buttons.h"

#include <QPushButton>
#include <algorithm>

namespace dialog_buttons {

QPushButton* ok(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("okButton"));
    button->setDefault(true);
    return button;
}

QPushButton* cancel(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("О&тмена"), parent);
    button->setObjectName(QStringLiteral("cancelButton"));
    // Otherwise this button would become the default in a dialog when focused, and Enter would
    // cancel.
    button->setAutoDefault(false);
    return button;
}

QString spokenCaption(const QString& caption) {
    QString spoken;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "О&тмена" gives "Отмена"; a lone & at the very end is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;  // "&&" stands for one &
        }
        spoken += caption[i];
    }
    spoken = spoken.trimmed();
    if (spoken.endsWith(QChar(0x2026))) {
        spoken.chop(1);
    }
    // Trimmed again for a space that stood before the ellipsis.
    return spoken.trimmed();
}

// Uses the current captions, so call it after they are set.
void evenWidths(const QList<QPushButton*>& buttons) {
    int widest = 0;
    for (const QPushButton* button : buttons) {
        widest = std::max(widest, button->sizeHint().width());
    }
    for (QPushButton* button : buttons) {
        button->setMinimumWidth(widest);
    }
}

}  // namespace dialog_buttons
