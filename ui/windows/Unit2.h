// SPDX-License-Identifier: MIT

#pragma once

#include "infopanel.h"

namespace ui::windows {

/// The updates panel: how to add a tip to the collection by hand.
class TAggiorForm final : public InfoPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAggiorForm)

public:
    explicit TAggiorForm(MainWindowAccess& main);

private:
    friend struct ui::test::Access;

    /// The panel's own components, named as in its form.
    struct Ui {
        QLabel* Label8 = nullptr; // the banner
        QLabel* Label1 = nullptr;
        QLabel* Label2 = nullptr;
        QLabel* Label3 = nullptr;
        QLabel* Label12 = nullptr;
        QLabel* Label11 = nullptr;
        QLabel* Label4 = nullptr;
        QLabel* Label5 = nullptr;
        QLabel* Label6 = nullptr;
        QLabel* Label7 = nullptr;
        QLabel* Label9 = nullptr;
        QLabel* Label10 = nullptr;
    };

    void FormShow() override;

    void createComponents();

    Ui ui;
};

} // namespace ui::windows
