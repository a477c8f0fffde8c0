/*
 * Adapts the shared register window to the products in ITENS: a definition renames the key
 * columns, the constructor ties each extra field to its column, and two overrides convert amounts
 * between text and stored value. Leaving a price, coefficient or ICMS field rewrites its number.
 * Leaving the fiscal class, CEST, supplier or cClassTrib field empty opens a pick list, whose
 * choice is written back to the field. Nothing is validated for storing until ValorGravado runs,
 * and what it throws is meant to stop the store.
 */
#include "registers/frm_cad_produto.h"

#include "registers/register_codes.h"

#include "fiscal/codes/ibscbs_tables.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/core/number_format.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "platform/ui/edits.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/error_report.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_helpers.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The amount columns: their display mask and the mask of a field being left.
struct TNumero {
    const char *coluna;
    const char *exibido;
    const char *reescrito;
};
constexpr TNumero kNumeros[] = {
    {"VENDA", "0.00", "0.00"},
    {"COEFI", "0.0000", "0.0000"},
    {"ICMG", "0.00", "00.00"},
    {"PREDBC", "0.00##", "0.00##"},
    {"PREDBCST", "0.00##", "0.00##"},
};

// Finds the masks of an amount column. Null means the column is not an amount, and both overrides
// below use that to fall back on other handling.
const TNumero *Numero(const QString &coluna)
{
    for (const TNumero &n : kNumeros)
        if (coluna == QLatin1String(n.coluna))
            return &n;
    return nullptr;
}

// The definition is built in a free function because the base constructor needs it before any
// member of the product window exists.
TDefCadastro DefProduto()
{
    TDefCadastro d{QStringLiteral("TfrmCadProduto"), QStringLiteral("CADASTRO DE PRODUTO"), QStringLiteral("ITENS"),
                   QStringLiteral("SEQ_PROD"), true, QStringLiteral("Erro ao Gravar Produto"), 0};
    d.enderecos = false;
    d.colCodigo = QStringLiteral("CODIG");
    d.colNome = QStringLiteral("DESCR");
    d.rotuloNome = QStringLiteral("DESCRIÇÃO");
    d.larguraCodigo = 13;
    d.preenchimento = u' ';
    d.codigoFixoNovo = true;
    d.alturaLista = 138;
    d.colunasLista = {{QStringLiteral("CODIG"), QString()},
                      {QStringLiteral("BARRAC"), QStringLiteral("COD. BARRA")},
                      {QStringLiteral("DESCR"), QStringLiteral("DESCRIÇÃO")}};
    return d;
}

// Every row of a query, one text per column.
std::vector<QStringList> Linhas(TZQuery &q, const QString &sql, const QStringList &colunas)
{
    // The host's query is shared, so an earlier result is closed and its text cleared first; Add
    // appends, and would otherwise extend the former statement.
    q.Close();
    q.SQL.Clear();
    q.SQL.Add(sql);
    q.Open();
    std::vector<QStringList> r;
    // The rows are copied out, so the pick list does not depend on the query staying open.
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList l;
        for (const QString &c : colunas)
            l << q.FieldByName(c).AsString();
        r.push_back(l);
    }
    return r;
}

} // namespace

// The product code and description are second names for the base's own code and name fields, so
// the limits set here act on the controls the base works with.
TfrmCadProduto::TfrmCadProduto(TPrincipalCadastro principal, QWidget *owner)
    : TfrmCadastro(DefProduto(), std::move(principal), owner), edCodProd(edCodCli), edDescProd(edNomeCli)
{
    edCodProd->setMaxLength(13);
    WideEnoughFor(edCodProd, QString(13, u'0'));
    edDescProd->setMaxLength(120);
    // A maximum of 0 sets no length limit, which is how the ICMS field is made.
    auto digitos = [this](int max) {
        auto *ed = new QLineEdit(pnlDados);
        SetDigitsOnly(ed);
        if (max > 0)
            ed->setMaxLength(max);
        return ed;
    };
    auto valor = [this] {
        auto *ed = new QLineEdit(pnlDados);
        SetDigitsAndComma(ed);
        return ed;
    };
    edCodBarra = NovoTexto(14);
    edUnProd = NovoTexto(3);
    edPrVenda = valor();
    edClFiscal = digitos(13);
    edCFOP = digitos(4);
    edCST = digitos(3);
    edCSOSN = digitos(3);
    edICMS = digitos(0);
    edCstPis = digitos(3);
    edCstCofins = digitos(3);
    edCEST = digitos(7);
    edCoefi = valor();
    edFornecedor = NovoTexto(200);
    edCstIbsCbs = digitos(3);
    edClassTrib = digitos(6);
    edRedBC = valor();
    edRedBCST = valor();
    AdicionarCampo(QStringLiteral("COD. BARRA"), QStringLiteral("BARRAC"), edCodBarra);
    AdicionarCampo(QStringLiteral("UN. PROD"), QStringLiteral("UNITA"), edUnProd);
    AdicionarCampo(QStringLiteral("PR. VENDA"), QStringLiteral("VENDA"), edPrVenda);
    AdicionarCampo(QStringLiteral("CL. FISCAL"), QStringLiteral("CLFISCAL"), edClFiscal);
    AdicionarCampo(QStringLiteral("CFOP"), QStringLiteral("CFOP"), edCFOP);
    AdicionarCampo(QStringLiteral("CST"), QStringLiteral("CST"), edCST);
    AdicionarCampo(QStringLiteral("CSOSN"), QStringLiteral("CSTS"), edCSOSN);
    AdicionarCampo(QStringLiteral("ICMS"), QStringLiteral("ICMG"), edICMS);
    AdicionarCampo(QStringLiteral("% RED. BC ICMS"), QStringLiteral("PREDBC"), edRedBC);
    AdicionarCampo(QStringLiteral("% RED. BC ST"), QStringLiteral("PREDBCST"), edRedBCST);
    AdicionarCampo(QStringLiteral("CST PIS"), QStringLiteral("CSTPIS"), edCstPis);
    AdicionarCampo(QStringLiteral("CST COFINS"), QStringLiteral("CSTCOFINS"), edCstCofins);
    AdicionarCampo(QStringLiteral("CEST"), QStringLiteral("CEST"), edCEST);
    AdicionarCampo(QStringLiteral("T. CONV."), QStringLiteral("COEFI"), edCoefi);
    AdicionarCampo(QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), edFornecedor);
    AdicionarCampo(QStringLiteral("CST IBS/CBS"), QStringLiteral("CST_IBSCBS"), edCstIbsCbs);
    AdicionarCampo(QStringLiteral("CCLASSTRIB"), QStringLiteral("CCLASSTRIB"), edClassTrib);

    // Each pick list is tied to one field: the exit handler of that field supplies the rows
    // through Mostrar, and the callback given here writes the chosen row back. The lists come
    // after the fields because they take the field's pointer.
    dbListaNCM = std::make_unique<TListaEscolha>(
        this, edClFiscal, std::vector<std::pair<QString, QString>>{{"N1", ""}, {"N3", "DESCRICAO"}});
    dbListaNCM->SetOnEscolha([this](const TClientDataSet &l) { edClFiscal->setText(l.FieldByName("N1").AsString()); });
    dbListaCEst = std::make_unique<TListaEscolha>(
        this, edCEST, std::vector<std::pair<QString, QString>>{{"CEST", ""}, {"NCM", ""}});
    dbListaCEst->SetOnEscolha([this](const TClientDataSet &l) { edCEST->setText(l.FieldByName("CEST").AsString()); });
    dbListaFornecedor = std::make_unique<TListaEscolha>(
        this, edFornecedor, std::vector<std::pair<QString, QString>>{{"CODIGO", ""}, {"COMERC", ""}});
    dbListaFornecedor->SetOnEscolha([this](const TClientDataSet &l) {
        // The supplier is kept as one text of code and name, in a form like 00003 - ACME. A code
        // that is not a number converts to 0 here without an error.
        edFornecedor->setText(CodigoCadastro(l.FieldByName("CODIGO").AsString().trimmed().toLongLong()) +
                              QStringLiteral(" - ") + l.FieldByName("COMERC").AsString());
    });

    dbListaClassTrib = std::make_unique<TListaEscolha>(
        this, edClassTrib,
        std::vector<std::pair<QString, QString>>{{"CCLASSTRIB", ""}, {"CST", ""}, {"NOME", ""}});
    // The choice sets the class and its CST together, so the two cannot come from different rows
    // of the table.
    dbListaClassTrib->SetOnEscolha([this](const TClientDataSet &l) {
        edClassTrib->setText(l.FieldByName("CCLASSTRIB").AsString());
        edCstIbsCbs->setText(l.FieldByName("CST").AsString());
    });

    // These three exits go without Guarded, as Reescreve tries the conversion before it rewrites
    // anything.
    SetOnExit(edPrVenda, [this] { edPrVendaExit(); });
    SetOnExit(edCoefi, [this] { edCoefiExit(); });
    SetOnExit(edICMS, [this] { edICMSExit(); });
    SetOnExit(edClFiscal, Guarded([this] { edClFiscalExit(); }));
    SetOnExit(edCEST, Guarded([this] { edCESTExit(); }));
    SetOnExit(edFornecedor, Guarded([this] { edFornecedorExit(); }));
    SetOnExit(edClassTrib, Guarded([this] { edClassTribExit(); }));
    btLimparClick();   // the code field read-only from the start
}

TfrmCadProduto::~TfrmCadProduto() = default;

namespace {

// A field left with an amount that does not convert keeps its text; the store refuses it.
void Reescreve(QLineEdit *ed, const char *mascara)
{
    // This only receives the trial conversion; the new text is made from the field's own text. An
    // empty field stays empty and does not turn into a zero.
    double v = 0;
    if (!ed->text().trimmed().isEmpty() && TryStrToFloat(ed->text().trimmed(), v))
        ed->setText(NumeroReescrito(ed->text(), QLatin1String(mascara)));
}

} // namespace

void TfrmCadProduto::edPrVendaExit() { Reescreve(edPrVenda, "0.00"); }
void TfrmCadProduto::edCoefiExit() { Reescreve(edCoefi, "0.0000"); }
// The mask pads a rate of one digit, so 7 gets a leading zero on leaving the field, while the same
// rate read from the table is shown without it.
void TfrmCadProduto::edICMSExit() { Reescreve(edICMS, "00.00"); }

void TfrmCadProduto::edClFiscalExit()
{
    // A class already typed is accepted as it stands; the list is only a help for an empty field.
    if (!edClFiscal->text().isEmpty())
        return;
    // ncm.dbf of the legacy folder, every live row; the name in any case.
    std::vector<QStringList> linhas;
    // Without a legacy connection the rows stay empty, and the list is given none.
    if (Principal().adConexao) {
        for (const dbf::DbfRecord &r : Principal().adConexao->Table(QStringLiteral("ncm")).Select())
            linhas.push_back({r.Value(QStringLiteral("N1")).toString().trimmed(),
                              r.Value(QStringLiteral("N3")).toString().trimmed()});
    }
    dbListaNCM->Mostrar(linhas);
}

void TfrmCadProduto::edCESTExit()
{
    if (!edCEST->text().isEmpty())
        return;
    dbListaCEst->Mostrar(Linhas(*Principal().qryConsultaFB, QStringLiteral("select CEST, NCM from CEST"),
                                {QStringLiteral("CEST"), QStringLiteral("NCM")}));
}

void TfrmCadProduto::edFornecedorExit()
{
    // With a supplier filled in, the focus goes to the save button and not on to the next field.
    if (!edFornecedor->text().isEmpty()) {
        btGravar->setFocus(Qt::OtherFocusReason);
        return;
    }
    dbListaFornecedor->Mostrar(Linhas(*Principal().qryConsultaFB,
                                      QStringLiteral("select CODIGO, COMERC from ARQFOR order by CODIGO"),
                                      {QStringLiteral("CODIGO"), QStringLiteral("COMERC")}));
}

// An empty cClassTrib shows the codes valid today in an NF-e or an NFC-e;
// a code of the table brings its CST.
void TfrmCadProduto::edClassTribExit()
{
    const QString codigo = edClassTrib->text().trimmed();
    if (!codigo.isEmpty()) {
        // A code the table does not know leaves the CST as it was and raises no message.
        if (const TClassTribIbsCbs *c = ClassTribIbsCbs(codigo))
            edCstIbsCbs->setText(c->cst);
        return;
    }
    // The date is taken once, so every row is judged by the same day. Being allowed in either of
    // the two models is enough for a row to be listed.
    const QDate hoje = QDate::currentDate();
    std::vector<QStringList> linhas;
    for (const TClassTribIbsCbs &c : TabelaClassTribIbsCbs())
        if (c.ValidoEm(hoje) && (c.PermitidoNoModelo(55) || c.PermitidoNoModelo(65)))
            linhas.push_back({c.codigo, c.cst, c.nome});
    dbListaClassTrib->Mostrar(linhas);
}

// Turns a field's text into the value for its column, and throws when the text cannot be stored.
// The order of the tests matters: both reductions are also amount columns, and if the general
// amount case came first, an empty reduction would fail to convert and never count as 0.
QVariant TfrmCadProduto::ValorGravado(const TCampo &campo) const
{
    if (campo.controle == edRedBC || campo.controle == edRedBCST) {
        // A reduction left empty is none; one of 100 % or more leaves no base.
        const QString texto = static_cast<QLineEdit *>(campo.controle)->text().trimmed();
        const double p = texto.isEmpty() ? 0 : StrToFloat(texto);
        // The accepted range includes 0 and excludes 100: 33.33 passes, while -1 and 100 are
        // refused with the field's label and the typed text in the message.
        if (p < 0 || p >= 100)
            throw EConvertError(QStringLiteral("%1: REDUÇÃO DE %2 % FORA DE 0 A 100").arg(campo.controle == edRedBC ? QStringLiteral("% RED. BC ICMS")
                                                                                  : QStringLiteral("% RED. BC ST"),
                                                                texto));
        return p;
    }
    // Unlike a reduction, an empty price, coefficient or ICMS rate does not convert, so the
    // exception keeps the product from being stored without it.
    if (Numero(campo.coluna))
        return StrToFloat(static_cast<QLineEdit *>(campo.controle)->text().trimmed());
    if (campo.controle == edClFiscal)
        return edClFiscal->text().trimmed();
    return TfrmCadastro::ValorGravado(campo);
}

// The opposite direction of ValorGravado: formats a stored amount by its display mask. A reduction
// shows at least two decimals and at most four, so 10 gets two and 33.3333 keeps all four.
QString TfrmCadProduto::TextoExibido(const TCampo &campo, const QVariant &valor) const
{
    const TNumero *n = Numero(campo.coluna);
    if (!n)
        return TfrmCadastro::TextoExibido(campo, valor);
    // A null would convert to 0 and look like an amount somebody had entered, so it is shown as an
    // empty field.
    if (valor.isNull() || valor.toString().trimmed().isEmpty())
        return QString();
    return FormatFloat(QLatin1String(n->exibido), valor.toDouble());
}

void TfrmCadProduto::ErroGravar(const std::exception &erro)
{
    // The form keeps the product and its state, and the counter is not written.
    ShowFailure(QStringLiteral("ERRO AO GRAVAR"), erro);
}
