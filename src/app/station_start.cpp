// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/station_start.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSysInfo>

#include "app/folder_lock.h"
#include "app/station_windows.h"
#include "classroom/class_config.h"
#include "classroom/outbox.h"
#include "classroom/server/class_address.h"
#include "classroom/station_link.h"
#include "core/run_time_error.h"
#include "system/calendar.h"
#include "system/random_source.h"
#include "system/services.h"
#include "system/tone.h"
#include "system/word_launcher.h"
#include "testing/testing_window.h"
#include "widgets/looks.h"
#include "widgets/message_boxes.h"

namespace station_start {

namespace {

// Stations that share one account and computer each take a seat of their own: the first seat
// folder whose lock is free. Each seat has its own id and outbox.
constexpr int kSeats = 64;

struct Seat {
    QString folder;
    std::unique_ptr<folder_lock::Lock> lock;
};

Seat takeSeat(const QString& stationRoot) {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const QString folder = QDir(stationRoot).filePath(QStringLiteral("seat-%1").arg(seat));
        if (!QDir().mkpath(folder)) {
            break;
        }
        auto lock = folder_lock::take(folder);
        if (lock && !lock->guards()) {
            break;  // a folder the station cannot write: no seat there
        }
        if (lock) {
            return {folder, std::move(lock)};
        }
    }
    return {};
}

QString chosenClassFolder(const QString& given) {
    if (!given.isEmpty()) {
        return given;
    }
    if (const QString configured = class_config::classFolder(); !configured.isEmpty()) {
        return configured;
    }
    const QString asked = QFileDialog::getExistingDirectory(
        nullptr, QStringLiteral("Папка класса"), QDir::homePath());
    if (!asked.isEmpty()) {
        class_config::rememberClassFolder(asked);
    }
    return asked;
}

}  // namespace

int run(const QString& classFolder) {
    // The station's windows belong to its own menu entry, "Зачёт — класс".
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zachet.Zachet.Station"));
    const QString place = chosenClassFolder(classFolder);
    if (place.isEmpty()) {
        return 1;
    }
    const bool server = class_address::isServer(place);
    if (!server && !QFileInfo(place).isDir()) {
        message_boxes::showInformation(
            QStringLiteral("Папка класса %1 не найдена. Проверьте, что сетевая папка или "
                           "носитель подключены, и запустите программу снова.")
                .arg(QDir::toNativeSeparators(place)));
        return 1;
    }
    const QString stationRoot = outbox::defaultStationFolder();
    Seat seat = takeSeat(stationRoot);
    if (seat.folder.isEmpty()) {
        message_boxes::showInformation(
            QStringLiteral("Папка компьютера ученика %1 недоступна для записи: результаты "
                           "некуда сохранить.")
                .arg(QDir::toNativeSeparators(stationRoot)));
        return 1;
    }
    if (!outbox::isOnLocalDisk(seat.folder)) {
        message_boxes::showInformation(
            QStringLiteral("Результаты, которые не удастся сразу отправить %1, хранятся в %2, "
                           "а эта папка не на диске этого компьютера: если она станет "
                           "недоступна вместе с сетью, результаты дождутся её.")
                .arg(server ? QStringLiteral("на сервер класса") : QStringLiteral("в папку класса"),
                     QDir::toNativeSeparators(seat.folder)));
    }

    AudioTone tone(&QApplication::beep);
    SeededRandom random;
    SystemCalendar calendar;
    DesktopWordLauncher wordLauncher;
    Services services{tone, random, calendar, wordLauncher};

    std::unique_ptr<StationLink> made;
    try {
        made = std::make_unique<StationLink>(
            class_address::openTransport(place, class_address::Role::Station), seat.folder,
            QSysInfo::machineHostName());
    } catch (const RunTimeError& error) {
        message_boxes::showInformation(error.message());
        return 1;
    }
    StationLink& link = *made;
    StationWindows windows(link, services);
    link.begin();
    TestingWindow& window = windows.testing();
    QObject::connect(&window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    window.setAttribute(Qt::WA_QuitOnClose, true);
    QApplication::setQuitOnLastWindowClosed(true);
    window.show();
    looks::centreOnScreen(&window);
    return QApplication::exec();
}

}  // namespace station_start
