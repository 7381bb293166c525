// SPDX-License-Identifier: GPL-3.0-or-later
// What an installation puts beside the program for the desktop and the distribution: one
// reverse-DNS id for the menu entry, the icons and the AppStream component, the icon sizes the
// icon theme asks for, and one licence said alike everywhere.

#include <QDirIterator>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>

#include "core/work_folder.h"
#include "help/about_window.h"
#include "widget_lookup.h"

namespace {

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text of each element of the metainfo file, by "name" or "name type".
QMap<QString, QString> metainfoElements(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QMap<QString, QString> elements;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        QString key = xml.name().toString();
        if (const auto type = xml.attributes().value(QStringLiteral("type")); !type.isEmpty()) {
            key += u' ' + type.toString();
        }
        if (key.startsWith(QStringLiteral("component"))) {
            continue;  // it holds all the others
        }
        elements.insert(key, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    }
    return xml.hasError() ? QMap<QString, QString>{} : elements;
}

}  // namespace

class InstalledFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(prefix_.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(ZACHET_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(ZACHET_BUILD_DIR),
                       QStringLiteral("--prefix"), prefix_.path()});
        QVERIFY(install.waitForFinished(300'000));
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                 install.readAll().constData());
    }

    void oneIdForEntryIconsAndComponent() {
        // The program's own entry and the entry of a computer class's station.
        QStringList entries = QDir(share(QStringLiteral("applications")))
                                  .entryList({QStringLiteral("*.desktop")}, QDir::Files);
        QCOMPARE(entries.size(), 2);
        std::sort(entries.begin(), entries.end(),
                  [](const QString& a, const QString& b) { return a.size() < b.size(); });
        const QString id = entries[0].chopped(QStringLiteral(".desktop").size());
        QCOMPARE(entries[1], id + QStringLiteral(".Station.desktop"));
        QVERIFY2(
            QRegularExpression(QStringLiteral("^[a-z]+(\\.[A-Za-z]+){2,}$")).match(id).hasMatch(),
            qPrintable(id));

        const auto metainfo =
            metainfoElements(share(QStringLiteral("metainfo/%1.metainfo.xml").arg(id)));
        QCOMPARE(metainfo.value(QStringLiteral("id")), id);
        QCOMPARE(metainfo.value(QStringLiteral("launchable desktop-id")), entries[0]);

        for (const QString& name : entries) {
            const QSettings entry(share(QStringLiteral("applications/") + name),
                                  QSettings::IniFormat);
            QCOMPARE(entry.value(QStringLiteral("Desktop Entry/Icon")).toString(), id);
        }
        const QSettings station(share(QStringLiteral("applications/") + entries[1]),
                                QSettings::IniFormat);
        QCOMPARE(station.value(QStringLiteral("Desktop Entry/Exec")).toString(),
                 QStringLiteral("zachet --station"));

        // Each icon under the id's name, every bitmap of the size its folder names.
        const QString icons = share(QStringLiteral("icons/hicolor"));
        QVERIFY(QFileInfo::exists(icons + QStringLiteral("/scalable/apps/%1.svg").arg(id)));
        QStringList sizes;
        for (QDirIterator it(icons, {QStringLiteral("*.png")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QFileInfo icon(it.next());
            QCOMPARE(icon.completeBaseName(), id);
            const QString size = icon.dir().absolutePath().section(u'/', -2, -2);
            const QImage image(icon.filePath());
            QCOMPARE(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()), size);
            sizes.append(size);
        }
        QVERIFY2(sizes.contains(QStringLiteral("48x48")), qPrintable(sizes.join(u' ')));
        QVERIFY2(sizes.contains(QStringLiteral("256x256")), qPrintable(sizes.join(u' ')));
    }

    void oneLicence() {
        const QString copyright = readText(share(QStringLiteral("doc/zachet/copyright")));
        const QRegularExpression licenceField(QStringLiteral("^License: (.*)$"),
                                              QRegularExpression::MultilineOption);
        QStringList licences;
        for (auto it = licenceField.globalMatch(copyright); it.hasNext();) {
            licences.append(it.next().captured(1));
        }
        QCOMPARE(licences, (QStringList{QStringLiteral("GPL-3+"), QStringLiteral("GPL-3+")}));
        QVERIFY(copyright.contains(QStringLiteral("/usr/share/common-licenses/GPL-3")));

        const QStringList metainfos =
            QDir(share(QStringLiteral("metainfo"))).entryList({QStringLiteral("*.xml")});
        QCOMPARE(metainfos.size(), 1);
        const auto metainfo = metainfoElements(share(QStringLiteral("metainfo/") + metainfos[0]));
        QCOMPARE(metainfo.value(QStringLiteral("project_license")),
                 QStringLiteral("GPL-3.0-or-later"));
        QVERIFY(QStringList({QStringLiteral("CC0-1.0"), QStringLiteral("FSFAP")})
                    .contains(metainfo.value(QStringLiteral("metadata_license"))));

        const QString packaging = readText(QStringLiteral(ZACHET_BUILD_DIR "/CPackConfig.cmake"));
        QVERIFY(packaging.contains(
            QStringLiteral("set(CPACK_RPM_PACKAGE_LICENSE \"GPL-3.0-or-later\")")));

        const QTemporaryDir work;
        const WorkFolder folder(work.path());
        AboutWindow about(folder);
        about.fillContents();
        const QString notices = widget<QPlainTextEdit>(about, "termsText").toPlainText();
        QVERIFY2(notices.contains(QStringLiteral("GNU General Public License")) &&
                     notices.contains(QStringLiteral("версии 3 или")) &&
                     notices.contains(QStringLiteral("LICENSE")),
                 qPrintable(notices));
    }

    // The desktop's own checkers, installed for the tests.
    void validatorsAccept_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addRow("appstreamcli") << QStringLiteral(ZACHET_APPSTREAMCLI)
                                      << QStringList{QStringLiteral("validate-tree"),
                                                     QStringLiteral("--no-net"), prefix_.path()};
        QDirIterator entries(share(QStringLiteral("applications")), {QStringLiteral("*.desktop")});
        QStringList entryFiles;
        while (entries.hasNext()) {
            entryFiles.append(entries.next());
        }
        QTest::addRow("desktop-file-validate")
            << QStringLiteral(ZACHET_DESKTOP_FILE_VALIDATE) << entryFiles;
    }

    void validatorsAccept() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QProcess validator;
        validator.setProcessChannelMode(QProcess::MergedChannels);
        validator.start(program, arguments);
        QVERIFY(validator.waitForFinished(120'000));
        const QByteArray output = validator.readAll();
        QVERIFY2(validator.exitStatus() == QProcess::NormalExit && validator.exitCode() == 0,
                 output.constData());
        // Warnings make no failing status; anything above pedantic remarks is a fault here.
        QVERIFY2(
            !QString::fromUtf8(output).contains(QRegularExpression(
                QStringLiteral("^[EWI]: |warning|error"), QRegularExpression::MultilineOption)),
            output.constData());
    }

private:
    QString share(const QString& path) const {
        return prefix_.filePath(QStringLiteral("share/") + path);
    }

    QTemporaryDir prefix_;
};

QTEST_MAIN(InstalledFilesTest)
#include "tst_installed_files.moc"
