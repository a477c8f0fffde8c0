// The goods receipt's states, lookups, typed lines and running totals.
#include "registers/frm_entrada.h"

#include "registers/goods_receipt_rules.h"
#include "registers/goods_receipt_store.h"
#include "registers/name_search.h"
#include "registers/register_codes.h"

#include "fiscal/core/line_value.h"
#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/regional_settings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QString Dinheiro(Currency v) { return FormatCurr(QStringLiteral("0.00"), v); }
// The numbers typed in the line's edits.
Currency Quantidade(const QLineEdit *ed) { return ReadCurrency(ed->text(), QStringLiteral("QUANT.")); }
Currency Unitario(const QLineEdit *ed) { return ReadCurrency(ed->text(), QStringLiteral("V. UNIT.")); }

// The buttons enabled in each state, in the order of TEstado.
struct THabilitados {
    // The rows of kHabilitados fill these fields by position, and all of them are bool, so
    // swapping two names here or two values there still compiles and enables the wrong buttons.
    bool dados, novo, impXML, infTotais, gravar, excluir, consultar, limpar, fechar;
};
// Indexed by the numeric value of TEstado, so the rows must stay in the order Aberta, Nova,
// Consulta, and a new state needs its row at the same place. Deleting, for example, is possible
// only in the third row, after "CONSULTAR".
constexpr THabilitados kHabilitados[] = {
    {false, true, false, false, false, false, true, false, true},   // opened, cleared, saved, deleted
    {true, false, true, true, true, false, false, true, false},     // "NOVA"
    {true, false, false, true, true, true, false, true, false},     // "CONSULTAR"
};

} // namespace

// The order of the calls matters: pLimpaCampos writes to the edits, the grid and the total labels,
// so the window must be built first. The state comes last and leaves only "NOVA", "CONSULTAR" and
// the close button enabled.
TfrmEntrada::TfrmEntrada(TPrincipalCadastro principal, QWidget *owner)
    : QDialog(owner), cdsItens(QStringLiteral("cdsItens")), cdsTotaisNF(QStringLiteral("cdsTotaisNF")),
      principal_(std::move(principal))
{
    MontarJanela();
    LigarEventos();
    pLimpaCampos();
    pAplicaEstado(TEstado::Aberta);
}

TfrmEntrada::~TfrmEntrada()
{
    // The focus moves as the controls go: this window must no longer follow it.
    disconnect(focoTotais_);
}

TZConnection &TfrmEntrada::Conexao() const { return *principal_.qryComandoFB->Connection; }

// The edits given to the lists must exist before this runs. The handlers capture this window,
// which owns the lists through its unique_ptr members. Each handler copies a chosen row into the
// edits just as the single-match branch of edNomeForKeyDown or edNomeProdKeyDown does, so a field
// added to one belongs in the other too.
void TfrmEntrada::pCriaListas()
{
    dbListaFor = std::make_unique<TListaEscolha>(
        this, edNomeFor, std::vector<std::pair<QString, QString>>{{"CODIGO", ""}, {"COMERC", "NOME"}}, 160);
    dbListaFor->SetOnEscolha([this](const TClientDataSet &l) {
        edCodFor->setText(l.FieldByName("CODIGO").AsString());
        edNomeFor->setText(l.FieldByName("COMERC").AsString());
    });
    dbListaProduto = std::make_unique<TListaEscolha>(
        this, edNomeProd,
        std::vector<std::pair<QString, QString>>{
            {"CODIG", ""}, {"BARRAC", "COD. BARRA"}, {"DESCR", "DESCRIÇÃO"}, {"FORNECEDOR", ""}},
        160);
    dbListaProduto->SetOnEscolha([this](const TClientDataSet &l) {
        edCodProd->setText(l.FieldByName("CODIG").AsString());
        SetTextFromStart(edNomeProd, l.FieldByName("DESCR").AsString());
        SetTextFromStart(edFornecedor, l.FieldByName("FORNECEDOR").AsString());
    });
}

// Switches only what is enabled. tipoReg, the datasets and the typed text are left to the callers.
// Disabling pnlDados also disables the edits inside it, whatever HabilitaItens set on them.
void TfrmEntrada::pAplicaEstado(TEstado estado)
{
    const THabilitados &h = kHabilitados[static_cast<int>(estado)];
    pnlDados->setEnabled(h.dados);
    btNovo->setEnabled(h.novo);
    btImpXML->setEnabled(h.impXML);
    btInfTotaisNF->setEnabled(h.infTotais);
    btGravar->setEnabled(h.gravar);
    btExcluir->setEnabled(h.excluir);
    btConsultar->setEnabled(h.consultar);
    btLimpaCampos->setEnabled(h.limpar);
    btClose->setEnabled(h.fechar);
}

// ---- Buttons ---------------------------------------------------------------------

void TfrmEntrada::pCriaTabelas()
{
    // Closing before the fields are defined again and the dataset created drops the lines of the
    // previous receipt, so both tables start empty with their full set of fields.
    cdsItens.Close();
    DefineCamposItensEntrada(cdsItens.FieldDefs());
    cdsItens.CreateDataSet();
    cdsTotaisNF.Close();
    DefineCamposTotaisNF(cdsTotaisNF.FieldDefs());
    cdsTotaisNF.CreateDataSet();
    dbgItens->Refresh();
}

void TfrmEntrada::btNovoClick()
{
    // Set before anything moves the focus, because the exit handlers read tipoReg to choose
    // between checking for a duplicate and loading a stored receipt.
    tipoReg = QStringLiteral("NOVO");
    pAplicaEstado(TEstado::Nova);
    pCriaTabelas();
    HabilitaItens(true);
    // Works only after pAplicaEstado has enabled pnlDados: Qt ignores setFocus on a disabled
    // widget.
    edNumDoc->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::btConsultarClick()
{
    // Nothing is loaded yet. With "EDITAR" set, leaving the number, the supplier code or the
    // supplier name calls pCarregaEntrada.
    tipoReg = QStringLiteral("EDITAR");
    pAplicaEstado(TEstado::Consulta);
    pCriaTabelas();
    HabilitaItens(true);
    edNumDoc->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::btLimpaCamposClick()
{
    pLimpaCampos();
    pAplicaEstado(TEstado::Aberta);
    btNovo->setFocus(Qt::OtherFocusReason);
}

void TfrmEntrada::btCloseClick() { close(); }

void TfrmEntrada::pLimpaCampos()
{
    for (QLineEdit *ed : {edNumDoc, edCodFor, edNomeFor, edChaveNFe, edMod, edSerie})
        ed->clear();
    SetMaskedText(edDataEmissao, QString());
    LimpaItem();
    edCodProd->clear();
    edNomeProd->clear();
    for (QLineEdit *ed : edTotaisNF)
        ed->clear();
    // The datasets are closed, not just emptied, which is why dbgItensDblClick tests Active first.
    // With no open lines to add up, the labels are written from a value-initialised TTotaisEntrada
    // instead of through pCalcTotal.
    cdsItens.Close();
    cdsTotaisNF.Close();
    dbgItens->Refresh();
    EscreveTotais(TTotaisEntrada{});
}

void TfrmEntrada::HabilitaItens(bool habilita)
{
    // edFornecedor is left out: in the typed line it is filled from the product found, like the
    // description, and is not switched here.
    for (QLineEdit *ed : {edCodProd, edNomeProd, edQtde, edVlrUnit, edVlrTot})
        ed->setEnabled(habilita);
}

// Leaves the product's code and name alone, so that edCodProdExit and edNomeProdExit can each
// clear the other field themselves. A caller that wants the whole line blank clears those two as
// well.
void TfrmEntrada::LimpaItem()
{
    for (QLineEdit *ed : {edFornecedor, edQtde, edVlrUnit, edVlrTot})
        ed->clear();
}

// ---- Supplier -----------------------------------------------------------------------

void TfrmEntrada::Consulta(const QString &sql, const QString &valor)
{
    // The one query object serves the supplier and product lookups alike, so each call discards
    // the previous rows: callers copy what they need before the next lookup. The statement must
    // name its parameter :V.
    TZQuery &q = *principal_.qryConsultaFB;
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(sql);
    q.ParamByName(QStringLiteral("V")).SetAsString(valor);
    q.Open();
    q.First();
}

// Gives the form "00003 - CASA DO PAO". With a five-digit code the name starts at the ninth
// character, where NomeFornecedorExibido cuts, so the code must already be in its stored, padded
// form when this is called.
QString TfrmEntrada::TextoFornecedor() const { return edCodFor->text() + QStringLiteral(" - ") + edNomeFor->text(); }

void TfrmEntrada::pCarregaFornec() { BuscaFornecedor(true); }

bool TfrmEntrada::BuscaFornecedor(bool avisa)
{
    if (edCodFor->text().isEmpty())
        return false;
    Consulta(QStringLiteral("select CODIGO, COMERC from ARQFOR where CODIGO = :V"), CodigoDigitado(edCodFor->text()));
    TZQuery &q = *principal_.qryConsultaFB;
    if (q.IsEmpty()) {
        if (avisa) {
            ShowMessage(QStringLiteral("Fornecedor Não Cadastrado!"));
            edCodFor->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    edCodFor->setText(q.FieldByName(QStringLiteral("CODIGO")).AsString());
    edNomeFor->setText(q.FieldByName(QStringLiteral("COMERC")).AsString());
    return true;
}

bool TfrmEntrada::edCodForKeyDown(QKeyEvent *key)
{
    if (!IsEnterKey(key))
        return false;
    // An empty code is no error: the lookup returns without a box, the test below gives false, and
    // Enter goes on to its normal effect.
    pCarregaFornec();
    // Not found: the focus stays on the code.
    return !edCodFor->text().isEmpty() && edNomeFor->text().isEmpty();
}

bool TfrmEntrada::edNomeForKeyDown(QKeyEvent *key)
{
    const TBuscaPorNome busca{edNomeFor, dbListaFor.get(), QStringLiteral("select CODIGO, COMERC from ARQFOR"),
                              QStringLiteral("COMERC")};
    TZQuery &q = *principal_.qryConsultaFB;
    const TAchados achados = busca.Enter(key, q);
    // Only a single match leaves a row to copy from q. Ignorada returns false, so the key keeps
    // its normal effect, and every other result returns true, so the key is taken and the focus is
    // not moved on by it.
    if (achados != TAchados::Um)
        return achados != TAchados::Ignorada;
    edCodFor->setText(q.FieldByName(QStringLiteral("CODIGO")).AsString());
    edNomeFor->setText(q.FieldByName(QStringLiteral("COMERC")).AsString());
    return false;
}

void TfrmEntrada::edNumDocExit()
{
    if (tipoReg != u"EDITAR")
        fVerificaExistencia(false);
    else
        pCarregaEntrada();
}

void TfrmEntrada::edCodForExit()
{
    // Leaving the code by Tab or a click pads and looks it up as Enter does,
    // so that the checks below compare the stored form of the code (Enter
    // has told about a code not found).
    if (edCodFor->text().isEmpty())
        edNomeFor->clear();
    else
        BuscaFornecedor(false);
    // A receipt is identified by number and supplier together, so leaving either field runs the
    // same check or load.
    edNumDocExit();
}

void TfrmEntrada::edNomeForExit()
{
    if (tipoReg != u"EDITAR")
        fVerificaExistencia(false);
    else if (!edCodFor->text().trimmed().isEmpty())
        pCarregaEntrada();
}

// Works in two modes. With imp true it only reports whether the receipt exists, without a box.
// With imp false it tells the user, clears the number and returns to it, and the result is false
// even for a duplicate, so only callers passing true can use the return value. Without a supplier
// code the database is not asked.
bool TfrmEntrada::fVerificaExistencia(bool imp)
{
    if (edCodFor->text().isEmpty())
        return false;
    const bool existe = EntradaExiste(Conexao(), edNumDoc->text(), edCodFor->text());
    if (imp)
        return existe;
    if (existe) {
        ShowMessage(QStringLiteral("Documento ja Lançado para este Fornecedor!"));
        edNumDoc->clear();
        edNumDoc->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

// ---- Product and typed lines -----------------------------------------------------------

bool TfrmEntrada::edCodProdKeyDown(QKeyEvent *key)
{
    if (!IsEnterKey(key) || edCodProd->text().isEmpty())
        return false;
    // Product codes are stored padded with blanks on the left: 42 is kept as eleven blanks and
    // "42". The typed code has to be brought to that form or the comparison finds nothing.
    Consulta(QStringLiteral("select CODIG, DESCR, FORNECEDOR from ITENS where CODIG = :V"),
             CodigoProduto(edCodProd->text().trimmed()));
    TZQuery &q = *principal_.qryConsultaFB;
    if (q.IsEmpty()) {
        ShowMessage(QStringLiteral("Produto Não Cadastrado!"));
        edCodProd->setFocus(Qt::OtherFocusReason);
        return true;
    }
    edCodProd->setText(q.FieldByName(QStringLiteral("CODIG")).AsString());
    SetTextFromStart(edNomeProd, q.FieldByName(QStringLiteral("DESCR")).AsString());
    SetTextFromStart(edFornecedor, q.FieldByName(QStringLiteral("FORNECEDOR")).AsString());
    return false;
}

bool TfrmEntrada::edNomeProdKeyDown(QKeyEvent *key)
{
    const TBuscaPorNome busca{edNomeProd, dbListaProduto.get(),
                              QStringLiteral("select CODIG, BARRAC, DESCR, FORNECEDOR from ITENS"), QStringLiteral("DESCR")};
    TZQuery &q = *principal_.qryConsultaFB;
    const TAchados achados = busca.Enter(key, q);
    if (achados != TAchados::Um)
        return achados != TAchados::Ignorada;
    edCodProd->setText(q.FieldByName(QStringLiteral("CODIG")).AsString());
    SetTextFromStart(edNomeProd, q.FieldByName(QStringLiteral("DESCR")).AsString());
    SetTextFromStart(edFornecedor, q.FieldByName(QStringLiteral("FORNECEDOR")).AsString());
    return false;
}

void TfrmEntrada::edCodProdExit()
{
    if (!edCodProd->text().isEmpty())
        return;
    edNomeProd->clear();
    LimpaItem();
}

void TfrmEntrada::edNomeProdExit()
{
    // While the pick list is open the name may lose the focus before a product is chosen, and
    // clearing the line then would undo the search.
    if (!edNomeProd->text().isEmpty() || dbListaProduto->Visivel())
        return;
    edCodProd->clear();
    LimpaItem();
}

void TfrmEntrada::edQtdeExit()
{
    // An empty quantity stays empty instead of becoming zero, so edVlrTotKeyDown can still refuse
    // the line. The line later reads its quantity from this rewritten text, so only two decimals
    // are kept.
    if (!edQtde->text().isEmpty())
        edQtde->setText(Dinheiro(Quantidade(edQtde)));
}

void TfrmEntrada::edVlrUnitExit()
{
    if (edVlrUnit->text().isEmpty())
        return;
    // The price is rewritten first and read back for the total, so the total agrees with the
    // two-decimal price on screen and not with further digits typed.
    edVlrUnit->setText(Dinheiro(Unitario(edVlrUnit)));
    edVlrTot->setText(Dinheiro(ValorDaLinha(Quantidade(edQtde), Unitario(edVlrUnit))));
}

bool TfrmEntrada::edVlrTotKeyDown(QKeyEvent *key)
{
    if (!IsEnterKey(key))
        return false;
    // Returning true takes the key: with a number lacking, Enter adds nothing and the focus stays
    // on the total.
    if (edVlrTot->text().isEmpty() || edVlrUnit->text().isEmpty() || edQtde->text().isEmpty())
        return true;
    // All three numbers are read before Append, so a read that throws leaves no half-filled record
    // in cdsItens.
    const Currency quant = Quantidade(edQtde), unitario = Unitario(edVlrUnit);
    const Currency total = ReadCurrency(edVlrTot->text(), QStringLiteral("V. TOTAL"));
    cdsItens.Append();
    cdsItens.FieldByName(QStringLiteral("CODPROD")).SetAsString(edCodProd->text());
    cdsItens.FieldByName(QStringLiteral("DESC_PROD")).SetAsString(edNomeProd->text());
    cdsItens.FieldByName(QStringLiteral("FORNECEDOR")).SetAsString(edFornecedor->text());
    cdsItens.FieldByName(QStringLiteral("QUANT")).SetAsCurrency(quant);
    cdsItens.FieldByName(QStringLiteral("V_UNIT")).SetAsCurrency(unitario);
    // The total is stored as it stands in its edit, not worked out again, so a value corrected by
    // hand is kept even where it differs from quantity times price.
    cdsItens.FieldByName(QStringLiteral("V_TOTAL")).SetAsCurrency(total);
    cdsItens.Post();
    edCodProd->clear();
    edNomeProd->clear();
    LimpaItem();
    // Must follow Post, so that the new line is part of the sums.
    pCalcTotal();
    edCodProd->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmEntrada::dbgItensDblClick()
{
    if (!cdsItens.Active() || cdsItens.IsEmpty())
        return;
    if (MessageBox(QStringLiteral("Deseja Realmente excluir Produto?"), QStringLiteral("Atenção"), mtWarning,
                   {mbYes, mbNo}) != mrYes)
        return;
    // Removes the current line from memory only; no statement is sent to the database here. The
    // totals are then worked out from the lines that remain.
    cdsItens.Delete();
    edCodProd->setFocus(Qt::OtherFocusReason);
    pCalcTotal();
}

// ---- Running totals ---------------------------------------------------------------------

void TfrmEntrada::pCalcTotal()
{
    // The sums are rebuilt from all the lines each time, never adjusted by a difference, so any
    // code that changes cdsItens has to call this afterwards or the labels go stale.
    EscreveTotais(CalculaTotais(cdsItens));
    dbgItens->Refresh();
}

void TfrmEntrada::EscreveTotais(const TTotaisEntrada &t)
{
    // Pairs each label with its total. A new total needs an entry here, or its label is neither
    // reset by pLimpaCampos nor updated by pCalcTotal.
    const std::pair<QLabel *, Currency> v[] = {
        {lbVlrProd, t.produtos}, {lbVlrTotal, t.compra},  {lbBcIcms, t.bcIcms},      {lbVIcms, t.vIcms},
        {lbBcIcmsST, t.bcIcmsSt}, {lbVIcmsST, t.vIcmsSt}, {lbBIpi, t.bIpi},          {lbVIpi, t.vIpi},
        {lbVrlFrete, t.frete},   {lbVrlSeguro, t.seguro}, {lbVrlDesconto, t.desconto}, {lbVrlOutras, t.outras},
        {lbVPis, t.pis},         {lbVCofins, t.cofins},
    };
    for (const auto &[label, valor] : v)
        label->setText(Dinheiro(valor));
}
