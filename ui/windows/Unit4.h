// SPDX-License-Identifier: MIT

#pragma once

#include "infopanel.h"

class QPlainTextEdit;

namespace ui::windows {

/// The first-release tips panel: the fixed list of the fifty tips the collection first came with.
class TListaForm final : public InfoPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TListaForm)

public:
    explicit TListaForm(MainWindowAccess& main);

private:
    friend struct ui::test::Access;

    /// The panel's own components, named as in its form.
    struct Ui {
        QLabel* Label8 = nullptr; // the banner
        QLabel* Label1 = nullptr;
        QPlainTextEdit* Memo1 = nullptr;
    };

    void FormShow() override;

    void createComponents();
    void createMemo();

    Ui ui;
};

} // namespace ui::windows
