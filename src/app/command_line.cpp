// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace command_line {

Options parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Зачёт: тесты с выбором ответа, журнал оценок и статистика.\n"
                       "Без параметров данные берутся из папки, в которой программа запущена.\n"
                       "Параметры Qt (-style, -platform и другие) тоже принимаются."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку и выйти."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показать версию программы и выйти."));
    const QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("Работать с данными в папке <папка>; новая или пустая папка получает "
                       "начальные файлы."),
        QStringLiteral("папка"));
    const QCommandLineOption user(
        QStringLiteral("user-folder"),
        QStringLiteral("Работать с данными в личной папке пользователя (%1).")
            .arg(QDir::toNativeSeparators(userFolder())));
    parser.addOptions({help, version, folder, user});

    Options options;
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        options.action = Action::Help;
        // Without an application object Qt cannot know the program's name.
        options.text = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                 QStringLiteral("zachet"));
        return options;
    }
    if (parser.isSet(version)) {
        options.action = Action::Version;
        options.text = QStringLiteral("zachet %1\n").arg(QStringLiteral(ZACHET_VERSION));
        return options;
    }
    options.action = Action::Error;
    if (!parsed) {
        options.text = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        options.text =
            QStringLiteral("Лишние параметры: %1").arg(parser.positionalArguments().join(u' '));
    } else if (parser.isSet(folder) && parser.isSet(user)) {
        options.text = QStringLiteral("Укажите что-то одно: --folder или --user-folder.");
    } else if (parser.isSet(folder) && parser.value(folder).isEmpty()) {
        options.text = QStringLiteral("После --folder нужна папка.");
    } else {
        options.action = Action::Run;
        if (parser.isSet(folder)) {
            options.folder = QDir(parser.value(folder)).absolutePath();
        } else if (parser.isSet(user)) {
            options.folder = userFolder();
        }
    }
    return options;
}

QString userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zachet");
}

}  // namespace command_line
