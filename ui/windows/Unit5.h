// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui::components {
class ResultList;
}
namespace ui::test {
struct Access;
}

namespace ui::windows {

class MainWindowAccess;

/// The search dialog: searches the tips' titles or texts for a string, lists the matching tips and jumps
/// to a chosen one in the main window. It stays above the other windows and is never modal.
class TTrovaForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTrovaForm)

public:
    /// A dialog that searches the catalogue of \a main and shows the chosen tip there.
    explicit TTrovaForm(MainWindowAccess& main);
    ~TTrovaForm() override;

    /// Shows the dialog, or brings it to the front with the keyboard when it is shown already.
    void bringToFront();

    /// Outer widths on the design's dialog frame: only the input side, and the whole dialog.
    static constexpr int collapsedWidth = 333;
    static constexpr int expandedWidth = 493;
    /// Sets the width the design gives as \a outerWidth, for the frame the window manager draws.
    void setOuterWidth(int outerWidth);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend struct ui::test::Access;

    /// The dialog's components, named as in its form.
    struct Ui {
        QLabel* Label1 = nullptr;
        QLineEdit* Edit1 = nullptr;
        QGroupBox* GroupBox1 = nullptr;
        QRadioButton* RadioButton1 = nullptr;
        QRadioButton* RadioButton2 = nullptr;
        QPushButton* BitBtn1 = nullptr;
        QPushButton* BitBtn2 = nullptr;
        QLabel* Label2 = nullptr;
        QLineEdit* Edit2 = nullptr;
        components::ResultList* FindBox = nullptr;
    };

    // Handlers, called under dispatch::guarded() by the connections and event overrides.
    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void FindBoxClick();

    void createFrame();
    void createComponents();
    void createTabOrder();
    void createConnections();

    void placeOnShowing();
    bool pressAccessKey(int key);

    Ui ui;
    MainWindowAccess& m_main;
    QWidget* m_client = nullptr;
    bool m_placed = false;
    bool m_showingAgain = false;
};

} // namespace ui::windows
