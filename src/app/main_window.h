#pragma once
// The main window: the row of panel buttons, the active test's name and the test text field in
// which the teacher creates and corrects a test.

#include <QWidget>
#include <array>

#include "state/main_window_controls.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class PanelButton;
struct Forms;
struct ProgramState;
struct Services;

class MainWindow : public QWidget, public MainWindowControls {
    Q_OBJECT
public:
    MainWindow(ProgramState& state, Services& services, Forms& forms);

    // Creation handler: reads danye.dat, par.dat and fat.dat and sets the buttons.
    void FormCreate();

    PanelButton* Panel1 = nullptr;   // Создать
    PanelButton* Panel2 = nullptr;   // Корректировать
    PanelButton* Panel3 = nullptr;   // Сохранить
    PanelButton* Panel4 = nullptr;   // Пароль
    PanelButton* Panel5 = nullptr;   // Журнал
    PanelButton* Panel6 = nullptr;   // Темы
    PanelButton* Panel7 = nullptr;   // Тестировать
    PanelButton* Panel8 = nullptr;   // О программе
    PanelButton* Panel9 = nullptr;   // Генератор
    PanelButton* Panel10 = nullptr;  // Статистика
    PanelButton* Panel11 = nullptr;  // Настройка
    PanelButton* Panel12 = nullptr;  // Справка
    PanelButton* Panel13 = nullptr;  // Выход
    QLabel* Label1 = nullptr;        // "Тема:"
    QLabel* Label2 = nullptr;        // the active test name
    QFrame* Bevel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    PanelButton* button(Button which) const;

    // MainWindowControls
    void setButtonEnabled(Button which, bool enabled) override;
    void setTopicLabel(const QString& text) override;
    void setTitle(const QString& text) override;
    void setMainWindowEnabled(bool enabled) override;
    void clearAndDisableText() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Panel1Click();
    void Panel2Click();
    void Panel3Click();
    void Panel4Click();
    void Panel5Click();
    void Panel6Click();
    void Panel7Click();
    void Panel8Click();
    void Panel9Click();
    void Panel10Click();
    void Panel11Click();
    void Panel12Click();
    void Panel13Click();

    void buildLayout();
    void connectHandlers();
    // Only Сохранить can be pressed while the test text is edited.
    void enterEditMode();
    void leaveEditMode(bool usableTest);
    bool inEditMode() const;
    bool hasActiveTest() const;
    // Asks about unsaved typing before the window closes; false keeps the window open.
    bool mayDiscardTyping();
    // The edit guard's outcome for the password read before it was shown.
    bool editGuardAccepts();
    void showActiveTestName();
    void showTestNameDialog();

    ProgramState& state_;
    Services& services_;
    Forms& forms_;
    std::array<PanelButton*, 13> buttons_{};
};
