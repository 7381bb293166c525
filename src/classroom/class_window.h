// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The teacher's class window: the class folder or server, Начать, Закончить and Забрать
// результаты, the stations as they report, the sessions set aside and whether the class is
// reached. The class link does the work; the window shows what it says.

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "classroom/class_link.h"
#include "classroom/station_progress.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

class ClassWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClassWindow(std::unique_ptr<ClassLink> link);
    ~ClassWindow() override;

    ClassLink& link() const { return *link_; }

private:
    void buildLayout();
    void connectHandlers();

    void chooseFolder();
    void startClass();
    void finishClass();
    void collectResults();

    void showStarted();
    void showStations(const std::vector<StationProgress>& stations);
    void showCollected(int taken, const QStringList& setAside);
    void showFinished(const ClassLink::Summary& summary);
    void showFailure(const QString& message);
    void showReachable(bool ok, const QString& message);

    // Marks a call to the link as under way until the link has nothing left to do.
    void beginCall();
    void checkCallEnded();
    void updateButtons();
    void addSetAside(const QStringList& setAside);

    QLineEdit* folderField = nullptr;
    QPushButton* browseButton = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* finishButton = nullptr;
    QPushButton* collectButton = nullptr;
    QTreeWidget* stationTable = nullptr;
    QListWidget* setAsideList = nullptr;
    QLabel* collectedLine = nullptr;
    QLabel* statusLine = nullptr;

    std::unique_ptr<ClassLink> link_;
    // A call the teacher started is under way: the buttons wait for it.
    bool calling_ = false;
    // A class was started from this window: Забрать результаты then reaches its folder, also
    // after Закончить (never a folder another teacher's program holds).
    bool started_ = false;
    QTimer callEndCheck_;
};
