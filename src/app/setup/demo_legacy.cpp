/*
 * Builds a folder of DBF tables filled with the demo data. CriarLegadoDemo works in two passes: it
 * first creates every table from its column list, then opens the folder and appends rows from the
 * constants of demo_data.h and from literals written here. The movements table, filanca, gets its
 * columns but no rows. The column lists and the two code formatters are private to this file, and
 * the rows must fit the names and widths those lists declare.
 */
#include "app/setup/demo_legacy.h"

#include "app/setup/demo_data.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_create.h"

#include <QString>

namespace {

using dbf::DbfAssignment;

// The legacy rows' change stamp (DataHoraAltInc, cut to ten characters).
const dbf::DbfNewField kCarimbo{QStringLiteral("DATAHORAAL"), 'C', 19};

// kCarimbo must stay defined above this list and the next: objects of one source file are
// initialised in order of definition, and both lists copy it. The four numbers of a field read
// name, type, width and decimals, so VENDA is twelve wide with two decimals.
const QList<dbf::DbfNewField> kItens = {
    {"CODIG", 'C', 13},    {"BARRAC", 'C', 14},    {"DESCR", 'C', 40},     {"UNITA", 'C', 6},
    {"VENDA", 'N', 12, 2}, {"COEFI", 'N', 8, 4},   {"CLFISCAL", 'C', 13},  {"CFOP", 'C', 4},
    {"CEST", 'C', 7},      {"CST", 'C', 3},        {"ICMG", 'N', 8, 2},    {"CSTS", 'C', 3},
    {"CSTPIS", 'C', 2},    {"CSTCOFINS", 'C', 2},  {"GRUPO", 'C', 3},      {"QUANT", 'N', 12, 4},
    {"CUSTO", 'N', 12, 4}, {"CUSTOA", 'N', 12, 4}, {"TIPO", 'N', 3, 0},    kCarimbo};
const QList<dbf::DbfNewField> kClientes = {
    {"CODIGO", 'C', 5},    {"COMERC", 'C', 80}, {"CGC", 'C', 18},   {"UF", 'C', 2},     {"FANTASI", 'C', 80},
    {"ENDERECO", 'C', 50}, {"NUMERO", 'C', 6},  {"COMPL", 'C', 10}, {"BAIRRO", 'C', 45}, {"MUN", 'C', 45},
    {"CEP", 'C', 10},      {"FONE", 'C', 15},   {"IMUNI", 'C', 14}, {"IESTA", 'C', 15},  {"SUFRAMA", 'C', 9},
    kCarimbo};
// Unlike the two lists above, this one has no change stamp. UNITA is a number here but text in
// itens; the text column is UNI.
const QList<dbf::DbfNewField> kMovimentos = {
    {"NRNF", 'C', 9},      {"SERIE", 'C', 3},    {"MODELO", 'C', 2},   {"DATA", 'D', 8},    {"OPERA", 'C', 1},
    {"CODIG", 'C', 13},    {"CODIGC", 'C', 13},  {"DESCR", 'C', 60},   {"QUANT", 'N', 12, 4},
    {"UNITA", 'N', 12, 4}, {"UNI", 'C', 6},      {"TOTAL", 'N', 12, 4}, {"CHAV", 'C', 7},   {"PERCE", 'N', 6, 2},
    {"CODFOR", 'C', 5},    {"NOMFOR", 'C', 42},  {"CGC", 'C', 18},     {"CUSTO", 'N', 12, 4},
    {"CUSTOA", 'N', 12, 4}, {"VENDA", 'N', 12, 4}, {"CODVEN", 'C', 3}, {"VENDA2", 'N', 12, 4},
    {"CFOP", 'C', 4},      {"CODIC", 'C', 5},    {"CST", 'C', 3},      {"CSTS", 'C', 3},    {"EMB", 'C', 5},
    {"MARCADOR", 'C', 1}};

// Pads on the left to the width of CODIG, so "4" becomes twelve spaces and "4". A code longer than
// 13 characters is not cut.
QString Codigo13(const char *codigo) { return QString::fromLatin1(codigo).rightJustified(13, u' '); }

// The NCM code as the legacy register writes it: "2201.10.00".
QString NcmComPontos(const char *ncm)
{
    const QString n = QString::fromLatin1(ncm);
    // Expects eight bare digits: "22021000" splits into "2202", "10" and "00" and gives
    // "2202.10.00", the ten characters that N1 holds. The length is not checked, and a shorter
    // code still gets both dots.
    return n.left(4) + u'.' + n.mid(4, 2) + u'.' + n.mid(6);
}

} // namespace

void CriarLegadoDemo(const QString &pasta)
{
    // Adds the slash itself, so the folder is passed without one at its end.
    const auto criar = [&pasta](const char *arquivo, const QList<dbf::DbfNewField> &campos) {
        dbf::CreateTable(pasta + u'/' + QLatin1String(arquivo), campos);
    };
    criar("itens.dbf", kItens);
    criar("arqclic.dbf", kClientes);
    criar("unidade.dbf", {{"CODI", 'C', 6}, {"UNIDADE", 'C', 30}});
    criar("ncm.dbf", {{"N1", 'C', 10}, {"N3", 'C', 100}});
    criar("CEST.dbf", {{"CEST", 'C', 9}, {"NCM_SH", 'C', 8}, {"DESCRICAO", 'C', 100}});
    criar("codcid.dbf", {{"UF", 'C', 2}, {"CIDADE", 'C', 60}, {"CODIGO", 'C', 7}});
    criar("filanca.dbf", kMovimentos);
    criar("LINHA.DBF", {{"GRUPO", 'C', 3}, {"DESCRI", 'C', 30}});
    criar("MEMO1.DBF", {{"EMPRE", 'C', 60}, {"CGCM", 'C', 18}, {"UFM", 'C', 2}, {"MUNM", 'C', 40},
                        {"CARACTE4", 'C', 100}});

    // Opened once all the tables exist. Tables are asked for without the extension but in the
    // letter case of the file created above.
    const dbf::DbfFolder folder(pasta);
    dbf::DbfTable itens = folder.Table(QStringLiteral("itens"));
    dbf::DbfTable ncm = folder.Table(QStringLiteral("ncm"));
    for (const TProdutoDemo &p : kProdutosDemo) {
        // CEST and the change stamp are not assigned. Cost fills both CUSTO and CUSTOA, and
        // CLFISCAL takes the NCM without dots.
        itens.Append({DbfAssignment::Set("CODIG", Codigo13(p.codigo)), DbfAssignment::Set("BARRAC", p.barra),
                      DbfAssignment::Set("DESCR", p.descricao), DbfAssignment::Set("UNITA", p.un),
                      DbfAssignment::Set("VENDA", p.preco), DbfAssignment::Set("COEFI", 1.0),
                      DbfAssignment::Set("CLFISCAL", p.ncm), DbfAssignment::Set("CFOP", "5102"),
                      DbfAssignment::Set("CST", "000"), DbfAssignment::Set("ICMG", 0.0),
                      DbfAssignment::Set("CSTS", "102"), DbfAssignment::Set("CSTPIS", "49"),
                      DbfAssignment::Set("CSTCOFINS", "49"), DbfAssignment::Set("GRUPO", p.grupo),
                      DbfAssignment::Set("QUANT", p.estoque), DbfAssignment::Set("CUSTO", p.custo),
                      DbfAssignment::Set("CUSTOA", p.custo), DbfAssignment::Set("TIPO", 0)});
        // One row per product with no check for repeats, so two products sharing an NCM give two
        // rows with the same N1.
        ncm.Append({DbfAssignment::Set("N1", NcmComPontos(p.ncm)), DbfAssignment::Set("N3", p.descricao)});
    }
    const TClienteDemo &c = kClienteDemo;
    // The CPF goes into CGC, whose 18 characters also hold a punctuated CNPJ. FANTASI, COMPL,
    // IMUNI, IESTA, SUFRAMA and the change stamp are left unassigned.
    folder.Table(QStringLiteral("arqclic"))
        .Append({DbfAssignment::Set("CODIGO", c.codigo), DbfAssignment::Set("COMERC", c.nome),
                 DbfAssignment::Set("CGC", c.cpf), DbfAssignment::Set("UF", c.uf),
                 DbfAssignment::Set("ENDERECO", c.endereco), DbfAssignment::Set("NUMERO", c.numero),
                 DbfAssignment::Set("BAIRRO", c.bairro), DbfAssignment::Set("MUN", c.cidade),
                 DbfAssignment::Set("CEP", c.cep), DbfAssignment::Set("FONE", c.fone)});
    dbf::DbfTable unidades = folder.Table(QStringLiteral("unidade"));
    unidades.Append({DbfAssignment::Set("CODI", "UN"), DbfAssignment::Set("UNIDADE", "UNIDADE")});
    unidades.Append({DbfAssignment::Set("CODI", "PC"), DbfAssignment::Set("UNIDADE", "PACOTE")});
    // NCM_SH is eight wide and takes the code without dots, unlike N1 in ncm.
    folder.Table(QStringLiteral("CEST"))
        .Append({DbfAssignment::Set("CEST", "0300700"), DbfAssignment::Set("NCM_SH", "22021000"),
                 DbfAssignment::Set("DESCRICAO", "REFRIGERANTE EM LATA")});
    // CODIGO is a text column, so the numeric city code is converted first.
    dbf::DbfTable cidades = folder.Table(QStringLiteral("codcid"));
    for (const TCidadeDemo &cid : kCidadesDemo)
        cidades.Append({DbfAssignment::Set("UF", cid.uf), DbfAssignment::Set("CIDADE", cid.cidade),
                        DbfAssignment::Set("CODIGO", QString::number(cid.codigo))});
    dbf::DbfTable linha = folder.Table(QStringLiteral("LINHA"));
    linha.Append({DbfAssignment::Set("GRUPO", "001"), DbfAssignment::Set("DESCRI", "BEBIDAS")});
    linha.Append({DbfAssignment::Set("GRUPO", "002"), DbfAssignment::Set("DESCRI", "MERCEARIA")});
    // CARACTE4 is read by position: 75 spaces put the "1" in the 76th character, so changing the
    // count moves the flag.
    folder.Table(QStringLiteral("MEMO1"))
        .Append({DbfAssignment::Set("EMPRE", "MERCADO DEMONSTRACAO LTDA"),
                 DbfAssignment::Set("CGCM", "11.222.333/0001-81"), DbfAssignment::Set("UFM", "SP"),
                 DbfAssignment::Set("MUNM", "SAO PAULO"), DbfAssignment::Set("CARACTE4", QString(75, u' ') + u'1')});
}
