#pragma once
// The message that there are fewer tasks than the variants ask for.

#include <QDialog>

class QLabel;
class QPushButton;

class TOKRightDlg123 : public QDialog {
    Q_OBJECT
public:
    TOKRightDlg123();

    QLabel* Label1 = nullptr;
    QPushButton* OKBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
