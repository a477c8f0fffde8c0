/*
 * Saves, reads and deletes a goods receipt: one header row in COMPRAS_CAP and its lines in
 * COMPRAS_ITENS, joined by REG. Saving writes the header first to learn REG, then takes the old
 * lines and their stock back, and only then writes the new lines and moves their stock. Deleting
 * uses the same step for taking lines back. Two tables tie the columns to the item list and to the
 * computed totals, and they drive the SQL text, the parameters and the reading, so that these stay
 * in step. Saving and deleting each run inside one transaction.
 */
#include "registers/goods_receipt_store.h"

#include "data/stock_movement.h"
#include "fiscal/core/number_format.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace {

// How a column of COMPRAS_ITENS is kept in the item list.
enum class TTipo { Texto, Float, TextoValor, Valor };   // Valor: an exact amount (Currency)

// Ties a column of COMPRAS_ITENS to a field of the item list; tipo picks the conversion in both
// directions.
struct TColunaItem {
    const char *coluna;
    const char *campo;
    TTipo tipo;
};

// The insert, its parameters and the reading all run from this table, so a new line column needs a
// row here and a field of that name in the item list. The two names often differ, as in ALIQCOFINS
// and COF_AKIQ. SEQ and FORNECEDOR have no row and are not stored with the line.
constexpr TColunaItem kColunasItens[] = {
    {"COD_PROD", "CODPROD", TTipo::Texto},     {"DESC_PROD", "DESC_PROD", TTipo::Texto},
    {"QUANT", "QUANT", TTipo::Float},          {"V_UNIT", "V_UNIT", TTipo::Float},
    {"V_TOTAL", "V_TOTAL", TTipo::Float},      {"BICMS", "VBC", TTipo::TextoValor},
    {"ALIQICMS", "pICMS", TTipo::TextoValor},  {"VLRICMS", "vICMS", TTipo::TextoValor},
    {"BICMS_ST", "BICMS_ST", TTipo::Float},    {"MVA_ICMS_ST", "MVAST", TTipo::Float},
    {"ALIQICMS_ST", "ALIQST", TTipo::Float},   {"VLRICMS_ST", "VLRICMS_ST", TTipo::Float},
    {"BPIS", "PIS_BC", TTipo::TextoValor},     {"ALIQPIS", "PIS_ALIQ", TTipo::TextoValor},
    {"VLRPIS", "PIS_VALOR", TTipo::TextoValor}, {"CST", "CST", TTipo::Texto},
    {"CST_PIS", "PIS_CST", TTipo::Texto},      {"CST_COFINS", "COF_CST", TTipo::Texto},
    {"CFOP", "CFOP", TTipo::Texto},            {"BCOFINS", "COF_BC", TTipo::TextoValor},
    {"ALIQCOFINS", "COF_AKIQ", TTipo::TextoValor}, {"VLRCOFINS", "COF_VALOR", TTipo::TextoValor},
    {"BIPI", "BIPI", TTipo::Float},            {"ALIQIPI", "ALIQ_IPI", TTipo::Float},
    {"VLRIPI", "VLR_IPI", TTipo::Float},       {"FRETE_RAT", "FRETE", TTipo::Float},
    {"SEGURO_RAT", "SEGURO", TTipo::Float},    {"DESCONTO", "vDesc", TTipo::TextoValor},
    {"OUTROS_RAT", "OUTROS", TTipo::Float},    {"CST_IPI", "CST_IPI", TTipo::Texto},
    {"RED_BC", "REDBC", TTipo::Float},         {"RED_BC_ST", "REDBC_ST", TTipo::Float},
    {"CST_IBSCBS", "CST_IBSCBS", TTipo::Texto}, {"CCLASSTRIB", "CCLASSTRIB", TTipo::Texto},
    {"BC_IBSCBS", "BC_IBSCBS", TTipo::Valor},  {"ALIQ_IBSUF", "P_IBSUF", TTipo::Valor},
    {"VLR_IBSUF", "V_IBSUF", TTipo::Valor},    {"ALIQ_IBSMUN", "P_IBSMUN", TTipo::Valor},
    {"VLR_IBSMUN", "V_IBSMUN", TTipo::Valor},  {"ALIQ_CBS", "P_CBS", TTipo::Valor},
    {"VLR_CBS", "V_CBS", TTipo::Valor},
};

// The computed totals and their header columns.
struct TColunaTotal {
    const char *coluna;
    Currency TTotaisEntrada::*valor;
};
// These hold what the lines add up to, while the INFO_ columns of kTotaisNF hold what was typed:
// TOTAL_PROD against INFO_TOTPROD. Both sets go into one statement, so no column may appear in
// both. The computed IPI base, PIS and COFINS have no column here.
constexpr TColunaTotal kColunasTotais[] = {
    {"TOTAL", &TTotaisEntrada::compra},      {"BICMS", &TTotaisEntrada::bcIcms},
    {"VLRICMS", &TTotaisEntrada::vIcms},     {"VLRIPI", &TTotaisEntrada::vIpi},
    {"BICMS_ST", &TTotaisEntrada::bcIcmsSt}, {"VLRICMS_ST", &TTotaisEntrada::vIcmsSt},
    {"TOTAL_PROD", &TTotaisEntrada::produtos}, {"VLRFRETE", &TTotaisEntrada::frete},
    {"VLRSEGURO", &TTotaisEntrada::seguro},  {"VLRDESCONTO", &TTotaisEntrada::desconto},
    {"VLROUTRAS", &TTotaisEntrada::outras},
};

QString L(const char *s) { return QLatin1String(s); }

// One SQL statement with its own query. Exec and Abre return a reference to that query, so the
// command must be a named variable for as long as its rows or returned values are read; a
// temporary will do only when the result is ignored.
class TComando {
public:
    TComando(TZConnection &con, const QString &sql) : q_(&con) { q_.SQL.Add(sql); }
    TComando &Param(const QString &nome, const QVariant &valor)
    {
        q_.ParamByName(nome).SetValue(valor);
        return *this;
    }
    TZQuery &Exec()
    {
        q_.ExecSQL();
        return q_;
    }
    TZQuery &Abre()
    {
        q_.Open();
        return q_;
    }

private:
    TZQuery q_;
};


// Finds the key that joins a header to its lines, or nullopt when there is no such receipt. Both
// values are trimmed just as GravaCabecalho trims them on writing, so the lookup matches what was
// saved.
std::optional<int> Reg(TZConnection &con, const QString &documento, const QString &fornec)
{
    TComando cmd(con, QStringLiteral("select REG from COMPRAS_CAP where DOCUMENTO = :DOC and FORNEC = :FORNEC"));
    cmd.Param(QStringLiteral("DOC"), documento.trimmed())
        .Param(QStringLiteral("FORNEC"), fornec.trimmed());
    TZQuery &q = cmd.Abre();
    if (q.IsEmpty())
        return std::nullopt;
    q.First();
    return static_cast<int>(q.FieldByName(QStringLiteral("REG")).AsInteger());
}

// The stock of the stored lines taken back, then the lines removed.
void RetiraItens(TZConnection &con, int reg)
{
    // The quantities come from the stored lines, not from the list on screen, so the stock goes
    // back by exactly what was saved even if the user has changed the lines since. This must be
    // read before the delete below.
    TComando cmd(con, QStringLiteral("select COD_PROD, QUANT from COMPRAS_ITENS where REG = :REG"));
    cmd.Param(QStringLiteral("REG"), reg);
    TZQuery &q = cmd.Abre();
    // The sign is turned: a stored line of 10 moves the stock by -10.
    for (q.First(); !q.Eof(); q.Next())
        Estoque::Move(con, q.FieldByName(QStringLiteral("COD_PROD")).AsString(),
                      -q.FieldByName(QStringLiteral("QUANT")).AsFloat());
    TComando(con, QStringLiteral("delete from COMPRAS_ITENS where REG = :REG"))
        .Param(QStringLiteral("REG"), reg)
        .Exec();
}

// The rate, margin and reduction columns: NUMERIC(4,2), two decimals below
// 100. The driver would store a larger value wrapped, so the save refuses it.
bool Taxa(const char *coluna)
{
    // Names of columns, not of list fields: ALIQICMS, not pICMS.
    static const QStringList taxas = {"ALIQICMS", "MVA_ICMS_ST", "ALIQICMS_ST", "ALIQPIS",
                                      "ALIQCOFINS", "ALIQIPI",     "RED_BC",      "RED_BC_ST"};
    return taxas.contains(QLatin1String(coluna));
}

void ConfereTaxa(const char *coluna, double valor, int linha)
{
    // Written as a negated "less than" so that a NaN is refused too. 99.99 passes; 100 and -100
    // both raise the error, which names the line and the column.
    if (Taxa(coluna) && !(std::abs(valor) < 100))
        throw std::runtime_error(QStringLiteral("Item %1: %2 = %3 não cabe na coluna (menor que 100)")
                                     .arg(linha)
                                     .arg(QLatin1String(coluna), FloatToStr(valor))
                                     .toStdString());
}

// Each parameter bears the name of its column, giving "(REG, COD_PROD, ...) values (:REG,
// :COD_PROD, ...)"; GravaItens binds by these names.
QString InsertItem()
{
    QStringList colunas{QStringLiteral("REG")}, params{QStringLiteral(":REG")};
    for (const TColunaItem &c : kColunasItens) {
        colunas << L(c.coluna);
        params << u':' + L(c.coluna);
    }
    return QStringLiteral("insert into COMPRAS_ITENS (%1) values (%2)").arg(colunas.join(u", "), params.join(u", "));
}

void GravaItens(TZConnection &con, int reg, TClientDataSet &cds)
{
    const QString sql = InsertItem();
    // Counted from 1, for the error message of ConfereTaxa.
    int linha = 0;
    for (cds.First(); !cds.Eof(); cds.Next()) {
        ++linha;
        TComando ins(con, sql);
        ins.Param(QStringLiteral("REG"), reg);
        for (const TColunaItem &c : kColunasItens) {
            const TField &f = cds.FieldByName(L(c.campo));
            if (c.tipo == TTipo::Texto) {
                ins.Param(L(c.coluna), f.AsString());
                continue;
            }
            if (c.tipo == TTipo::Valor) {
                // Handed over as Currency, with no double in between.
                ins.Param(L(c.coluna), QVariant::fromValue(f.AsCurrency()));
                continue;
            }
            // A text amount is read by the same ValorTexto as in CalculaTotais, so an empty text
            // is stored as 0 and a text that is no number stops the save.
            const double v = c.tipo == TTipo::Float ? f.AsFloat() : ValorTexto(f.AsString(), L(c.campo)).ToDouble();
            ConfereTaxa(c.coluna, v, linha);
            ins.Param(L(c.coluna), v);
        }
        ins.Exec();
        // The counterpart of RetiraItens: the line's quantity enters the stock with its own sign,
        // once the line has been inserted.
        Estoque::Move(con, cds.FieldByName(QStringLiteral("CODPROD")).AsString(),
                      cds.FieldByName(QStringLiteral("QUANT")).AsFloat());
    }
}

// Inserts or updates the header and returns its REG, which the lines need. The computed totals are
// taken from cab as they are, so the caller must have worked them out from the same item list it
// passes to GravaEntrada.
int GravaCabecalho(TZConnection &con, bool novo, const TCabecalhoEntrada &cab)
{
    // DOCUMENTO and FORNEC must stay the first two, because the update skips them by position.
    QStringList colunas = {"DOCUMENTO", "FORNEC", "DATA_EMISSAO", "CHAVE_NFE", "SERIE_NF", "MODELO_NF"};
    for (const TColunaTotal &c : kColunasTotais)
        colunas << L(c.coluna);
    for (const TTotalNF &t : kTotaisNF)
        colunas << L(t.coluna);
    QString sql;
    if (novo) {
        QStringList params;
        for (const QString &c : colunas)
            params << u':' + c;
        // DATA and HORA are set on insert only, so a later update keeps the moment of the first
        // save. The new REG comes back from the statement itself.
        sql = QStringLiteral("insert into COMPRAS_CAP (DATA, HORA, %1) values (:DATA, :HORA, %2) returning REG")
                  .arg(colunas.join(u", "), params.join(u", "));
    } else {
        QStringList sets;
        // The first two columns are the key in the where clause; they are left out of the set list
        // but still bound below.
        for (const QString &c : colunas.mid(2))
            sets << c + QStringLiteral(" = :") + c;
        sql = QStringLiteral("update COMPRAS_CAP set %1 where DOCUMENTO = :DOCUMENTO and FORNEC = :FORNEC")
                  .arg(sets.join(u", "));
    }
    TComando cmd(con, sql);
    if (novo) {
        // The clock is read once, so date and time belong to the same moment even around midnight.
        const QDateTime agora = QDateTime::currentDateTime();
        cmd.Param(QStringLiteral("DATA"), agora.date()).Param(QStringLiteral("HORA"), agora.time());
    }
    cmd.Param(QStringLiteral("DOCUMENTO"), cab.documento.trimmed())
        .Param(QStringLiteral("FORNEC"), cab.fornec.trimmed())
        .Param(QStringLiteral("DATA_EMISSAO"), cab.emissao)
        .Param(QStringLiteral("CHAVE_NFE"), cab.chave.trimmed())
        .Param(QStringLiteral("SERIE_NF"), cab.serie.trimmed())
        .Param(QStringLiteral("MODELO_NF"), cab.modelo.trimmed());
    for (const TColunaTotal &c : kColunasTotais)
        cmd.Param(L(c.coluna), QVariant::fromValue(cab.calculados.*c.valor));
    // informados follows the order of kTotaisNF, so entry 0 goes to INFO_TOTPROD and entry 13 to
    // INFO_VOUTROS.
    for (int i = 0; i < kQtdTotaisNF; ++i)
        cmd.Param(L(kTotaisNF[i].coluna), QVariant::fromValue(cab.informados[size_t(i)]));
    TZQuery &q = cmd.Exec();
    if (novo)
        return static_cast<int>(q.FieldByName(QStringLiteral("REG")).AsInteger());
    // The update gives no REG back, so it is looked up by the key. Finding none means the update
    // matched no receipt, and the error stops the save before any line is touched.
    const std::optional<int> reg = Reg(con, cab.documento, cab.fornec);
    if (!reg)
        throw std::runtime_error("Entrada não Encontrada!");
    return *reg;
}

} // namespace

// The order matters: the header gives REG, and the old lines must go before the new ones are
// written, since RetiraItens removes whatever is stored under that REG. Commit is reached only
// when all three steps have returned without an exception.
void GravaEntrada(TZConnection &con, bool novo, const TCabecalhoEntrada &cab, TClientDataSet &cdsItens)
{
    TZTransaction t(con);
    const int reg = GravaCabecalho(con, novo, cab);
    RetiraItens(con, reg);
    GravaItens(con, reg, cdsItens);
    t.Commit();
}

bool ExcluiEntrada(TZConnection &con, const QString &documento, const QString &fornec)
{
    TZTransaction t(con);
    const std::optional<int> reg = Reg(con, documento, fornec);
    // Nothing has been changed at this point, so leaving without a commit loses nothing.
    if (!reg)
        return false;
    // Comes before the header is deleted, as the stock can only be given back while the lines are
    // still stored.
    RetiraItens(con, *reg);
    TComando(con, QStringLiteral("delete from COMPRAS_CAP where DOCUMENTO = :DOC and FORNEC = :FORNEC"))
        .Param(QStringLiteral("DOC"), documento.trimmed())
        .Param(QStringLiteral("FORNEC"), fornec.trimmed())
        .Exec();
    t.Commit();
    return true;
}

bool EntradaExiste(TZConnection &con, const QString &documento, const QString &fornec)
{
    TComando cmd(con, QStringLiteral("select REG from COMPRAS_CAP where DOCUMENTO = :DOC and FORNEC = :FORNEC"));
    cmd.Param(QStringLiteral("DOC"), documento)
        .Param(QStringLiteral("FORNEC"), fornec);
    TZQuery &q = cmd.Abre();
    return !q.IsEmpty();
}

std::optional<TEntradaGravada> LeEntrada(TZConnection &con, const QString &documento, const QString &fornec)
{
    // Built from kTotaisNF, so each typed total read further down is sure to be in the select.
    QStringList colunas = {"REG", "DATA_EMISSAO", "CHAVE_NFE", "SERIE_NF", "MODELO_NF"};
    for (const TTotalNF &t : kTotaisNF)
        colunas << L(t.coluna);
    TComando cmd(con, QStringLiteral("select %1 from COMPRAS_CAP where DOCUMENTO = :DOC and FORNEC = :FORNEC")
                          .arg(colunas.join(u", ")));
    cmd.Param(QStringLiteral("DOC"), documento)
        .Param(QStringLiteral("FORNEC"), fornec);
    TZQuery &q = cmd.Abre();
    if (q.IsEmpty())
        return std::nullopt;
    q.First();
    TEntradaGravada e;
    e.reg = static_cast<int>(q.FieldByName(QStringLiteral("REG")).AsInteger());
    e.emissao = q.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate();
    e.chave = q.FieldByName(QStringLiteral("CHAVE_NFE")).AsString();
    e.serie = q.FieldByName(QStringLiteral("SERIE_NF")).AsString();
    e.modelo = q.FieldByName(QStringLiteral("MODELO_NF")).AsString();
    for (int i = 0; i < kQtdTotaisNF; ++i)
        e.informados[size_t(i)] = q.FieldByName(L(kTotaisNF[i].coluna)).AsCurrency();
    return e;
}

// Adds the stored lines to cds after whatever it already holds; a caller that wants only this
// receipt must empty the list first. The reg comes from LeEntrada.
void LeItensEntrada(TZConnection &con, int reg, TClientDataSet &cds, const QString &fornecedor)
{
    TComando cmd(con, QStringLiteral("select * from COMPRAS_ITENS where REG = :REG"));
    cmd.Param(QStringLiteral("REG"), reg);
    TZQuery &q = cmd.Abre();
    for (q.First(); !q.Eof(); q.Next()) {
        cds.Append();
        for (const TColunaItem &c : kColunasItens) {
            const TZField f = q.FieldByName(L(c.coluna));
            TField &campo = cds.FieldByName(L(c.campo));
            // The reverse of GravaItens. A text amount comes back through FloatToStr, so one that
            // was empty when saved returns as the text of zero.
            switch (c.tipo) {
            case TTipo::Texto: campo.SetAsString(f.AsString()); break;
            case TTipo::Float: campo.SetAsFloat(f.AsFloat()); break;
            case TTipo::TextoValor: campo.SetAsString(FloatToStr(f.AsFloat())); break;
            case TTipo::Valor: campo.SetAsCurrency(f.AsCurrency()); break;
            }
        }
        // Not a column of the line: every line gets the supplier passed by the caller.
        cds.FieldByName(QStringLiteral("FORNECEDOR")).SetAsString(fornecedor);
        cds.Post();
    }
}
