#pragma once
// The topics window: choose the active test, delete tests, merge several into a new one.

#include <QWidget>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
struct Forms;
struct ProgramState;

class TopicsWindow : public QWidget {
    Q_OBJECT
public:
    TopicsWindow(ProgramState& state, Forms& forms);

    // Creation handler: the hints and a clear merge-in-progress flag.
    void FormCreate();

    // Refills the list with the names of temy.dat in file order; nothing is selected after.
    void refreshList();

    bool mergeInProgress() const { return mergeInProgress_; }

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;  // "ОК"  Выбор темы
    QPushButton* Button2 = nullptr;  // Удалить
    QPushButton* Button3 = nullptr;  // Добавить
    QPushButton* Button4 = nullptr;  // Сохранить
    QPushButton* Button5 = nullptr;  // Выход

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ListBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    void selectCurrentEntryOnFocus();
    bool hasSelection() const;
    // While merging only Добавить and Сохранить can be pressed.
    void setMerging(bool merging);

    ProgramState& state_;
    Forms& forms_;
    // The list's names as stored (CP1251), so a selection compares byte for byte.
    std::vector<std::string> names_;
    std::string selectedTopicName_;
    bool mergeInProgress_ = false;
};
