// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/exchange_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>

#include "bank/question_bank.h"
#include "core/cp1251.h"
#include "core/own_files.h"
#include "core/record_file.h"
#include "core/work_folder.h"
#include "widgets/message_boxes.h"

namespace exchange_actions {

namespace {

enum class FieldChoice { Append, Replace, Cancel };

FieldChoice askAppendOrReplace(int questions) {
    QMessageBox box(
        QMessageBox::Question, message_boxes::kConfirmCaption,
        QStringLiteral("В поле уже есть текст теста. Вопросы из файла (их %1) добавить в "
                       "конец текста или заменить ими весь текст?")
            .arg(questions));
    QPushButton* append =
        box.addButton(QStringLiteral("Добавить в конец"), QMessageBox::AcceptRole);
    QPushButton* replace = box.addButton(QStringLiteral("Заменить"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Enter picks the choice that keeps the existing text.
    box.setDefaultButton(append);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == append) {
        return FieldChoice::Append;
    }
    // Closing the box or pressing Escape counts as Cancel.
    return box.clickedButton() == replace ? FieldChoice::Replace : FieldChoice::Cancel;
}

// The test's name as a file name: characters that file systems refuse become '_'.
QString fileNameFor(const std::string& activeTestName) {
    // A test named "1/2: A?" is offered as "1_2_ A_".
    static const QRegularExpression kRefused(QStringLiteral("[/\\\\:*?\"<>|]"));
    QString name = cp1251::decode(activeTestName).trimmed();
    name.replace(kRefused, QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("тест") : name;
}

QString suffixOf(const QString& filter) {
    return filter == kAikenFilter ? QStringLiteral("txt") : QStringLiteral("gift");
}

}  // namespace

void importTestInto(QWidget* parent, QPlainTextEdit* testText) {
    QFileDialog dialog(parent, QStringLiteral("Импорт теста"), QDir::homePath());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kEitherFilter, kAikenFilter, kGiftFilter, kAnyFileFilter});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    // Stays empty under the combined and the any-file filter, so that importFileInto works the
    // format out itself.
    std::optional<ExchangeFormat> format;
    if (dialog.selectedNameFilter() == kAikenFilter) {
        format = ExchangeFormat::Aiken;
    } else if (dialog.selectedNameFilter() == kGiftFilter) {
        format = ExchangeFormat::Gift;
    }
    importFileInto(dialog.selectedFiles().first(), testText, format);
}

void importFileInto(const QString& path, QPlainTextEdit* testText,
                    std::optional<ExchangeFormat> format) {
    // The size is checked before reading, so that a huge file is never loaded into memory. A
    // missing file has size 0 here and goes on to whole_file::read.
    if (QFileInfo(path).size() > test_exchange::kMaxImportBytes) {
        message_boxes::showInformation(
            QStringLiteral("Файл\n%1\nбольше %2 МБ: это не тест, он не прочитан.")
                .arg(QDir::toNativeSeparators(path))
                .arg(test_exchange::kMaxImportBytes >> 20));
        return;
    }
    const QString text = test_exchange::textOfFile(whole_file::read(path));
    const ExchangeFormat chosen = format ? *format : test_exchange::formatOfFile(path, text);
    const ImportOutcome outcome = test_exchange::importText(text, chosen);
    // With nothing imported the field stays untouched, and only the message says why.
    if (outcome.imported() > 0) {
        bool append = false;
        if (!testText->toPlainText().trimmed().isEmpty()) {
            const FieldChoice choice = askAppendOrReplace(outcome.imported());
            if (choice == FieldChoice::Cancel) {
                return;
            }
            append = choice == FieldChoice::Append;
        }
        // One edit through the cursor, so that Ctrl+Z takes the whole import back.
        QTextCursor cursor(testText->document());
        // The selection covers the whole document and insertText replaces it, so the new text must
        // hold the old one as well when appending; fieldTextAfterImport gets both for that.
        cursor.select(QTextCursor::Document);
        cursor.insertText(
            test_exchange::fieldTextAfterImport(testText->toPlainText(), outcome.lines, append));
        // Leaves the caret behind the inserted text.
        testText->setTextCursor(cursor);
        testText->setFocus();
    }
    // Shown after the edit, so the refusals are listed even when other questions were imported. An
    // empty message opens no box.
    if (const QString message = test_exchange::importMessage(outcome, chosen); !message.isEmpty()) {
        message_boxes::showInformation(message);
    }
}

void exportActiveTest(QWidget* parent, const WorkFolder& folder,
                      const std::string& activeTestName) {
    QFileDialog dialog(parent, QStringLiteral("Экспорт теста"), QDir::homePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked in Russian, by full name
    dialog.setNameFilters({kGiftFilter, kAikenFilter});
    dialog.selectNameFilter(kGiftFilter);
    dialog.selectFile(fileNameFor(activeTestName) + QStringLiteral(".gift"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString filter = dialog.selectedNameFilter();
    QString path = dialog.selectedFiles().first();
    // A name typed without a suffix gets the chosen format's one.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + suffixOf(filter);
    }
    // The filter alone decides the format, whatever the suffix says.
    exportActiveTestTo(folder, path,
                       filter == kAikenFilter ? ExchangeFormat::Aiken : ExchangeFormat::Gift);
}

void exportActiveTestTo(const WorkFolder& folder, const QString& path, ExchangeFormat format) {
    own_files::refuseOwnFile(folder, path);
    const test_exchange::ExportOutcome outcome = test_exchange::exportQuestions(
        question_bank::readQuestions(question_bank::bankPath(folder)), format);
    if (outcome.writable()) {
        if (QFileInfo::exists(path) &&
            !message_boxes::confirmDestructive(QStringLiteral("Файл\n%1\nуже есть. Заменить его?")
                                                   .arg(QDir::toNativeSeparators(path)))) {
            return;
        }
        whole_file::rewrite(path, outcome.contents);
    }
    message_boxes::showInformation(test_exchange::exportMessage(outcome, path, format));
}

}  // namespace exchange_actions
