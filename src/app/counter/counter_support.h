// What the counter's handlers share: the program's number settings, the
// error report of a handler, the questions and the focus a handler sets.
//
//   Counter::Protegido([&] { edQuantProd->setText(Counter::Arredonda(t, 3, Counter::Regional())); });
//   if (Counter::Pergunta("Deseja realmente excluir Produto ?", "Atenção")) ...
//   Counter::Foco(edCodProd);      // Enter then stays where the handler put the focus
//   Counter::LeDigitado(edQuantProd, "Quantidade");   // "1.234,5" becomes "1234,5"
#pragma once

#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <QString>
#include <QWidget>

#include <exception>

class QLineEdit;

namespace Counter {

inline TFormatSettings Regional() { return RegionalSettings(); }

// Runs a handler's work; an error (a text that is no number, a database
// error) is shown as an error message and ends the work there.
template <typename F> bool Protegido(F &&work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        ShowException(e);
        return false;
    }
}

// A Yes/No question with a warning icon; true for Yes.
inline bool Pergunta(const QString &text, const QString &title)
{
    return MessageBox(text, title, mtWarning, {mbYes, mbNo}) == mrYes;
}

// Set by Foco: the handler of an Enter key chose where the focus goes.
inline bool gFocoDefinido = false;
inline void Foco(QWidget *w)
{
    gFocoDefinido = true;
    w->setFocus(Qt::OtherFocusReason);
}

// Enter on the control runs the work and then moves to the next control in
// tab order, unless the work put the focus somewhere itself. Other keys pass.
void AoEnter(QWidget *control, std::function<void()> work);
// Selects the whole text of an edit.
void SelecionaTudo(QLineEdit *edit);
// Reads the number typed in the edit: its text becomes the plain form the
// computations read ("1.234,5" gives "1234,5"); a text that is no number
// raises the program's message naming the field and stays as typed.
void LeDigitado(QLineEdit *edit, const QString &campo);

} // namespace Counter
