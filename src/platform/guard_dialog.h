#pragma once
// Base of the small password dialogs in front of teacher functions: a masked field, OK and
// Отмена. OK runs the subclass's check and always closes the dialog; every other way of closing
// it (Отмена, Escape, the close box) runs the cancel handling. The field is emptied either way.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class GuardDialog : public QDialog {
    Q_OBJECT
public:
    // prompt may be empty: then the dialog has no label above the field.
    GuardDialog(const QString& caption, const QString& prompt, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void reject() override;

protected:
    virtual void OKBtnClick() = 0;
    // What cancelling does besides emptying the field.
    virtual void CancelBtnClick() {}
    void showEvent(QShowEvent* event) override;

private:
    void okPressed();
};
