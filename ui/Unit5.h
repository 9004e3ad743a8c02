#pragma once

#include <QDialog>

/// The search dialog: searches the tips' titles or texts and jumps to a found tip in the main window.
class TTrovaForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTrovaForm)

public:
    explicit TTrovaForm(QWidget* parent = nullptr);
    ~TTrovaForm() override;
};

extern TTrovaForm* TrovaForm;
