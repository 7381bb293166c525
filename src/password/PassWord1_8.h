#pragma once
// The edit guard in front of creating and correcting a test; it reports its outcome through
// the program state instead of acting itself.

#include "password/password_guard.h"

class TPasswordDlg1 : public PasswordGuard {
    Q_OBJECT
public:
    TPasswordDlg1(ProgramState& state, Services& services, Forms& forms);

protected:
    std::string takeEntry() override;
    void onMatch() override;
    void CancelBtnClick() override;
    void showEvent(QShowEvent* event) override;
};
