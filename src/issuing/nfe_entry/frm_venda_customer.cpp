// The customer and carrier lookups of the NF-e entry window: by code, by
// part of the CNPJ or of the name, through the match grid under the code or
// the search panel (F2 in the code), and the carrier's match grid.
#include "issuing/nfe_entry/frm_venda.h"

#include "data/vehicle_plate.h"
#include "issuing/nfe_entry/header_rules.h"
#include "issuing/tools/tool_window.h"
#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/edit_mask.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid/db_grid.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Serves both as the select list and as the field list that CopiaLinhas splits on ", ", so the
// separator must stay a comma and one space. Every column that fCarregaCli reads has to be here.
const QString kColunasCliente = QStringLiteral("CODIGO, COMERC, CGC, UF, IESTA, TIPO");
// Same format as the customer list; CopiaTransportadora reads CODIGO, COMERC and PLACA from it,
// and CGC is there for the grid.
const QString kColunasTransp = QStringLiteral("CODIGO, COMERC, CGC, PLACA");

// The rows of an open query as text fields of an in-memory table.
int CopiaLinhas(TZQuery &qry, TClientDataSet &cds, const QString &colunas)
{
    const QStringList nomes = colunas.split(QStringLiteral(", "));
    // The same table is refilled by each search, so the old rows and field definitions go first;
    // otherwise the columns would be added again on top of the previous ones.
    cds.Close();
    cds.FieldDefs().Clear();
    for (const QString &c : nomes)
        cds.FieldDefs().Add(c, ftString, 200);
    cds.CreateDataSet();
    for (qry.First(); !qry.Eof(); qry.Next()) {
        cds.Append();
        for (const QString &c : nomes)
            cds.FieldByName(c).SetAsString(qry.FieldByName(c).AsString());
        cds.Post();
    }
    // Back to the first row, because callers that get a count of 1 read the current row straight
    // away. The count is what they branch on.
    cds.First();
    return cds.RecordCount();
}

// Builds a grid bound to a table but hidden; the code that finds something to choose from shows
// it.
TDBGrid *GradeLista(QWidget *pai, const char *nome, TClientDataSet *cds)
{
    auto *g = new TDBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->SetDataSet(cds);
    g->hide();
    return g;
}

// The label and the edit are created without a parent. They get pnlListaClientes as parent when
// the filter row is added to the panel's layout, and are destroyed with it.
QLineEdit *Filtro(QHBoxLayout *linha, const QString &rotulo, const char *nome)
{
    linha->addWidget(new QLabel(rotulo));
    auto *ed = new QLineEdit;
    ed->setObjectName(QLatin1String(nome));
    linha->addWidget(ed);
    return ed;
}

}  // namespace

// Needs edCod, edCnpj and edNome to exist already, and must run before LigarEventosCliente, which
// attaches handlers to the grids and filters created here.
void TfrmVenda::MontarBuscaClientes()
{
    dbListaCliente = GradeLista(this, "dbListaCliente", &cdsClientes);
    dbListaCliente->AddColumn(QStringLiteral("CODIGO"), QString(), 70, true);
    dbListaCliente->AddColumn(QStringLiteral("COMERC"), QStringLiteral("CLIENTE"), 360, true);

    pnlListaClientes = new QWidget(this);
    pnlListaClientes->setObjectName(QStringLiteral("pnlListaClientes"));
    pnlListaClientes->setAutoFillBackground(true);
    auto *painel = new QVBoxLayout(pnlListaClientes);
    auto *filtros = new QHBoxLayout;
    edLocCod = Filtro(filtros, QStringLiteral("COD."), "edLocCod");
    edLocCNPJ = Filtro(filtros, QStringLiteral("CNPJ / CPF"), "edLocCNPJ");
    edlocNome = Filtro(filtros, QStringLiteral("NOME"), "edlocNome");
    painel->addLayout(filtros);
    dbListaClientes = GradeLista(pnlListaClientes, "dbListaClientes", &cdsClientes);
    // GradeLista hid the grid explicitly, and a child hidden that way stays hidden when its parent
    // is shown. From here on only the panel's visibility matters.
    dbListaClientes->show();
    dbListaClientes->AddColumn(QStringLiteral("CODIGO"), QString(), 70, true);
    dbListaClientes->AddColumn(QStringLiteral("COMERC"), QStringLiteral("CLIENTE"), 420, true);
    dbListaClientes->AddColumn(QStringLiteral("CGC"), QStringLiteral("CNPJ / CPF"), 150, true);
    dbListaClientes->AddColumn(QStringLiteral("UF"), QString(), 40, true);
    painel->addWidget(dbListaClientes, 1);
    pnlListaClientes->hide();

    dbListaTransp = GradeLista(this, "dbListaTransp", &cdsTransp);
    dbListaTransp->AddColumn(QStringLiteral("CODIGO"), QString(), 70, true);
    dbListaTransp->AddColumn(QStringLiteral("CGC"), QStringLiteral("CPF"), 150, true);
    dbListaTransp->AddColumn(QStringLiteral("COMERC"), QStringLiteral("CLIENTE"), 360, true);

    SetDigitsOnly(edCod);
    SetDigitsOnly(edLocCod);
    // A CNPJ or CPF typed with or without its punctuation.
    SetDigitsAndLetters(edCnpj, true);
    SetDigitsAndLetters(edLocCNPJ, true);
    for (QLineEdit *ed : {edNome, edlocNome})
        SetUpperCase(ed);
}

void TfrmVenda::LigarEventosCliente()
{
    SetOnExit(edCnpj, Guarded([this] { edCnpjExit(); }));
    SetOnExit(edNome, Guarded([this] { edNomeExit(); }));
    SetOnExit(edLocCod, Guarded([this] { edLocCodExit(); }));
    SetOnExit(edLocCNPJ, Guarded([this] { edLocCNPJExit(); }));
    SetOnExit(edlocNome, Guarded([this] { edlocNomeExit(); }));
    // Losing the focus is what closes this grid, so Escape and a click elsewhere need no hide of
    // their own.
    SetOnExit(dbListaCliente, [this] { dbListaCliente->hide(); });
    SetOnExit(dbListaTransp, [this] { dbListaTranspExit(); });
    OnDblClick(dbListaCliente, [this] { dbListaClienteDblClick(); });
    OnDblClick(dbListaClientes, [this] { dbListaClientesDblClick(); });
    OnDblClick(dbListaTransp, [this] { dbListaTranspDblClick(); });
    OnKeyDown(dbListaCliente, [this](QKeyEvent *e) { return dbListaClienteKeyPress(e); });
    OnKeyDown(dbListaClientes, [this](QKeyEvent *e) { return dbListaClientesKeyPress(e); });
    OnKeyDown(dbListaTransp, [this](QKeyEvent *e) { return dbListaTranspKeyPress(e); });
    OnEnter(cbFormaPgto, [this] { cbFormaPgtoEnter(); });
    SetOnExit(cbFormaPgto, [this] { cbFormaPgtoExit(); });
    // Leaving the search panel for a control outside it hides it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *depois) {
        // One of the two widgets is null when the focus leaves or enters the application, so
        // switching to another program keeps the panel open. Moving between the filters and the
        // grid keeps it open too, since both are inside the panel.
        if (antes && depois && pnlListaClientes->isVisible() && pnlListaClientes->isAncestorOf(antes) &&
            !pnlListaClientes->isAncestorOf(depois))
            pnlListaClientesExit();
    });
}

bool TfrmVenda::FormKeyDown(QKeyEvent *key)
{
    // Only F2 without modifiers opens the register, whereas edCodKeyDown tests no modifiers for
    // its own F2.
    if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier)
        ShowRegisteredWindow(QStringLiteral("TfrmCadCliente"), this);
    return false;
}

// Enter runs the code lookup and still returns false, so the key goes on to its usual handling. F2
// is consumed.
bool TfrmVenda::edCodKeyDown(QKeyEvent *key)
{
    if (IsEnterKey(key)) {
        Guarded([this] { pExitCodCli(); })();
    } else if (key->key() == Qt::Key_F2) {
        // The top edge is the bottom of the code field in window coordinates: a field at y 60 with
        // height 24 puts the panel at y 84, across the full window width.
        pnlListaClientes->setGeometry(0, edCod->mapTo(this, QPoint(0, edCod->height())).y(), width(), 600);
        pnlListaClientes->raise();
        pnlListaClientes->show();
        pnlListaClientesEnter();
        return true;
    }
    return false;
}

// An empty condition reads all customers and ignores the value. Otherwise the condition must
// contain :T, as the value is only ever bound, while the condition goes into the SQL as it stands
// and so must be text fixed in the code. Each call replaces the rows of both customer grids.
int TfrmVenda::BuscaClientes(const QString &condicao, const QString &valor)
{
    TZQuery qryCliente(&fConexao);
    qryCliente.SQL.Add(QStringLiteral("select %1 from ARQCLIC").arg(kColunasCliente));
    if (!condicao.isEmpty())
        qryCliente.SQL.Add(QStringLiteral(" where ") + condicao);
    qryCliente.SQL.Add(QStringLiteral(" order by COMERC"));
    if (!condicao.isEmpty())
        qryCliente.ParamByName("T").SetAsString(valor);
    qryCliente.Open();
    const int linhas = CopiaLinhas(qryCliente, cdsClientes, kColunasCliente);
    dbListaCliente->Refresh();
    dbListaClientes->Refresh();
    return linhas;
}

bool TfrmVenda::fCarregaCli()
{
    const auto campo = [this](const char *nome) { return cdsClientes.FieldByName(QLatin1String(nome)).AsString(); };
    // Tested before any field is written, so a blocked customer leaves the header untouched here;
    // the callers then clear it. The current row must exist, which they check beforehand.
    if (fClienteBloqueado(campo("TIPO"))) {
        ShowMessage(kClienteBloqueado);
        return false;
    }
    edCod->setText(campo("CODIGO"));
    edCnpj->setText(campo("CGC"));
    edNome->setText(campo("COMERC").trimmed());
    edUF->setText(campo("UF"));
    edInscEstadual->setText(campo("IESTA"));
    return true;
}

void TfrmVenda::pExitCodCli()
{
    busca = QStringLiteral("CODIGO");
    // Brought to the five-position form and written back first, so that the comparison with antCod
    // and the search by equality both use that form.
    edCod->setText(fComZeros(edCod->text(), 5));
    atual = edCod->text();
    if (atual.isEmpty() || atual == antCod)
        return;
    // The row is loaded only when one was found. An unknown code and a blocked customer end alike,
    // with the customer fields cleared.
    if (BuscaClientes(QStringLiteral("CODIGO = :T"), atual) == 0 || !fCarregaCli())
        LimpaCliente();
}

// Nothing is searched when the text is empty or equal to the earlier one. Otherwise the count
// decides: with 3 matches the grid opens and the header waits for a pick, with 1 the header is
// filled at once, with 0 the customer is cleared.
void TfrmVenda::BuscaClientePorTexto(const QString &coluna, const QString &texto, const QString &anterior)
{
    atual = texto;
    if (texto.isEmpty() || texto == anterior)
        return;
    // Finds the text anywhere in the column, not just at its start. The column name is inserted
    // into the SQL, so it must come from the code, while the typed text is bound.
    const int linhas =
        BuscaClientes(QStringLiteral("position(:T in coalesce(%1, '')) > 0").arg(coluna), texto);
    if (linhas > 1) {
        const QPoint abaixo = edCod->mapTo(this, QPoint(0, edCod->height()));
        // Placed under the code field whichever field started the search. The grid is shown before
        // it gets the focus, as a hidden widget cannot hold it, and losing that focus hides it
        // again.
        dbListaCliente->setGeometry(abaixo.x(), abaixo.y(), 460, 120);
        dbListaCliente->raise();
        dbListaCliente->show();
        dbListaCliente->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (linhas == 1 && fCarregaCli())
        return;
    // Reached with no match and also with a single match that is blocked; in both cases the user
    // goes on from the name.
    LimpaCliente();
    edNome->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::edCnpjExit()
{
    busca = QStringLiteral("CNPJ");
    BuscaClientePorTexto(QStringLiteral("CGC"), edCnpj->text(), antCnpj);
}

void TfrmVenda::edNomeExit()
{
    busca = QStringLiteral("NOMECLI");
    BuscaClientePorTexto(QStringLiteral("COMERC"), edNome->text(), antNome);
}

// Common end of a pick in either customer grid. With no row to pick it returns early and leaves
// the grid open.
void TfrmVenda::ClienteEscolhido()
{
    if (cdsClientes.IsEmpty() || cdsClientes.FieldByName(QStringLiteral("CODIGO")).AsString().isEmpty())
        return;
    const bool aceito = fCarregaCli();
    // Both are hidden because the pick may come from either. This precedes the setFocus below:
    // hiding the focused widget makes Qt move the focus by itself, and the explicit call must have
    // the last word.
    dbListaCliente->hide();
    pnlListaClientes->hide();
    if (!aceito)
        LimpaCliente();
    (aceito ? edEmissao : edCod)->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::VoltaAoCampoDaBusca()
{
    // busca holds the last lookup made from a header field; the panel's own filters do not change
    // it. Any value other than the two tested, including empty, leads to the code.
    QLineEdit *campo = busca == u"CNPJ" ? edCnpj : busca == u"NOMECLI" ? edNome : edCod;
    campo->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::dbListaClienteDblClick() { ClienteEscolhido(); }

bool TfrmVenda::dbListaClienteKeyPress(QKeyEvent *key)
{
    if (IsEnterKey(key)) {
        ClienteEscolhido();
        return true;
    }
    // Only the CNPJ and the name are considered, since the code lookup never opens this grid.
    if (key->key() == Qt::Key_Escape) {
        (busca == u"CNPJ" ? edCnpj : edNome)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// The search panel.

void TfrmVenda::pnlListaClientesEnter()
{
    // The panel opens with the whole customer list, and the filters narrow it afterwards.
    BuscaClientes(QString(), QString());
    dbListaClientes->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::pnlListaClientesExit() { pnlListaClientes->hide(); }

// A filter left for a control outside the panel searches nothing: the panel
// hides, and a search would take the focus back to its grid.
void TfrmVenda::edLocCodExit()
{
    if (ExitLeaves(pnlListaClientes))
        return;
    edLocCod->setText(fComZeros(edLocCod->text(), 5));
    // No match brings the full list back and leaves the focus where it was going; a match takes
    // the focus to the grid, ready for Enter.
    if (BuscaClientes(QStringLiteral("CODIGO = :T"), edLocCod->text()) == 0)
        BuscaClientes(QString(), QString());
    else
        dbListaClientes->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::edLocCNPJExit()
{
    if (ExitLeaves(pnlListaClientes))
        return;
    // An empty filter counts as contained in any text, so leaving it blank lists all customers
    // through the first search.
    if (BuscaClientes(QStringLiteral("position(:T in coalesce(CGC, '')) > 0"), edLocCNPJ->text()) == 0)
        BuscaClientes(QString(), QString());
    else
        dbListaClientes->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::edlocNomeExit()
{
    if (ExitLeaves(pnlListaClientes))
        return;
    if (BuscaClientes(QStringLiteral("position(:T in coalesce(COMERC, '')) > 0"), edlocNome->text()) == 0)
        BuscaClientes(QString(), QString());
    else
        dbListaClientes->setFocus(Qt::OtherFocusReason);
}

void TfrmVenda::dbListaClientesDblClick() { ClienteEscolhido(); }

bool TfrmVenda::dbListaClientesKeyPress(QKeyEvent *key)
{
    if (IsEnterKey(key)) {
        ClienteEscolhido();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        // The panel needs no hide here: the focus moving outside it triggers the focusChanged
        // handler set in LigarEventosCliente.
        VoltaAoCampoDaBusca();
        return true;
    }
    return false;
}

// Payment.

void TfrmVenda::cbFormaPgtoEnter()
{
    // The list opens only if the combo still has the focus when the handler runs.
    if (cbFormaPgto->hasFocus())
        cbFormaPgto->showPopup();
}

void TfrmVenda::cbFormaPgtoExit()
{
    // An empty payment opens the list again on leaving; a filled one lets the user go on.
    if (cbFormaPgto->currentText().isEmpty())
        cbFormaPgto->showPopup();
}

// The carrier's match grid (edCodTranspExit fills cdsTransp).

void TfrmVenda::CopiaTransportadora()
{
    if (cdsTransp.IsEmpty() || cdsTransp.FieldByName(QStringLiteral("CODIGO")).AsString().isEmpty())
        return;
    // Code, name and plate are taken from the same row in one go, so what is shown and what the
    // note stores describe one carrier.
    codTranspMostrada = cdsTransp.FieldByName(QStringLiteral("CODIGO")).AsString();
    edCodTransp->setText(codTranspMostrada);
    edDescTransp->setText(cdsTransp.FieldByName(QStringLiteral("COMERC")).AsString());
    MostraPlaca(cdsTransp.FieldByName(QStringLiteral("PLACA")).AsString());
}

void TfrmVenda::MostraPlaca(const QString &texto) { SetMaskedText(edPlacaUFTransp, PlacaExibida(texto)); }

QString TfrmVenda::PlacaDigitada() const { return PlacaGravada(MaskedText(edPlacaUFTransp)); }

void TfrmVenda::edPlacaUFTranspExit()
{
    const QString texto = MaskedText(edPlacaUFTransp);
    // A blank plate is accepted as it is; only a filled one has to read as a plate.
    if (PlacaEmBranco(texto))
        return;
    if (const std::optional<TPlacaVeiculo> placa = PlacaVeiculo(texto))
        SetMaskedText(edPlacaUFTransp, TextoPlacaCadastro(*placa));   // upper case
    else
        RecusaCampo(edPlacaUFTransp, kPlacaInvalida);
}

// A pick in the grid: the carrier copied, the focus on to its name.
void TfrmVenda::dbListaTranspDblClick()
{
    // Repeats the test made in CopiaTransportadora so that, with nothing to pick, the focus stays
    // in the grid as well.
    if (cdsTransp.FieldByName(QStringLiteral("CODIGO")).AsString().isEmpty())
        return;
    CopiaTransportadora();
    // Moving the focus also closes the grid, through dbListaTranspExit.
    edDescTransp->setFocus(Qt::OtherFocusReason);
}

bool TfrmVenda::dbListaTranspKeyPress(QKeyEvent *key)
{
    if (IsEnterKey(key)) {
        dbListaTranspDblClick();
        return true;
    }
    // Leaving without a pick keeps "O PROPRIO", which edCodTranspExit set before it opened the
    // grid.
    if (key->key() == Qt::Key_Escape) {
        edCodTransp->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void TfrmVenda::dbListaTranspExit() { dbListaTransp->hide(); }

void TfrmVenda::edCodTranspExit()
{
    const QString texto = edCodTransp->text();
    // A search that finds no single carrier leaves "O PROPRIO" shown and
    // stored, never the name of one carrier with the code of another.
    const auto propria = [this] {
        codTranspMostrada.clear();
        edDescTransp->setText(kTransportadoraPropria);
        edPlacaUFTransp->clear();
    };
    // Done before the search, so that a blank code, no match, an abandoned grid or a query that
    // fails all leave the same state. Only CopiaTransportadora replaces it.
    propria();
    if (texto.trimmed().isEmpty())
        return;
    const TBuscaTransportadora b = fBuscaTransportadora(texto);
    TZQuery qryTransp(&fConexao);
    // A document is matched whole, any other text by containment. Only the stored side is
    // normalised in the SQL, "12.345.678/0001-90" becoming "12345678000190", so b.documento must
    // already be without punctuation and in upper case.
    if (b.documento) {
        // The stored CGC compared without its punctuation (dots, slash, hyphen, blanks).
        qryTransp.SQL.Add(QStringLiteral("select %1 from ARQCLIT where upper(replace(replace(replace(replace("
                                         "coalesce(CGC, ''), '.', ''), '/', ''), '-', ''), ' ', '')) = "
                                         "cast(:DOC as varchar(18))").arg(kColunasTransp));
    } else {
        // The one-row subquery gives the value a type and a name once, so both position tests
        // share a single bound parameter.
        qryTransp.SQL.Add(QStringLiteral("select %1 from ARQCLIT, (select cast(:T as varchar(100)) as T from "
                                         "rdb$database) where position(T in coalesce(COMERC, '')) > 0 "
                                         "or position(T in coalesce(CGC, '')) > 0").arg(kColunasTransp));
        // The code is one more alternative, not a replacement: a typed number can match one
        // carrier by code and others by part of the CGC, and then the grid opens.
        if (b.codigo)
            qryTransp.SQL.Add(QStringLiteral(" or CODIGO = cast(:COD as varchar(5))"));
    }
    qryTransp.SQL.Add(QStringLiteral(" order by COMERC"));
    // The values bound once the statement is whole.
    if (b.documento)
        qryTransp.ParamByName("DOC").SetAsString(*b.documento);
    else
        qryTransp.ParamByName("T").SetAsString(b.contem.left(100));
    // Relies on b.codigo being empty whenever b.documento is set, because only the containment
    // statement has :COD.
    if (b.codigo)
        qryTransp.ParamByName("COD").SetAsString(*b.codigo);
    qryTransp.Open();
    const int linhas = CopiaLinhas(qryTransp, cdsTransp, kColunasTransp);
    dbListaTransp->Refresh();
    // The typed text is selected so that the next keystroke replaces it; the note meanwhile keeps
    // "O PROPRIO".
    if (linhas == 0) {
        edCodTransp->selectAll();
        edCodTransp->setFocus(Qt::OtherFocusReason);
    } else if (linhas == 1) {
        CopiaTransportadora();
    } else {
        // Several matches: nothing is copied until the user picks a row, so the carrier code to be
        // stored stays empty while the grid is open.
        const QPoint abaixo = edCodTransp->mapTo(this, QPoint(0, edCodTransp->height()));
        dbListaTransp->setGeometry(abaixo.x(), abaixo.y(), 600, 120);
        dbListaTransp->raise();
        dbListaTransp->show();
        dbListaTransp->setFocus(Qt::OtherFocusReason);
    }
}
