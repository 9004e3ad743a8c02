/*
 * Declares a dialog adding nothing to QDialog yet, plus its global pointer.
 */
#pragma once

#include <QDialog>

class TInfoForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TInfoForm)

public:
    explicit TInfoForm(QWidget* parent = nullptr);
};

extern TInfoForm* InfoForm;
