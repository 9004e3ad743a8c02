#pragma once

#include <QDialog>

class TListaForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TListaForm)

public:
    explicit TListaForm(QWidget* parent = nullptr);
};

extern TListaForm* ListaForm;
