// SPDX-License-Identifier: MIT

#include "forms.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"

namespace ui {

// Owns the lifetime of the five windows held in global pointers, with destroyForms undoing the
// creation order so that VNKForm goes last.
void createForms()
{
    createMainForm();
    createOtherForms();
}

void createMainForm()
{
    VNKForm = new TVNKForm;
}

void createOtherForms()
{
    AggiorForm = new TAggiorForm;
    InfoForm = new TInfoForm;
    ListaForm = new TListaForm;
    TrovaForm = new TTrovaForm;
}

namespace {
// Takes the pointer by reference to null the global itself; a repeated destroyForms then deletes
// null, which does nothing.
template <class Form> void destroy(Form*& form)
{
    delete form;
    form = nullptr;
}
} // namespace

void destroyForms()
{
    destroy(TrovaForm);
    destroy(ListaForm);
    destroy(InfoForm);
    destroy(AggiorForm);
    destroy(VNKForm);
}

} // namespace ui
