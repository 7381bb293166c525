#pragma once
// The grade journal window: one line per finished session from ocenka2.dat, and clearing the
// journal behind its password guard.

#include <QDialog>

class QPlainTextEdit;
class PanelButton;
struct Forms;
struct ProgramState;

class JournalWindow : public QDialog {
    Q_OBJECT
public:
    JournalWindow(ProgramState& state, Forms& forms);

    // Fills the list from the journal file; a missing file throws, and the window is not shown.
    void fill();
    void clearList();

    QPlainTextEdit* journalList = nullptr;
    PanelButton* clearButton = nullptr;
    PanelButton* exitButton = nullptr;

protected:
    // Opens on the list, never on Очистить: a stray Space must not start clearing.
    void showEvent(QShowEvent* event) override;

private:
    void closeWindow();
    void askPasswordToClear();

    ProgramState& state_;
    Forms& forms_;
};
