// SPDX-License-Identifier: GPL-3.0-or-later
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

    // The start-up check of sholl.bmp, before the window is built: throws when the picture is
    // missing or unreadable, with the message its load gives. A picture whose header looks whole
    // is not decoded here.
    static void checkPicture(const WorkFolder& folder);

    // Creation handler: fills the labels and the notices.
    void fillContents();
    // Decodes sholl.bmp into the picture; throws as the start-up check does.
    void showPicture();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void closeWindow();
    void fitLabels();

    QLabel* schoolPicture = nullptr;
    QLabel* makerLabel = nullptr;
    QLabel* purposeLabel = nullptr;
    QLabel* sourcesLabel = nullptr;
    QLabel* remarksLabel = nullptr;
    QPlainTextEdit* termsText = nullptr;
    QPushButton* exitButton = nullptr;

    const WorkFolder& folder_;
};
