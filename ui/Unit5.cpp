/*
 * Defines the search dialog's global pointer, null at start-up and not set by the constructor.
 */
#include "Unit5.h"

TTrovaForm* TrovaForm = nullptr;

TTrovaForm::TTrovaForm(QWidget* parent)
    : QDialog(parent) {}

TTrovaForm::~TTrovaForm() = default;
