/*
 * Declares a plain dialog class and the global pointer other units share.
 */
#pragma once

#include <QDialog>

class TAggiorForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAggiorForm)

public:
    explicit TAggiorForm(QWidget* parent = nullptr);
};

extern TAggiorForm* AggiorForm;
