// SPDX-License-Identifier: GPL-3.0-or-later
#include "exports/export_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/own_files.h"
#include "exports/csv_export.h"
#include "exports/pdf_export.h"
#include "system/calendar.h"
#include "widgets/busy_cursor.h"
#include "widgets/message_boxes.h"

namespace result_exports {

namespace {

// The folder of the last export in this run, offered again by the next one.
QString& lastFolder() {
    // Created on the first call and returned by reference, so chooseFile() can assign to it. It
    // lasts as long as the program runs.
    static QString folder;
    return folder;
}

QString startFolder() {
    // Checked again each time, since the folder may have been deleted or its drive removed after
    // the last export. The documents folder comes next, and the home folder if that does not
    // exist.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) {
        return lastFolder();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString suffix(Format format) {
    return format == Format::Csv ? QStringLiteral("csv") : QStringLiteral("pdf");
}

QString filter(Format format) {
    return format == Format::Csv ? QStringLiteral("Таблицы CSV (*.csv)")
                                 : QStringLiteral("Документы PDF (*.pdf)");
}

// The chosen path, or empty when the dialog was cancelled or the teacher kept the existing file.
QString chooseFile(QWidget* parent, const WorkFolder& folder, const QString& caption,
                   const QString& suggestedName, Format format) {
    QFileDialog dialog(parent, caption, startFolder(), filter(format));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix(format));
    // Asked below in Russian, whatever language Qt's own dialog speaks.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString path = dialog.selectedFiles().first();
    lastFolder() = QFileInfo(path).absolutePath();
    // Refused before the question whether to replace it.
    own_files::refuseOwnFile(folder, path);
    if (QFileInfo::exists(path) &&
        !message_boxes::confirm(QStringLiteral("Файл %1 уже существует.\nЗаменить его?")
                                    .arg(QDir::toNativeSeparators(path)),
                                false)) {
        return {};
    }
    return path;
}

QString formatName(Format format) {
    return format == Format::Csv ? QStringLiteral("CSV") : QStringLiteral("PDF");
}

}  // namespace

// The name carries the suffix of the format, matching the filter and default suffix that
// chooseFile() sets.
QString suggestedJournalName(Format format) {
    return QStringLiteral("Журнал оценок.") + suffix(format);
}

QString suggestedStatisticsName(Format format) {
    return QStringLiteral("Статистика по вопросам.") + suffix(format);
}

void writeJournal(const WorkFolder& folder, const Calendar& calendar, Format format,
                  const QString& path) {
    own_files::refuseOwnFile(folder, path);
    if (format == Format::Csv) {
        csv_export::writeJournal(folder, calendar, path);
    } else {
        pdf_export::writeJournal(folder, calendar.decimalSeparator(), path);
    }
}

void writeStatistics(const WorkFolder& folder, const Calendar& calendar, Format format,
                     const QString& path) {
    own_files::refuseOwnFile(folder, path);
    if (format == Format::Csv) {
        csv_export::writeStatistics(folder, calendar.decimalSeparator(), path);
    } else {
        pdf_export::writeStatistics(folder, calendar.decimalSeparator(), path);
    }
}

bool exportJournal(QWidget* parent, const WorkFolder& folder, const Calendar& calendar,
                   Format format) {
    const QString path =
        chooseFile(parent, folder, QStringLiteral("Экспорт журнала оценок в ") + formatName(format),
                   suggestedJournalName(format), format);
    if (path.isEmpty()) {
        return false;
    }
    const BusyCursor busy;
    writeJournal(folder, calendar, format, path);
    return true;
}

bool exportStatistics(QWidget* parent, const WorkFolder& folder, const Calendar& calendar,
                      Format format) {
    const QString path = chooseFile(
        parent, folder, QStringLiteral("Экспорт статистики по вопросам в ") + formatName(format),
        suggestedStatisticsName(format), format);
    if (path.isEmpty()) {
        return false;
    }
    const BusyCursor busy;
    writeStatistics(folder, calendar, format, path);
    return true;
}

}  // namespace result_exports
