// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: the user guide, read-only, beside the main window, with its contents as links
// and a find field.

#include <QWidget>

class PanelButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeWindow();
    void startFinding();
    // Selects the next place of the find field's text after the cursor, from the top again past
    // the end.
    void findNext();

    PanelButton* exitButton = nullptr;
    QTextBrowser* guideText = nullptr;
    QLabel* findLabel = nullptr;
    QLineEdit* findField = nullptr;
    QPushButton* findNextButton = nullptr;
    QLabel* findStatus = nullptr;  // says when the text is not in the guide
};
