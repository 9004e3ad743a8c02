/*
 * Defines the global panel pointer, initially null, and a constructor that forwards its parent.
 */
#include "Unit4.h"

TListaForm* ListaForm = nullptr;

TListaForm::TListaForm(QWidget* parent)
    : QDialog(parent)
{
}
