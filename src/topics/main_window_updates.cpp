/*
 * Sets the main window's topic label, title and buttons together for a test that was chosen,
 * deleted or left unnamed.
 */
#include "topics/main_window_updates.h"

#include "core/cp1251.h"
#include "state/main_window_controls.h"

namespace main_window_updates {

namespace {

using Button = MainWindowControls::Button;

// Enabling and disabling share this list, so a button added here follows both; Create is absent
// because deletion must not disable it.
constexpr Button kTestButtons[] = {Button::Correct,  Button::Password, Button::Journal,
                                   Button::Testing,  Button::About,    Button::Statistics,
                                   Button::Settings, Button::Generator};

}  // namespace

void showChosenTest(MainWindowControls& main, const std::string& activeName) {
    const QString name = cp1251::decode(activeName);
    main.setTopicLabel(name);
    main.setTitle(name);
    main.setButtonEnabled(Button::Create, true);
    for (Button button : kTestButtons) {
        main.setButtonEnabled(button, true);
    }
}

void showActiveTestDeleted(MainWindowControls& main) {
    main.setTopicLabel(QString());
    for (Button button : kTestButtons) {
        main.setButtonEnabled(button, false);
    }
}

void showUnnamedTest(MainWindowControls& main) {
    main.setTopicLabel(QString());
    main.setTitle(QString());
    // The other buttons keep their state; showChosenTest() enables this one again through
    // kTestButtons.
    main.setButtonEnabled(Button::Correct, false);
}

}  // namespace main_window_updates
