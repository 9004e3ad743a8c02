// SPDX-License-Identifier: MIT

#pragma once

#include "infopanel.h"

class QPlainTextEdit;

/// The first-release tips panel: the fixed list of the fifty tips the collection first came with.
class TListaForm final : public InfoPanel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TListaForm)

public:
    explicit TListaForm(QWidget* parent = nullptr);

    QLabel* Label8 = nullptr; // the banner
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void FormShow() override;

private:
    void createComponents();
    void createMemo();
};

extern TListaForm* ListaForm;
