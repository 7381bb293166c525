#include "widgets/event_handler.h"

#include <QMessageBox>

void showErrorBox(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok);
    box.exec();
}
