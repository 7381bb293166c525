#pragma once
// What other windows may change on the main window: its panel buttons' enabled states, the
// topic label and title, its own enabled state and the test text field.

#include <QString>

class MainWindowControls {
public:
    enum class Button {
        Create,
        Correct,
        Save,
        Password,
        Topics,
        Journal,
        Testing,
        About,
        Statistics,
        Settings,
        Generator,
        Help,
        Exit,
    };

    virtual void setButtonEnabled(Button button, bool enabled) = 0;
    virtual void setTopicLabel(const QString& text) = 0;
    virtual void setTitle(const QString& text) = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // The edit guard's cancel empties and disables the test text field.
    virtual void clearAndDisableText() = 0;

protected:
    ~MainWindowControls() = default;
};
