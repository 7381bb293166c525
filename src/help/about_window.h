#pragma once
// The About window: who makes the program, where it comes from and its terms of use.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class WorkFolder;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(const WorkFolder& folder);

    // Creation handler: fills the labels and the notices, then loads sholl.bmp (which throws
    // when the picture is missing or unreadable, leaving the texts in place).
    void FormCreate();

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // Выход

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();

    const WorkFolder& folder_;
};
