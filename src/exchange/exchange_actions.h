// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's "Импорт…" and "Экспорт…": a file dialog, the exchange, one message. Run
// them inside the event-handler wrapper: a missing bank or a failed write ends them with the
// standard error box.

#include <QString>
#include <optional>
#include <string>

#include "exchange/test_exchange.h"

class QPlainTextEdit;
class QWidget;
class WorkFolder;

namespace exchange_actions {

// Asks for an Aiken or GIFT file and puts its questions into the test text field: they replace
// an empty field; otherwise the teacher chooses between adding them at the end and replacing
// the text. One message lists every question that was refused, with its number and reason.
void importTestInto(QWidget* parent, QPlainTextEdit* testText);

// importTestInto() for a file already chosen; without a format, the file's name and contents
// decide it.
void importFileInto(const QString& path, QPlainTextEdit* testText,
                    std::optional<ExchangeFormat> format = std::nullopt);

// Asks for a file name, the format chosen by the dialog's filter, and writes the active test
// (the bank danye.dat of folder) there. activeTestName (CP1251, as the topics keep it) names
// the suggested file.
void exportActiveTest(QWidget* parent, const WorkFolder& folder, const std::string& activeTestName);

// exportActiveTest() for a file already chosen: asks before replacing an existing file, writes
// when every question can be written, then says what was done.
void exportActiveTestTo(const WorkFolder& folder, const QString& path, ExchangeFormat format);

// The dialogs' filters, for callers that drive them.
inline const QString kAikenFilter = QStringLiteral("Aiken (*.txt)");
inline const QString kGiftFilter = QStringLiteral("GIFT (*.gift *.txt)");
inline const QString kEitherFilter = QStringLiteral("Тесты Aiken и GIFT (*.txt *.gift)");
inline const QString kAnyFileFilter = QStringLiteral("Все файлы (*)");

}  // namespace exchange_actions
