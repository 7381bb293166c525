/*
 * Sets up the message dialog wholly through constructor arguments, with bold red looks at 13
 * pixels, and adds only an object name.
 */
#include "password/ProverkaTekuParol8.h"

TProverkaTekPar::TProverkaTekPar()
    : MessageDialog(QStringLiteral("Проверка текущего пароля"),
                    {QStringLiteral("       Неверно введен текущий пароль."),
                     QStringLiteral("       Повторите заново.")},
                    QStringLiteral("Выход"), Looks{.boldRed = true, .pixelSize = 13}) {
    setObjectName(QStringLiteral("ProverkaTekPar"));
}
