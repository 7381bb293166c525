// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: its help and messages in Russian, Qt's options let through, and a wrong
// command line told and refused before the program asks for a display.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app/command_line.h"

namespace {

const QRegularExpression kLatinLetter(QStringLiteral("[A-Za-z]"));
const QRegularExpression kCyrillicLetter(QStringLiteral("[А-Яа-яЁё]"));

command_line::Options parse(const QStringList& arguments) {
    return command_line::parse(QStringList{QStringLiteral("zachet")} + arguments);
}

// The text without what is not Russian on purpose: option names, the program's and Qt's
// names and the user folder's path.
QString withoutNames(QString text) {
    text.remove(command_line::userFolder());
    text.remove(QRegularExpression(QStringLiteral("-[-\\w=]+")));
    text.remove(QRegularExpression(QStringLiteral("\\b(zachet|Qt)\\b")));
    return text;
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("share")).toLocal8Bit());
    }

    void helpIsRussian() {
        const auto options = parse({QStringLiteral("--help")});
        QCOMPARE(options.action, command_line::Action::Help);
        for (const QString& option :
             {QStringLiteral("-h, --help"), QStringLiteral("-v, --version"),
              QStringLiteral("--folder <папка>"), QStringLiteral("--user-folder"),
              QStringLiteral("--class <папка>"), QStringLiteral("--station"),
              QStringLiteral("--class-setup"), QStringLiteral("--add-teacher <имя>"),
              QStringLiteral("--retention-days <дни>")}) {
            QVERIFY2(options.text.contains(option), qPrintable(option));
        }
        QVERIFY(options.text.contains(command_line::userFolder()));
        QVERIFY(options.text.contains(kCyrillicLetter));
        const QString rest = withoutNames(options.text);
        QVERIFY2(!rest.contains(kLatinLetter), qPrintable(rest));
        for (const QString& line : options.text.split(u'\n')) {
            QVERIFY2(line.size() <= 79, qPrintable(line));
        }
    }

    void accepted_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");  // relative to the current folder; empty: none

        QTest::addRow("Qt's style, apart")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion")} << QString();
        QTest::addRow("Qt's style, joined")
            << QStringList{QStringLiteral("-style=fusion")} << QString();
        QTest::addRow("Qt's options before ours")
            << QStringList{QStringLiteral("--platform"), QStringLiteral("offscreen"),
                           QStringLiteral("-reverse"), QStringLiteral("--folder"),
                           QStringLiteral("a")}
            << QStringLiteral("a");
        QTest::addRow("a folder that looks like an option")
            << QStringList{QStringLiteral("--folder"), QStringLiteral("-style")}
            << QStringLiteral("-style");
        QTest::addRow("a folder after =")
            << QStringList{QStringLiteral("--folder=b c")} << QStringLiteral("b c");
    }

    void accepted() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        const auto options = parse(arguments);
        QVERIFY2(options.action == command_line::Action::Run, qPrintable(options.text));
        QCOMPARE(options.folder, folder.isEmpty() ? QString() : QDir::current().filePath(folder));
    }

    // A station works on a class folder only, never on a working folder.
    void stationAccepted_data() {
        QTest::addColumn<QStringList>("arguments");
        // Relative to the current folder; empty: none; a server's address is kept as it is.
        QTest::addColumn<QString>("classFolder");
        QTest::addColumn<bool>("server");

        QTest::addRow("class folder") << QStringList{QStringLiteral("--class"), QStringLiteral("k")}
                                      << QStringLiteral("k") << false;
        QTest::addRow("class folder after =")
            << QStringList{QStringLiteral("--class=k 2")} << QStringLiteral("k 2") << false;
        QTest::addRow("from the configuration") << QStringList{QStringLiteral("--station")}
                                                << QString() << false;
        QTest::addRow("a server's service")
            << QStringList{QStringLiteral("--class"), QStringLiteral("service=school1-student")}
            << QStringLiteral("service=school1-student") << true;
        QTest::addRow("a server's address")
            << QStringList{QStringLiteral("--class=postgresql://class.school1.example/zachet")}
            << QStringLiteral("postgresql://class.school1.example/zachet") << true;
    }

    void stationAccepted() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, classFolder);
        QFETCH(bool, server);
        const auto options = parse(arguments);
        QVERIFY2(options.action == command_line::Action::Run, qPrintable(options.text));
        QVERIFY(options.station);
        QVERIFY(options.folder.isEmpty());
        QCOMPARE(options.classFolder, classFolder.isEmpty() || server
                                          ? classFolder
                                          : QDir::current().filePath(classFolder));
        QVERIFY(!parse({}).station);
    }

    void classSetupAccepted_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<int>("retention");  // -1: not given
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("rootCert");

        QTest::addRow("alone") << QStringList{QStringLiteral("--class-setup")} << QString()
                               << QString() << -1 << QString() << QString();
        QTest::addRow("every option")
            << QStringList{QStringLiteral("--retention-days=0"), QStringLiteral("--class-setup"),
                           QStringLiteral("--database"), QStringLiteral("dbname=school1 port=5433"),
                           QStringLiteral("--add-teacher"), QStringLiteral("anna"),
                           QStringLiteral("--server-host=db.school1.example"),
                           QStringLiteral("--root-cert"), QStringLiteral("/etc/ssl/school.crt")}
            << QStringLiteral("dbname=school1 port=5433") << QStringLiteral("anna") << 0
            << QStringLiteral("db.school1.example") << QStringLiteral("/etc/ssl/school.crt");
        QTest::addRow("retention") << QStringList{QStringLiteral("--class-setup"),
                                                  QStringLiteral("--retention-days"),
                                                  QStringLiteral("30")}
                                   << QString() << QString() << 30 << QString() << QString();
    }

    void classSetupAccepted() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, database);
        QFETCH(QString, teacher);
        QFETCH(int, retention);
        QFETCH(QString, host);
        QFETCH(QString, rootCert);
        const auto options = parse(arguments);
        QVERIFY2(options.action == command_line::Action::ClassSetup, qPrintable(options.text));
        QCOMPARE(options.setup.database, database);
        QCOMPARE(options.setup.addTeacher, teacher);
        QCOMPARE(options.setup.retentionDays.value_or(-1), retention);
        QCOMPARE(options.setup.serverHost, host);
        QCOMPARE(options.setup.rootCertificate, rootCert);
        QVERIFY(!options.station);
    }

    void refused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");  // what the message must name

        QTest::addRow("unknown long option")
            << QStringList{QStringLiteral("--colour")} << QStringLiteral("--colour");
        QTest::addRow("unknown short option")
            << QStringList{QStringLiteral("-x")} << QStringLiteral("-x");
        QTest::addRow("unknown option among good ones")
            << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"),
                           QStringLiteral("--user-folder"), QStringLiteral("--fast")}
            << QStringLiteral("--fast");
        QTest::addRow("folder without a value")
            << QStringList{QStringLiteral("--folder")} << QStringLiteral("--folder");
        QTest::addRow("folder with an empty value")
            << QStringList{QStringLiteral("--folder=")} << QStringLiteral("--folder");
        QTest::addRow("value for user folder")
            << QStringList{QStringLiteral("--user-folder=x")} << QStringLiteral("--user-folder");
        QTest::addRow("stray words") << QStringList{QStringLiteral("work"), QStringLiteral("more")}
                                     << QStringLiteral("work more");
        QTest::addRow("a word after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("--help")}
            << QStringLiteral("--help");
        QTest::addRow("both folders")
            << QStringList{QStringLiteral("--user-folder"), QStringLiteral("--folder"),
                           QStringLiteral("x")}
            << QStringLiteral("--user-folder");
        QTest::addRow("class without a folder")
            << QStringList{QStringLiteral("--class")} << QStringLiteral("--class");
        QTest::addRow("class with a working folder")
            << QStringList{QStringLiteral("--class"), QStringLiteral("k"), QStringLiteral("--folder"),
                           QStringLiteral("w")}
            << QStringLiteral("--folder");
        QTest::addRow("class and station")
            << QStringList{QStringLiteral("--class=k"), QStringLiteral("--station")}
            << QStringLiteral("--station");
        QTest::addRow("value for station")
            << QStringList{QStringLiteral("--station=k")} << QStringLiteral("--station");
        QTest::addRow("a set-up option without the set-up")
            << QStringList{QStringLiteral("--add-teacher"), QStringLiteral("anna")}
            << QStringLiteral("--add-teacher");
        QTest::addRow("set-up with a working folder")
            << QStringList{QStringLiteral("--class-setup"), QStringLiteral("--user-folder")}
            << QStringLiteral("--user-folder");
        QTest::addRow("retention not a number")
            << QStringList{QStringLiteral("--class-setup"), QStringLiteral("--retention-days=a")}
            << QStringLiteral("--retention-days");
        QTest::addRow("retention below zero")
            << QStringList{QStringLiteral("--class-setup"), QStringLiteral("--retention-days"),
                           QStringLiteral("-1")}
            << QStringLiteral("--retention-days");
        QTest::addRow("teacher without a name")
            << QStringList{QStringLiteral("--class-setup"), QStringLiteral("--add-teacher")}
            << QStringLiteral("--add-teacher");
    }

    void refused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const auto options = parse(arguments);
        QCOMPARE(options.action, command_line::Action::Error);
        QVERIFY2(options.text.contains(named), qPrintable(options.text));
        QVERIFY2(options.text.contains(QStringLiteral("zachet --help")), qPrintable(options.text));
        QVERIFY(options.text.contains(kCyrillicLetter));
        QVERIFY2(!withoutNames(options.text).remove(named).contains(kLatinLetter),
                 qPrintable(options.text));
    }

    // The program itself, where no display can be reached: a wrong command line exits with
    // status 2 and says why on stderr; help and version still answer.
    void withoutDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // how stdout starts
        QTest::addColumn<QString>("err");  // what stderr holds

        QTest::addRow("unknown option") << QStringList{QStringLiteral("--colour")} << 2 << QString()
                                        << QStringLiteral("Неизвестный параметр: --colour");
        QTest::addRow("folder without a value")
            << QStringList{QStringLiteral("--folder")} << 2 << QString()
            << QStringLiteral("После --folder нужна папка.");
        QTest::addRow("stray word") << QStringList{QStringLiteral("-platform"),
                                                   QStringLiteral("xcb"), QStringLiteral("work")}
                                    << 2 << QString() << "Лишние параметры: work";
        QTest::addRow("help") << QStringList{QStringLiteral("--help"), QStringLiteral("--colour")}
                              << 0 << QStringLiteral("Использование: zachet") << QString();
        QTest::addRow("version") << QStringList{QStringLiteral("-v")} << 0
                                 << QStringLiteral("zachet ") << QString();
        // The set-up runs without a display and says why it could not reach the server.
        QTest::addRow("set-up without a server")
            << QStringList{QStringLiteral("--class-setup"), QStringLiteral("--database"),
                           QStringLiteral("host=%1 port=1").arg(home_.filePath(QStringLiteral("none")))}
            << 1 << QString() << QStringLiteral("Класс не установлен: Сервер класса");
    }

    void withoutDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                    QStringLiteral("QT_QPA_PLATFORM")}) {
            environment.remove(name);
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home_.path());
        program.start(QStringLiteral(ZACHET_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(120'000));
        const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        if (err.isEmpty()) {
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        } else {
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
            QVERIFY2(stdErr.startsWith(err), qPrintable(stdErr));
        }
        // Nothing was laid in the folder it ran in.
        QCOMPARE(QDir(home_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{});
    }

private:
    QTemporaryDir home_;
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
