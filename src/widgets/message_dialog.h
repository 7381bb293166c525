// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the small modal message dialogs: a borderless read-only text filled once when the
// dialog is created, and one button that closes the dialog.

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

    MessageDialog(const QString& caption, const QStringList& lines, const QString& buttonCaption,
                  Looks looks, QWidget* parent = nullptr);

    QPlainTextEdit* messageText = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
