/*
 * Stores a note's header and its item rows with SQL text assembled from column lists. The header
 * functions take their columns from the caller and turn a database exception into false and a
 * message. The item function takes its columns from two constant tables, which shape both the
 * insert and its bindings; it deletes the stored rows first, then inserts the list row by row,
 * both inside Estoque::AlteraNFe. The two ICMS functions touch no database: one totals the item
 * list, the other picks between those totals and the figures shown.
 */
#include "issuing/nfe_entry/nfe_save.h"

#include "data/stock_movement.h"
#include "fiscal/core/currency.h"
#include "platform/dataset/client_data_set.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <span>


namespace {

// An ARQ_SAI1 column and where its value comes from.
struct TColunaItem {
    // Also the name of the bound parameter, so a name may appear only once across both tables and
    // the fixed columns of the insert.
    const char *coluna;
    const char *campo;   // the cdsItens field; null: written by the code
    int casas;           // decimals of a number; -1 text, -2 its first character
};

// Each row adds a column to the insert and a binding in the item loop, so a new column needs only
// a row here, with a field that cdsItens has.
constexpr TColunaItem kColunasItem[] = {
    {"seq", "SEQ", 0},           {"codig", "CODPROD", -1},    {"descr", "DESCRICAO", -1},
    {"uni", "UN", -1},           {"cst", "CST", -1},          {"qtd", "QTDE_VEND", 4},
    {"unitario", "VUNIT", 4},    {"total", "tProd", 2},       {"aliqic", "ICMS", 2},
    {"icm", "vICMS", 2},         {"baicm", "bICMS", 2},       {"baipi", "bIPI", 2},
    {"aliqip", "IPI", 2},        {"ipi", "vIPI", 2},          {"cfop", "CFOP", -1},
    {"csts", "CST_SIMPLES", -1}, {"vrdesc", "rDESCONTO", 2},  {"cstipi", "CST_IPI", -1},
    {"mva", "mvaProd", 2},       {"tr", "CALC_ST", -1},       {"origem", "ORIGEM", -1},
    {"aliqst", "ALIQ_ST", 2},    {"icmsst", "vCalcST", 2},    {"basest", "bICMS-ST", 2},
    {"frete", "rFrete", 2},      {"modbc", "MODICMS", -2},    {"modbst", "MODICMS_ST", -2},
    {"calc_ipi", "CALC_IPI", -2}, {"pliq", "PLIQ", 2},        {"pbruto", "PBRUTO", 2},
    {"risento", "rIsento", 2},   {"routrasdes", "rOutrasDesp", 2}, {"seguro", "rSeguro", 2},
    {"routras", "rOUTRAS", 2},   {"reducao", "pRedBC", 4},    {"reducaost", "pRedBCST", 4},
};

// The item's IBS and CBS, null for an item without the group.
constexpr TColunaItem kColunasIbsCbs[] = {
    {"cst_ibscbs", "CST_IBSCBS", -1}, {"cclasstrib", "CCLASSTRIB", -1}, {"bc_ibscbs", "bIBSCBS", 2},
    {"aliq_ibsuf", "pIBSUF", 4},      {"vlr_ibsuf", "vIBSUF", 2},       {"aliq_ibsmun", "pIBSMun", 4},
    {"vlr_ibsmun", "vIBSMun", 2},     {"aliq_cbs", "pCBS", 4},          {"vlr_cbs", "vCBS", 2},
    {"pred_ibs", "pRedIBS", 4},       {"pred_cbs", "pRedCBS", 4},
};

// The field's value into the column's parameter.
void LigaColunaItem(TZParam &p, const TColunaItem &c, const TField &f)
{
    // With casas 2 a value of 1.2350 is stored as 1.24; with -2 the text "30" is stored as "3",
    // and an empty text stays empty.
    if (c.casas == -1)
        p.SetAsString(f.AsString());
    else if (c.casas == -2)
        p.SetAsString(f.AsString().left(1));
    else   // the column's decimals, half away from zero
        p.SetAsCurrency(f.AsCurrency().Rounded(c.casas));
}

QString Mensagem(const std::exception &e)
{
    return QStringLiteral("Erro: ") + QString::fromUtf8(e.what());
}

// The text in `erro` is replaced only on failure; after a success it still holds what the caller
// had there.
bool Executa(TZQuery &q, QString &erro)
{
    try {
        q.ExecSQL();
        return true;
    } catch (const std::exception &e) {
        erro = Mensagem(e);
        return false;
    }
}

// Each name must already stand in the statement as a parameter, so this runs after the SQL text is
// set.
void LigaColunas(TZQuery &q, const std::vector<TColunaNFe> &colunas)
{
    for (const TColunaNFe &c : colunas)
        q.ParamByName(c.coluna).SetValue(c.valor);
}

}  // namespace

// Walks the list with its own cursor, so the current row is lost and the list is left at its end.
// A closed list gives the sums as they start.
TSomasICMS fSomasItensICMS(TClientDataSet &cdsItens)
{
    TSomasICMS s;
    if (!cdsItens.Active())
        return s;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next()) {
        const auto valor = [&](const char *c) { return cdsItens.FieldByName(c).AsCurrency(); };
        s.vIcms += valor("vICMS");
        s.vSt += valor("vCalcST");
        s.bIcms += valor("bICMS");
        s.bSt += valor("bICMS-ST");
    }
    return s;
}

// Only the ICMS value decides. Shown 18.00 against items of 18.004 agree to the cent, so all four
// shown figures are kept, bases and ST included; against 18.01 all four are replaced together,
// which keeps base and value from the same source.
TSomasICMS fICMSGravar(const TSomasICMS &mostrados, const TSomasICMS &itens)
{
    if (mostrados.vIcms.Rounded(2) == itens.vIcms.Rounded(2))
        return mostrados;
    // The order follows the fields of TSomasICMS: base before value, ICMS before ST.
    return {itens.bIcms.Rounded(2), itens.vIcms.Rounded(2), itens.bSt.Rounded(2), itens.vSt.Rounded(2)};
}

bool fInsereCabecalhoNFe(TZConnection &conexao, const QString &numero, const std::vector<TColunaNFe> &colunas,
                         QString &erro)
{
    // The two lists run in parallel, name against value, so a change to one needs the same change
    // at the same place in the other. A caller's column must not repeat one of these names.
    QString nomes = QStringLiteral("NR_NF, SERIE, ESPE, OBS, SERVICO, OBSIS, PROTO, IS_IPI, PERIODO");
    QString valores = QStringLiteral(":NR_NF, '001', 'N.F.', '', '', '', '', 0, current_date");
    for (const TColunaNFe &c : colunas) {
        nomes += QStringLiteral(", ") + c.coluna;
        valores += QStringLiteral(", :") + c.coluna;
    }
    TZQuery q(&conexao);
    q.SQL.Add(QStringLiteral("insert into ARQ_SAI (%1) values (%2)").arg(nomes, valores));
    q.ParamByName("NR_NF").SetAsString(numero);
    LigaColunas(q, colunas);
    return Executa(q, erro);
}

bool fAtualizaCabecalhoNFe(TZConnection &conexao, const QString &numero, const std::vector<TColunaNFe> &colunas,
                           QString &erro)
{
    // Saved again, the note is a new document: its emission time is that of its next send.
    QString sets = QStringLiteral(
        "OBS = '', SERVICO = '', OBSIS = '', IS_IPI = 0, PERIODO = current_date, DH_EMISSAO = null");
    // The one argument fills both places of %1: CODIGO adds ", CODIGO = :CODIGO".
    for (const TColunaNFe &c : colunas)
        sets += QStringLiteral(", %1 = :%1").arg(c.coluna);
    TZQuery q(&conexao);
    // The key columns stand only in the condition, so the number and series of a stored note never
    // change here.
    q.SQL.Add(QStringLiteral("update ARQ_SAI set %1 where NR_NF = :NR_NF and SERIE = '001'").arg(sets));
    q.ParamByName("NR_NF").SetAsString(numero);
    LigaColunas(q, colunas);
    return Executa(q, erro);
}

QStringList pGravaItensNFe(TZConnection &conexao, const TItensGravar &nota, TClientDataSet &cdsItens)
{
    // The stored items give their quantities back as they go.
    Estoque::AlteraNFe(conexao, nota.numero, [&] {
        // This step is outside the per-item try: an exception here leaves the function before any
        // new item is inserted.
        TZQuery apaga(&conexao);
        apaga.SQL.Add(QStringLiteral("delete from ARQ_SAI1 where nr_nf = :NR"));
        apaga.ParamByName("NR").SetAsString(nota.numero);
        apaga.ExecSQL();
    });

    // The last two literals answer alcof and alpis in that order: 7.60 for alcof, 1.65 for alpis.
    QString nomes = QStringLiteral("nr_nf, espe, modelo, dten, cstpis, cstcof, alcof, alpis");
    QString valores = QStringLiteral(":nr_nf, 'N.F.', :modelo, :dten, :cstpis, :cstcof, 7.60, 1.65");
    using Colunas = std::span<const TColunaItem>;
    for (const Colunas colunas : {Colunas(kColunasItem), Colunas(kColunasIbsCbs)})
        for (const TColunaItem &c : colunas) {
            nomes += QStringLiteral(", ") + QLatin1String(c.coluna);
            valores += QStringLiteral(", :") + QLatin1String(c.coluna);
        }
    // Built once, since the text is the same for each item; only the bound values differ.
    const QString insere = QStringLiteral("insert into ARQ_SAI1 (%1) values (%2)").arg(nomes, valores);

    QStringList erros;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next()) {
        const QString codigo = cdsItens.FieldByName("CODPROD").AsString();
        // The try covers one item, so a failure adds its message and the loop goes on with the
        // next.
        try {
            TZQuery produto(&conexao);
            produto.SQL.Add(QStringLiteral("select CSTPIS, CSTCOFINS from ITENS where CODIG = :COD"));
            produto.ParamByName("COD").SetAsString(codigo);
            produto.Open();

            TZQuery q(&conexao);
            q.SQL.Add(insere);
            q.ParamByName("nr_nf").SetAsString(nota.numero);
            q.ParamByName("modelo").SetAsString(nota.modelo);
            q.ParamByName("dten").SetAsDate(nota.saida);
            // A code with no row in ITENS does not stop the item: both tax codes are then bound as
            // empty text.
            q.ParamByName("cstpis").SetAsString(produto.Eof() ? QString() : produto.FieldByName("CSTPIS").AsString());
            q.ParamByName("cstcof").SetAsString(produto.Eof() ? QString()
                                                              : produto.FieldByName("CSTCOFINS").AsString());
            for (const TColunaItem &c : kColunasItem)
                LigaColunaItem(q.ParamByName(QLatin1String(c.coluna)), c, cdsItens.FieldByName(QLatin1String(c.campo)));
            // The code alone decides for the whole group: blank or only spaces, and the eleven
            // columns are stored null even if the other fields hold figures.
            const bool ibscbs = !cdsItens.FieldByName("CST_IBSCBS").AsString().trimmed().isEmpty();
            for (const TColunaItem &c : kColunasIbsCbs) {
                TZParam &p = q.ParamByName(QLatin1String(c.coluna));
                if (ibscbs)
                    LigaColunaItem(p, c, cdsItens.FieldByName(QLatin1String(c.campo)));
                else
                    p.Clear();
            }
            // The item stored takes its quantity off the shelf in the same transaction.
            Estoque::AlteraNFe(conexao, nota.numero, [&] { q.ExecSQL(); });
        } catch (const std::exception &e) {
            erros << Mensagem(e);
        }
    }
    return erros;
}
