// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The grade journal window: one line per finished session from ocenka2.dat, and clearing the
// journal behind its password guard.

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class PanelButton;
class WorkFolder;

class JournalWindow : public QDialog {
    Q_OBJECT
public:
    // What the window asks of the rest of the program.
    struct Requests {
        // Очистить: the password guard in front of emptying the journal.
        std::function<void()> askPasswordToClear = [] {};
        // Экспорт в CSV…: the journal into a spreadsheet file.
        std::function<void()> exportCsv = [] {};
        // Экспорт в PDF…: the journal as a printed table.
        std::function<void()> exportPdf = [] {};
    };

    explicit JournalWindow(const WorkFolder& folder);
    void setRequests(Requests requests);

    // Fills the list from the journal file; a missing file throws, and the window is not shown.
    void fill();
    void clearList();

protected:
    // Opens on the list, never on Очистить: a stray Space must not start clearing.
    void showEvent(QShowEvent* event) override;

private:
    void closeWindow();
    void askPasswordToClear();

    QPlainTextEdit* journalList = nullptr;
    PanelButton* clearButton = nullptr;
    PanelButton* exportCsvButton = nullptr;
    PanelButton* exportPdfButton = nullptr;
    PanelButton* exitButton = nullptr;

    const WorkFolder& folder_;
    Requests requests_;
};
