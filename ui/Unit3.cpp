#include "Unit3.h"

TInfoForm* InfoForm = nullptr;

TInfoForm::TInfoForm(QWidget* parent)
    : QDialog(parent)
{
}
