#pragma once
// The help window: the user guide, read-only, beside the main window.

#include <QWidget>

class PanelButton;
class QPlainTextEdit;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

    PanelButton* exitButton = nullptr;
    QPlainTextEdit* guideText = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeWindow();
};
