#include "widgets/dialog_buttons.h"

#include <QPushButton>

namespace dialog_buttons {

QPushButton* ok(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("okButton"));
    button->setDefault(true);
    return button;
}

QPushButton* cancel(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Отмена"), parent);
    button->setObjectName(QStringLiteral("cancelButton"));
    button->setAutoDefault(false);
    return button;
}

}  // namespace dialog_buttons
