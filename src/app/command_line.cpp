// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <map>
#include <optional>

#include "classroom/server/class_address.h"

namespace command_line {

namespace {

// Qt's own options, taken by QApplication once it is made: skipped here, with the value that
// follows those that have one. Like Qt, one dash or two.
const QStringList kQtOptionsWithValue =
    QStringLiteral(
        "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon "
        "qwindowtitle session display geometry title icon name visual style stylesheet")
        .split(u' ');
// -qmljsdebugger has its value only ever after '='.
const QStringList kQtFlags =
    QStringLiteral("reverse widgetcount nograb dograb testability sync qmljsdebugger").split(u' ');

struct Entry {
    QString names;
    QString description;
};

// Each description wrapped to the terminal's usual 80 columns beside its option's names.
QString optionTable(const QList<Entry>& entries) {
    constexpr int kWidth = 79;
    int namesWidth = 0;
    for (const Entry& entry : entries) {
        namesWidth = std::max(namesWidth, static_cast<int>(entry.names.size()));
    }
    const int column = namesWidth + 4;
    QString table;
    for (const Entry& entry : entries) {
        QString line = QStringLiteral("  ") + entry.names.leftJustified(column - 2);
        bool lineHasWord = false;
        for (const QString& word : entry.description.split(u' ', Qt::SkipEmptyParts)) {
            if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
                table += line + u'\n';
                line = QString(column, u' ');
                lineHasWord = false;
            }
            line += (lineHasWord ? QStringLiteral(" ") : QString()) + word;
            lineHasWord = true;
        }
        table += line + u'\n';
    }
    return table;
}

QString helpText() {
    return QStringLiteral(
               "Использование: zachet [--folder <папка> | --user-folder]\n"
               "       zachet --class <папка класса> | --station\n"
               "       zachet --class-setup [--database <подключение>] [--add-teacher <имя>]\n"
               "         [--retention-days <дни>] [--server-host <имя>] [--root-cert <путь>]\n"
               "Зачёт: тесты с выбором ответа, журнал оценок и статистика.\n"
               "Без параметров данные берутся из папки, в которой программа запущена.\n"
               "\n"
               "Параметры:\n") +
           optionTable({
               {QStringLiteral("-h, --help"), QStringLiteral("Показать эту справку и выйти.")},
               {QStringLiteral("-v, --version"),
                QStringLiteral("Показать версию программы и выйти.")},
               {QStringLiteral("--folder <папка>"),
                QStringLiteral("Работать с данными в папке <папка>; новая или пустая папка "
                               "получает начальные файлы.")},
               {QStringLiteral("--user-folder"),
                QStringLiteral("Работать с данными в личной папке пользователя (%1).")
                    .arg(QDir::toNativeSeparators(userFolder()))},
               {QStringLiteral("--class <папка>"),
                QStringLiteral("Компьютер ученика в классе: только окно тестирования, тест "
                               "из папки класса <папка>, результаты уходят туда же. Вместо "
                               "папки можно указать сервер класса: строку подключения к "
                               "нему или имя его службы.")},
               {QStringLiteral("--station"),
                QStringLiteral("То же с папкой класса из настройки класса (её задаёт "
                               "администратор школы); без настройки папка спрашивается один "
                               "раз.")},
               {QStringLiteral("--class-setup"),
                QStringLiteral("Для администратора сервера баз данных: создать или обновить в "
                               "базе данных схему класса и роли учителей и учеников; выводит "
                               "пароли новых ролей и записи служб для компьютеров класса.")},
               {QStringLiteral("--database <подключение>"),
                QStringLiteral("База данных класса: строка подключения, как у программ сервера; "
                               "без неё — из переменных окружения сервера.")},
               {QStringLiteral("--add-teacher <имя>"),
                QStringLiteral("Создать вход учителя <имя> (строчные латинские буквы, цифры, "
                               "_) с новым паролем.")},
               {QStringLiteral("--retention-days <дни>"),
                QStringLiteral("Сколько дней сервер хранит сеансы, которые учитель уже забрал; "
                               "0 — удалять сразу.")},
               {QStringLiteral("--server-host <имя>"),
                QStringLiteral("Имя сервера для компьютеров класса (как в его сертификате).")},
               {QStringLiteral("--root-cert <путь>"),
                QStringLiteral("Где на компьютерах класса лежит корневой сертификат сервера.")},
           }) +
           QStringLiteral("\nПараметры Qt (-style, -platform и другие) тоже принимаются.\n");
}

// The options of --class-setup, each with what its value is, for the message when it lacks one.
const std::map<QString, QString>& setupOptions() {
    static const std::map<QString, QString> options = {
        {QStringLiteral("database"), QStringLiteral("подключение к базе данных")},
        {QStringLiteral("add-teacher"), QStringLiteral("имя учителя")},
        {QStringLiteral("retention-days"), QStringLiteral("число дней")},
        {QStringLiteral("server-host"), QStringLiteral("имя сервера")},
        {QStringLiteral("root-cert"), QStringLiteral("путь к корневому сертификату")},
    };
    return options;
}

// What the arguments ask for, before it is weighed.
struct Given {
    bool help = false;
    bool version = false;
    bool userFolder = false;
    std::optional<QString> folder;
    std::optional<QString> classFolder;
    bool station = false;
    bool classSetup = false;
    // The set-up's own options, and the first of them given (they need --class-setup).
    class_setup::Request setup;
    QString setupOption;
    QString firstError;
    QStringList stray;
};

Given readArguments(const QStringList& arguments) {
    Given given;
    const auto refuse = [&given](const QString& text) {
        if (given.firstError.isEmpty()) {
            given.firstError = text;
        }
    };
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(u'-') || argument.size() == 1) {
            given.stray.append(argument);
            continue;
        }
        if (argument == QStringLiteral("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        std::optional<QString> attached;
        if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
            attached = name.mid(equals + 1);
            name.truncate(equals);
        }
        // The value of an option that takes one: after '=', or else the next argument.
        const auto takeValue = [&]() -> std::optional<QString> {
            if (attached) {
                return attached;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };

        if (name == QStringLiteral("h") || name == QStringLiteral("help")) {
            given.help = true;
        } else if (name == QStringLiteral("v") || name == QStringLiteral("version")) {
            given.version = true;
        } else if (name == QStringLiteral("user-folder")) {
            given.userFolder = true;
            if (attached) {
                refuse(QStringLiteral("Параметр --user-folder не принимает значения."));
            }
        } else if (name == QStringLiteral("folder")) {
            given.folder = takeValue();
            if (!given.folder || given.folder->isEmpty()) {
                refuse(QStringLiteral("После --folder нужна папка."));
            }
        } else if (name == QStringLiteral("class")) {
            given.classFolder = takeValue();
            if (!given.classFolder || given.classFolder->isEmpty()) {
                refuse(QStringLiteral("После --class нужна папка класса."));
            }
        } else if (name == QStringLiteral("station")) {
            given.station = true;
            if (attached) {
                refuse(QStringLiteral("Параметр --station не принимает значения."));
            }
        } else if (name == QStringLiteral("class-setup")) {
            given.classSetup = true;
            if (attached) {
                refuse(QStringLiteral("Параметр --class-setup не принимает значения."));
            }
        } else if (const auto setupValue = setupOptions().find(name);
                   setupValue != setupOptions().end()) {
            if (given.setupOption.isEmpty()) {
                given.setupOption = argument;
            }
            const std::optional<QString> value = takeValue();
            if (!value || value->isEmpty()) {
                refuse(QStringLiteral("После --%1 нужно %2.").arg(name, setupValue->second));
            } else if (name == QStringLiteral("retention-days")) {
                bool number = false;
                const int days = value->toInt(&number);
                if (!number || days < 0 || days > class_setup::kMaxRetentionDays) {
                    refuse(QStringLiteral("После --retention-days нужно число дней от 0 до %1.")
                               .arg(class_setup::kMaxRetentionDays));
                }
                given.setup.retentionDays = days;
            } else if (name == QStringLiteral("database")) {
                given.setup.database = *value;
            } else if (name == QStringLiteral("add-teacher")) {
                given.setup.addTeacher = *value;
            } else if (name == QStringLiteral("server-host")) {
                given.setup.serverHost = *value;
            } else {
                given.setup.rootCertificate = *value;
            }
        } else if (kQtOptionsWithValue.contains(name)) {
            takeValue();
        } else if (!kQtFlags.contains(name)) {
            refuse(QStringLiteral("Неизвестный параметр: %1").arg(argument));
        }
    }
    return given;
}

}  // namespace

Options parse(const QStringList& arguments) {
    const Given given = readArguments(arguments);
    Options options;
    if (given.help) {
        options.action = Action::Help;
        options.text = helpText();
        return options;
    }
    if (given.version) {
        options.action = Action::Version;
        options.text = QStringLiteral("zachet %1\n").arg(QStringLiteral(ZACHET_VERSION));
        return options;
    }
    options.action = Action::Error;
    if (!given.firstError.isEmpty()) {
        options.text = given.firstError;
    } else if (!given.stray.isEmpty()) {
        options.text = QStringLiteral("Лишние параметры: %1").arg(given.stray.join(u' '));
    } else if (given.folder && given.userFolder) {
        options.text = QStringLiteral("Укажите что-то одно: --folder или --user-folder.");
    } else if (given.classSetup && (given.classFolder || given.station || given.folder ||
                                    given.userFolder)) {
        options.text = QStringLiteral("Установка класса на сервере (--class-setup) не открывает "
                                      "окон: --class, --station, --folder и --user-folder к ней "
                                      "не относятся.");
    } else if (!given.classSetup && !given.setupOption.isEmpty()) {
        options.text = QStringLiteral("Параметр %1 относится только к --class-setup.")
                           .arg(given.setupOption);
    } else if (given.classSetup) {
        options.action = Action::ClassSetup;
        options.setup = given.setup;
    } else if ((given.classFolder || given.station) && (given.folder || given.userFolder)) {
        options.text = QStringLiteral("Компьютер ученика (--class, --station) работает без "
                                      "рабочей папки: --folder и --user-folder к нему не "
                                      "относятся.");
    } else if (given.classFolder && given.station) {
        options.text = QStringLiteral("Укажите что-то одно: --class или --station.");
    } else {
        options.action = Action::Run;
        options.station = given.station || given.classFolder.has_value();
        if (given.classFolder) {
            // A server's address is the server's, whatever the current folder.
            options.classFolder = class_address::isServer(*given.classFolder)
                                      ? given.classFolder->trimmed()
                                      : QDir(*given.classFolder).absolutePath();
        }
        if (given.folder) {
            options.folder = QDir(*given.folder).absolutePath();
        } else if (given.userFolder) {
            options.folder = userFolder();
        }
    }
    if (options.action == Action::Error) {
        options.text += QStringLiteral("\nСписок параметров: zachet --help");
    }
    return options;
}

// The generic location has no application name in it, so the result does not depend on whether one
// has been set.
QString userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zachet");
}

}  // namespace command_line
