/*
 * Gives the message dialog its fixed text and default looks, and offers the Caps Lock hint both as
 * a tool tip and to screen readers.
 */
#include "password/OKCANCL_8.h"

TOKRightDlg1::TOKRightDlg1()
    : MessageDialog(QString(),
                    {QStringLiteral("           Забыли пароль?"),
                     QStringLiteral("           Повторите заново.")},
                    QStringLiteral("OK"), Looks{}) {
    setObjectName(QStringLiteral("OKRightDlg1"));
    setToolTip(QStringLiteral("Может нажата клавиша Caps Lock"));
    // Reads the tool tip back, so it has to be set first.
    setAccessibleDescription(toolTip());
}
