/*
 * Defines the global dialog pointer, initially null, and a pass-through constructor.
 */
#include "Unit2.h"

TAggiorForm* AggiorForm = nullptr;

TAggiorForm::TAggiorForm(QWidget* parent)
    : QDialog(parent)
{
}
