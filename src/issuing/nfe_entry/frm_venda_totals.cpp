// The totals panel of the NF-e entry window: where the focus goes on
// entering and leaving it, the weight and value fields' texts and key
// filters, and the additional-data and body panels opened from it.
#include "issuing/nfe_entry/frm_venda.h"
#include "issuing/nfe_entry/frm_venda_fields.h"

#include "fiscal/core/number_format.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/regional_settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Focus moving from outside `painel` into it (entrar) or out of it.
bool Entrou(QWidget *painel, QWidget *antes, QWidget *depois)
{
    return depois && painel->isAncestorOf(depois) && !(antes && painel->isAncestorOf(antes));
}

bool Saiu(QWidget *painel, QWidget *antes, QWidget *depois)
{
    return antes && depois && painel->isAncestorOf(antes) && !painel->isAncestorOf(depois);
}

}  // namespace

void TfrmVenda::LigarEventosTotais()
{
    // The six values are shown and recomputed on leaving (or on being set by
    // code) with the items (LigarEventosItens); the weights only shown.
    for (QLineEdit *ed :
         {edPesoBruto, edPesoLiq, edVlrIsento, edOutDesp, edVlrFrete, edVlrSeguro, edDesconto, edOutras})
        SetDigitsAndComma(ed);
    for (QLineEdit *ed : {edPesoBruto, edPesoLiq})
        SetOnExit(ed, [this, ed] { FormataValor(ed); });
    // A weight typed is kept; emptied, the items' weight comes back.
    for (auto [ed, digitado] : {std::pair{edPesoBruto, &pesoBrutoDigitado}, std::pair{edPesoLiq, &pesoLiqDigitado}})
        connect(ed, &QLineEdit::textEdited, this,
                [digitado](const QString &texto) { *digitado = !texto.trimmed().isEmpty(); });
    for (QLineEdit *ed : {edDBA, edMOD, edIND, edCFOP_COD})
        SetDigitsOnly(ed);
    OnEnter(cbAdicional, [this] { cbAdicionalEnter(); });
    SetOnExit(cbAdicional, [this] { cbAdicionalExit(); });
    OnEnter(cbCorpo, [this] { cbCorpoEnter(); });
    SetOnExit(cbCorpo, [this] { cbCorpoExit(); });
    SetOnExit(edAdic[13], [this] { edAdic14Exit(); });
    // The panel left runs its exit before the panel entered runs its enter.
    // A list dropped down, or a message shown, is another window: the focus
    // going there and back neither leaves nor enters a panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *depois) {
        if ((antes && antes->window() != this) || (depois && depois->window() != this))
            return;
        if (pnlDadosAdic->isVisible() && Saiu(pnlDadosAdic, antes, depois))
            pnlDadosAdicExit();
        if (pnlCorpo->isVisible() && Saiu(pnlCorpo, antes, depois))
            pnlCorpoExit();
        depois = QApplication::focusWidget();
        if (Entrou(pnlTotais, antes, depois))
            pnlTotaisEnter();
        else if (Saiu(pnlTotais, antes, depois) && !pnlDadosAdic->isAncestorOf(depois) &&
                 !pnlCorpo->isAncestorOf(depois))
            pnlTotaisExit();
    });
}

void TfrmVenda::FormataValor(QLineEdit *ed)
{
    // Typed with the decimal comma (the key filter lets no other separator
    // in), read as the window reads its amounts and shown in the same form.
    const QString texto = FormatCurr(QStringLiteral("0.00"), ValorDoCampo(ed), RegionalSettings());
    if (ed->text() != texto)
        ed->setText(texto);
}

void TfrmVenda::pnlTotaisEnter()
{
    if (dadosAdicMov)
        dadosAdicMov = false;
    else
        edPesoBruto->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::pnlTotaisExit() { pnlTotais->setEnabled(false); }

void TfrmVenda::cbAdicionalEnter()
{
    cbAdicional->setCurrentText(QStringLiteral("N"));
    if (cbAdicional->hasFocus())
        cbAdicional->showPopup();
}

void TfrmVenda::cbAdicionalExit()
{
    if (cbAdicional->currentText() != u"S")
        return;
    const QPoint p = cbAdicional->mapTo(pnlDados, QPoint(0, 0));
    pnlDadosAdic->setGeometry(p.x() - 600 > 0 ? p.x() - 600 : 0, 0, 620, pnlDados->height());
    pnlDadosAdic->raise();
    pnlDadosAdic->show();
    edAdic[0]->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::pnlDadosAdicExit()
{
    dadosAdicMov = true;
    pnlDadosAdic->hide();
    cbFrete->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::edAdic14Exit()
{
    pnlTotais->setEnabled(true);
    cbFrete->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::cbCorpoEnter()
{
    if (cbCorpo->hasFocus())
        cbCorpo->showPopup();
}

void TfrmVenda::cbCorpoExit()
{
    if (cbCorpo->currentText() != u"S")
        return;
    pnlCorpo->setGeometry(0, 0, 620, pnlDados->height() / 2);
    pnlCorpo->raise();
    pnlCorpo->show();
    edCorpo[0]->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::pnlCorpoExit()
{
    dadosAdicMov = true;
    pnlCorpo->hide();
    edEspecie->setFocus(Qt::OtherFocusReason);
}
