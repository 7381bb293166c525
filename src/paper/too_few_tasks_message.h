// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message that there are fewer tasks than the variants ask for.

#include <QDialog>

class QLabel;
class QPushButton;

class TooFewTasksMessage : public QDialog {
    Q_OBJECT
public:
    TooFewTasksMessage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* messageText = nullptr;
    QPushButton* okButton = nullptr;
};
