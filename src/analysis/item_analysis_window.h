// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window "Анализ вопросов": for every question of sessions.dat how many students were
// asked it, the share who got it right, its discrimination index and a review mark, and under
// it each answer with the share of students who chose it.

#include <QChar>
#include <QDialog>

class PanelButton;
class QLabel;
class QTreeWidget;
class WorkFolder;

class ItemAnalysisWindow : public QDialog {
    Q_OBJECT
public:
    // The columns of the table.
    enum Column { TextColumn, AskedColumn, RightColumn, ChosenColumn, IndexColumn, ReviewColumn };

    // decimalSeparator writes the index as the teacher's locale writes decimals.
    ItemAnalysisWindow(const WorkFolder& folder, QChar decimalSeparator, QWidget* parent = nullptr);

    // Reads sessions.dat anew and fills the table. Throws RunTimeError when sessions.dat is not
    // a file; damaged records are left out and counted in the notice.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    PanelButton* refreshButton = nullptr;  // Обновить
    PanelButton* exitButton = nullptr;     // Выход
    QLabel* summary = nullptr;             // sessions and group size
    QLabel* notice = nullptr;              // damaged records, in the alert colour
    QLabel* tableCaption = nullptr;
    QTreeWidget* questionTable = nullptr;

    const WorkFolder& folder_;
    QChar decimalSeparator_;
};
