// The goods receipt's typed totals, loading a stored receipt, the checks,
// saving and deleting.
#include "registers/frm_entrada.h"

#include "registers/goods_receipt_rules.h"
#include "registers/goods_receipt_store.h"

#include "fiscal/core/date_format.h"
#include "fiscal/core/number_format.h"
#include "fiscal/core/date_time.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Keeps the typed totals and loads, checks, saves and deletes a receipt. The typed totals live in
// a single record of cdsTotaisNF, which the panel's edits show and confirm by index. Saving
// compares those edits with the computed totals read back from the labels, and a difference can
// send the user to the adjustment grid before anything is written. The store functions do the
// database work, and the form is cleared only once they have succeeded.
QString L(const char *s) { return QLatin1String(s); }

// What the 99/99/9999 mask reads as when no digit has been typed.
constexpr char16_t kDataVazia[] = u"  /  /    ";

} // namespace

// ---- Typed totals ------------------------------------------------------------------------

void TfrmEntrada::btInfTotaisNFClick()
{
    pnlTotaisNF->move(0, pnlDados->geometry().bottom());
    pnlTotaisNF->show();
    pnlTotaisNF->raise();
    pCarregaTotais();
    // Comes after show, since a hidden edit cannot take the focus. From here TotaisPainelFoco
    // keeps it inside the panel.
    edTotProd->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::pCarregaTotais()
{
    // A closed or empty dataset shows zeros in the edits instead of failing on a missing record.
    const bool vazio = !cdsTotaisNF.Active() || cdsTotaisNF.IsEmpty();
    if (!vazio)
        cdsTotaisNF.First();
    for (int i = 0; i < kQtdTotaisNF; ++i)
        edTotaisNF[size_t(i)]->setText(FormatFloat(
            QStringLiteral("0.00"), vazio ? 0.0 : cdsTotaisNF.FieldByName(L(kTotaisNF[i].campo)).AsFloat()));
}

void TfrmEntrada::btConfirmarClick()
{
    // All the amounts are read before the record is touched, so one that does not convert leaves
    // the earlier totals whole.
    std::array<Currency, kQtdTotaisNF> v{};
    for (int i = 0; i < kQtdTotaisNF; ++i)
        // an invalid edit keeps the panel
        v[size_t(i)] = ReadCurrency(edTotaisNF[size_t(i)]->text(), QString::fromUtf8(kTotaisNF[i].rotulo));
    if (!cdsTotaisNF.Active()) {
        DefineCamposTotaisNF(cdsTotaisNF.FieldDefs());
        cdsTotaisNF.CreateDataSet();
    }
    // Confirming again edits the existing record; a second one would be ignored by pCarregaTotais,
    // which reads the first.
    if (cdsTotaisNF.IsEmpty()) {
        cdsTotaisNF.Append();
    } else {
        cdsTotaisNF.First();
        cdsTotaisNF.Edit();
    }
    for (int i = 0; i < kQtdTotaisNF; ++i)
        cdsTotaisNF.FieldByName(L(kTotaisNF[i].campo)).SetAsCurrency(v[size_t(i)]);
    cdsTotaisNF.Post();
    btFecharClick();
}

// Puts the last confirmed or loaded amounts back, dropping what was typed since.
void TfrmEntrada::btRecarregarClick() { pCarregaTotais(); }

void TfrmEntrada::btFecharClick()
{
    // The focus moves out while the panel is still visible, which TotaisPainelFoco would otherwise
    // undo. The flag lets this one move pass.
    fecharTotais = true;
    edCodProd->setFocus(Qt::OtherFocusReason);
    pnlTotaisNF->hide();
    fecharTotais = false;
}

// Follows every focus change of the application. No focus at all, or focus in another window such
// as a message box, is left alone, so the panel does not fight with either.
void TfrmEntrada::TotaisPainelFoco(QWidget *agora)
{
    // While the panel is open the focus stays in it.
    if (!pnlTotaisNF->isVisible() || fecharTotais || !agora || agora->window() != this ||
        pnlTotaisNF->isAncestorOf(agora))
        return;
    // Done after the current focus change has ended, and tested again because the panel may have
    // been closed in between.
    QTimer::singleShot(0, this, [this] {
        if (pnlTotaisNF->isVisible() && !fecharTotais)
            edTotProd->setFocus(Qt::OtherFocusReason);
    });
}

// ---- A stored receipt ----------------------------------------------------------------------

void TfrmEntrada::pCarregaEntrada()
{
    // A receipt is identified by number and supplier together; with either missing there is
    // nothing to look up yet, so no message is shown.
    if (edNumDoc->text().trimmed().isEmpty() || edCodFor->text().trimmed().isEmpty()) {
        HabilitaItens(false);
        return;
    }
    const std::optional<TEntradaGravada> e = LeEntrada(Conexao(), edNumDoc->text(), edCodFor->text());
    if (!e) {
        ShowMessage(QStringLiteral("Entrada não Encontrada!"));
        btLimpaCamposClick();
        return;
    }
    HabilitaItens(true);
    SetMaskedText(edDataEmissao, e->emissao.toString(QStringLiteral("dd/MM/yyyy")));
    edChaveNFe->setText(e->chave);
    edSerie->setText(e->serie);
    edMod->setText(e->modelo);
    pCriaTabelas();
    cdsTotaisNF.Append();
    for (int i = 0; i < kQtdTotaisNF; ++i)
        cdsTotaisNF.FieldByName(L(kTotaisNF[i].campo)).SetAsCurrency(e->informados[size_t(i)]);
    cdsTotaisNF.Post();
    pCarregaTotais();
    LeItensEntrada(Conexao(), e->reg, cdsItens, TextoFornecedor());
    // Only the typed totals come from the stored header; the computed ones are worked out again
    // from the lines just read.
    pCalcTotal();
}

// ---- Save and delete -------------------------------------------------------------------------

void TfrmEntrada::btGravarClick()
{
    if (edNumDoc->text().isEmpty() || edCodFor->text().isEmpty() || MaskedText(edDataEmissao) == kDataVazia)
        return;
    // The computed totals as the labels show them.
    TTotaisEntrada t;
    const std::pair<QLabel *, Currency *> labels[] = {
        {lbVlrProd, &t.produtos}, {lbVlrTotal, &t.compra},  {lbBcIcms, &t.bcIcms},       {lbVIcms, &t.vIcms},
        {lbBcIcmsST, &t.bcIcmsSt}, {lbVIcmsST, &t.vIcmsSt}, {lbBIpi, &t.bIpi},           {lbVIpi, &t.vIpi},
        {lbVrlFrete, &t.frete},   {lbVrlSeguro, &t.seguro}, {lbVrlDesconto, &t.desconto}, {lbVrlOutras, &t.outras},
        {lbVPis, &t.pis},         {lbVCofins, &t.cofins},
    };
    for (const auto &[label, valor] : labels)
        *valor = ReadCurrency(label->text(), QString());
    // A receipt with no value, such as one without lines, is not saved and no message is shown.
    if (!(t.compra > Currency()))
        return;

    TCabecalhoEntrada cab;
    for (int i = 0; i < kQtdTotaisNF; ++i)
        cab.informados[size_t(i)] =
            ReadCurrency(edTotaisNF[size_t(i)]->text(), QString::fromUtf8(kTotaisNF[i].rotulo));
    cab.emissao = *ReadDate(MaskedText(edDataEmissao), QStringLiteral("DT. EMISSÃO"));
    // Each typed total is compared with its computed one in table order. With products typed as 51
    // against 50 and others as 2 against 0, two questions follow. No goes on to the next check;
    // Yes ends the save and opens the adjustment grid.
    for (const TConferencia &c : kConferencias) {
        if (!Difere(cab.informados[size_t(c.digitado)], t.*c.calculado))
            continue;
        if (MessageBox(QString::fromUtf8(c.mensagem), QStringLiteral("Atenção"), mtWarning, {mbYes, mbNo}) == mrYes) {
            pCarregaAjust();
            return;
        }
    }
    cab.documento = edNumDoc->text();
    cab.fornec = edCodFor->text();
    cab.chave = edChaveNFe->text();
    cab.serie = edSerie->text();
    cab.modelo = edMod->text();
    cab.calculados = t;
    // The flag is true for a new receipt; in any other mode the stored one is saved again.
    GravaEntrada(Conexao(), tipoReg == u"NOVO", cab, cdsItens);   // an error: shown, the window as it was
    btLimpaCamposClick();
}

void TfrmEntrada::pCarregaAjust()
{
    // The columns are made once, one for each field of the lines. The grid edits the same dataset
    // as the main one, so the next save takes the changes.
    if (dbgAjuste->ColumnCount() == 0) {
        dbgAjuste->SetDataSet(&cdsItens);
        for (int i = 0; i < cdsItens.FieldCount(); ++i)
            dbgAjuste->AddColumn(cdsItens.Fields(i).FieldName(), QString(), 90);
    }
    const int topo = pnlDados->geometry().bottom();
    // Reaches from the header down to the button row, which stays usable.
    pnlAjustImpostos->setGeometry(0, topo, width(), btNovo->geometry().top() - topo);
    dbgAjuste->Refresh();
    pnlAjustImpostos->show();
    pnlAjustImpostos->raise();
    dbgAjuste->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::btFecharAjustClick()
{
    pnlAjustImpostos->hide();
    edCodProd->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::btExcluirClick()
{
    // Deleting needs a receipt opened for editing, so a new one still being typed is not affected.
    if (edNumDoc->text().isEmpty() || edCodFor->text().isEmpty() || tipoReg != u"EDITAR")
        return;
    const auto naoExiste = [this] {
        ShowMessage(QStringLiteral("Documento Não Existe para este Fornecedor!"));
        edNumDoc->setFocus(Qt::OtherFocusReason);
    };
    if (!EntradaExiste(Conexao(), edNumDoc->text(), edCodFor->text())) {
        naoExiste();
        return;
    }
    // The whole receipt goes, and its quantities leave the stock: asked first, naming it.
    if (MessageBox(fPerguntaExclusaoEntrada(edNumDoc->text(), edCodFor->text(), edNomeFor->text()),
                   QStringLiteral("Atenção"), mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    // Checked again through the result, since the receipt may have been removed elsewhere while
    // the question was open.
    if (!ExcluiEntrada(Conexao(), edNumDoc->text(), edCodFor->text())) {
        naoExiste();
        return;
    }
    btLimpaCamposClick();
}
