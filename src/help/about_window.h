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
    void fillContents();

    QLabel* schoolPicture = nullptr;
    QLabel* makerLabel = nullptr;
    QLabel* purposeLabel = nullptr;
    QLabel* sourcesLabel = nullptr;
    QLabel* remarksLabel = nullptr;
    QPlainTextEdit* termsText = nullptr;
    QPushButton* exitButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeWindow();

    const WorkFolder& folder_;
};
