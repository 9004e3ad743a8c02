// SPDX-License-Identifier: MIT

#pragma once

#include "components/clicklabel.h"
#include "infopanel.h"

class QFrame;
class QLineEdit;
class QScrollArea;

namespace ui::windows {

/// The author information panel: who wrote the program, links to write or visit, and a disclaimer.
class TInfoForm final : public InfoPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TInfoForm)

public:
    explicit TInfoForm(MainWindowAccess& main);

    /// The one line BitBtn2 copies: the name and both addresses, 11 spaces apart.
    static QString copyText();

private:
    friend struct ui::test::Access;

    /// The panel's own components, named as in its form.
    struct Ui {
        QLabel* Label1 = nullptr; // the banner
        QLabel* Label2 = nullptr;
        QFrame* Bevel1 = nullptr;
        QLabel* Label3 = nullptr;
        QLabel* Label4 = nullptr;
        components::ClickLabel* Label5 = nullptr;
        components::ClickLabel* Label6 = nullptr;
        QLabel* Label8 = nullptr;
        QScrollArea* ScrollBox1 = nullptr;
        QLabel* Label7 = nullptr;
        QPushButton* BitBtn2 = nullptr;
        QLineEdit* Edit1 = nullptr;
    };

    void FormShow() override;
    void Label5Click();
    void Label6Click();
    void BitBtn2Click();

    void createComponents();
    void createLinks();
    void createDisclaimer();
    void createButtons();
    void createConnections();

    Ui ui;
};

} // namespace ui::windows
