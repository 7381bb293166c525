// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small modal message dialogs: a borderless read-only text filled once when the dialog is
// created, and one button that closes the dialog. Each message is only its texts and looks.

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    struct Looks {
        bool boldRed = false;
        int pixelSize = 13;
    };

    struct Message {
        QString objectName;
        QString caption;  // none: a screen reader names the dialog by its text
        QStringList lines;
        QString buttonCaption;
        Looks looks;
        QString toolTip;  // also the dialog's description for a screen reader
    };

    explicit MessageDialog(const Message& message, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* messageText = nullptr;
    QPushButton* okButton = nullptr;
};
