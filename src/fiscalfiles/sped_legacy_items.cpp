/*
 * Reads products, units and customers from the SQL tables and the legacy dbf tables and turns them
 * into the plain structs that fill block 0. The usual path starts with the codes sold in a period,
 * picks the itens.dbf rows that carry them, and derives the unit list and the item list from those
 * rows. A second path takes the same padded codes to the ITENS table and strikes off each code it
 * finds there. Product codes are compared only in the form Codigo13 gives, so a trimmed code has
 * to pass through it again before a lookup.
 */
#include "fiscalfiles/sped_legacy_items.h"

#include "fiscalfiles/typed_dates.h"
#include "data/record_codes.h"
#include "fiscal/validation/tax_id_validation.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "platform/dbf/dbf_set_lookup.h"

#include <QHash>

#include <algorithm>

namespace SpedLegacy {

QString Codigo13(const QString &codigo)
{
    return CodigoProduto(codigo);
}

// There is no filter on the status, so a sale that was not authorised counts here too, unlike in
// Participantes.
QSet<QString> ProdutosVendidos(TZConnection &con, TDateTime ini, TDateTime fim)
{
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select distinct I.COD_PROD from NFCE_ITENS I join NFCE_CAPA C on C.CODIGO = "
                             "I.COD_CAPA_NF where C.DT_ENVIO between :INI and :FIM"));
    q.ParamByName(QStringLiteral("INI")).SetAsDate(FiscalFiles::ParaQDate(ini));
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(FiscalFiles::ParaQDate(fim));
    q.Open();
    // The SQL distinct compares the raw text; the set also merges codes that become equal only
    // after Codigo13.
    QSet<QString> codigos;
    for (q.First(); !q.Eof(); q.Next())
        codigos.insert(Codigo13(q.FieldByName(QStringLiteral("COD_PROD")).AsString()));
    return codigos;
}

QList<dbf::DbfRecord> SelecionarItens(const dbf::DbfTable &itens, const QSet<QString> &vendidos, bool estoque)
{
    QList<dbf::DbfRecord> rows = dbf::SelectIn(itens, QStringLiteral("codig"), vendidos);
    if (!estoque)
        return rows;
    // Rows are told apart by record number, not by code, so two records with the same codig both
    // stay. Without this check a sold product that also has stock would come out twice.
    QSet<quint32> tidos;
    for (const dbf::DbfRecord &r : rows)
        tidos.insert(r.RecNo());
    for (const dbf::DbfRecord &r : itens.Select())
        if (!tidos.contains(r.RecNo()) && r.Value(QStringLiteral("quant")).toDouble() > 0)
            rows.append(r);
    // The stock rows were appended behind the sold ones; sorting puts the two groups back into one
    // record order.
    std::sort(rows.begin(), rows.end(), [](const dbf::DbfRecord &a, const dbf::DbfRecord &b) {
        return a.RecNo() < b.RecNo();
    });
    return rows;
}

QStringList Distintos(const QList<dbf::DbfRecord> &rows, const QString &campo)
{
    QSet<QString> vistos;
    for (const dbf::DbfRecord &r : rows) {
        // Trimming and upper-casing come before the insert, so " kg" and "KG " count as one "KG".
        const QString v = r.Value(campo).toString().trimmed().toUpper();
        if (!v.isEmpty())
            vistos.insert(v);
    }
    // A QSet has no dependable order; the sort makes the result the same on each run.
    QStringList out(vistos.begin(), vistos.end());
    std::sort(out.begin(), out.end());
    return out;
}

QString fConvertUnidTabela(const QString &unidade)
{
    // Built once, on the first call. The keys are upper case and so are the units both Unidades
    // pass on; a direct call with "un" finds nothing here, while "UN" gives "UNIDADE".
    static const QHash<QString, QString> tabela = {
        {"UN", "UNIDADE"}, {"U", "UNIDADE"},     {"KG", "KILO"},   {"KT", "KILO TARA"}, {"VD", "VL DEZENA"},
        {"OR", "OUTRAS RECEITAS"}, {"GRS", "GRAMA"}, {"CM", "CENTIMETRO"}, {"GL", "GALAO"}, {"L", "LITRO"},
        {"LT", "LITRO"},   {"MT", "METRO"},      {"PC", "PEÇA"},   {"PCS", "PEÇA"},     {"CX", "CAIXA"},
        {"BR", "BARRA"},   {"RL", "ROLO"},       {"ML", "MILHEIRO"}, {"SC", "SERVICO"}, {"BL", "BLOCO"},
        {"FD", "FARDO"},   {"CJ", "CONJUNTO"},   {"BD", "BALDE"},  {"JG", "JOGO"},      {"M2", "METRO QUADRADO"},
        {"GR", "GRAMAS"},  {"PT", "POTE"},       {"PR", "PAR"},
    };
    return tabela.value(unidade);
}

QString fConvertUnid(const QString &unidade, dbf::DbfConnection &ad)
{
    const QString fixa = fConvertUnidTabela(unidade);
    if (!fixa.isEmpty())
        return fixa;
    // Reached only when the fixed table has no entry, so a unidade.dbf row cannot override a fixed
    // description. If several rows share the codi, the first one counts.
    const QList<dbf::DbfRecord> rows = ad.Table(QStringLiteral("unidade")).Select({{QStringLiteral("codi"), unidade}});
    return rows.isEmpty() ? QString() : rows.first().Value(QStringLiteral("unidade")).toString().trimmed();
}

int TipoItem(const QVariant &tipo)
{
    if (tipo.isNull())
        return 0;
    const double v = tipo.toDouble();
    // The range is tested before the conversion to int, which is undefined for a double that does
    // not fit. The last test rejects fractions: 7 gives 7, but 7.5 falls through to 0.
    if (v >= 0 && v <= 10 && v == double(int(v)))
        return int(v);
    // The types 0 to 10 take the indexes 0 to 10, so 99 comes next as 11.
    return v == 99 ? 11 : 0;
}

TDocumento DocumentoCliente(const QString &cgc)
{
    // This test must come before the digits are filtered out, since the filter would drop the
    // letters of an alphanumeric CNPJ.
    if (const QString alfanumerico = FisValidador::LimparCNPJouCPF(cgc);
        alfanumerico.size() == 14 && FisValidador::CNPJAlfanumerico(alfanumerico))
        return {QString(), alfanumerico};
    QString digitos;
    for (QChar c : cgc)
        if (c.isDigit())
            digitos += c;
    // Punctuation is gone by now, so a number of 11 digits goes to cpf and one of 14 to cnpj. An
    // empty text leaves both empty.
    return digitos.size() >= 12 ? TDocumento{QString(), digitos} : TDocumento{digitos, QString()};
}

QList<TParticipante> Participantes(TZConnection &con, dbf::DbfConnection &ad, TDateTime ini, TDateTime fim)
{
    TZQuery q(&con);
    // The order by NUMERO_NF decides two things: which sale places a customer in the list and
    // which one, the last, leaves its name and address there.
    q.SQL.Add(QStringLiteral("select DEST_COD, DEST_NOME, DEST_ENDERECO, DEST_NUM, DEST_CODCID, DEST_COMPL, "
                             "DEST_BAIRRO from NFCE_CAPA where DT_ENVIO between :INI and :FIM and "
                             "STATUS_NF = 'AUTORIZADA' and DEST_COD <> 0 order by NUMERO_NF"));
    q.ParamByName(QStringLiteral("INI")).SetAsDate(FiscalFiles::ParaQDate(ini));
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(FiscalFiles::ParaQDate(fim));
    q.Open();
    QList<TParticipante> out;
    // Maps the customer to its index in `out`. An index stays valid when append moves the list's
    // storage, where a pointer would not.
    QHash<qint64, qsizetype> lugar;
    const dbf::DbfTable clientes = ad.Table(QStringLiteral("arqclic"));
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 cliente = q.FieldByName(QStringLiteral("DEST_COD")).AsInteger();
        if (!lugar.contains(cliente)) {
            TParticipante p;
            p.COD_PART = QStringLiteral("C") + QString::number(cliente);
            // arqclic.dbf is searched with the code filled with zeros to five places, while
            // COD_PART keeps it bare: customer 42 is sought as "00042" and written as "C42".
            const QList<dbf::DbfRecord> achado = clientes.Select(
                {{QStringLiteral("codigo"), QStringLiteral("%1").arg(cliente, 5, 10, QLatin1Char('0'))}});
            const QString cgc = achado.isEmpty() ? QString() : achado.first().Value(QStringLiteral("CGC")).toString();
            const TDocumento doc = DocumentoCliente(cgc);
            p.CPF = doc.cpf;
            p.CNPJ = doc.cnpj;
            // A cnpj that is not empty can only come from a row that was found, so achado has a
            // first element here. A customer with a CPF or no number gets neither IE nor SUFRAMA.
            if (!doc.cnpj.isEmpty()) {
                p.IE = achado.first().Value(QStringLiteral("IESTA")).toString().trimmed();
                p.SUFRAMA = achado.first().Value(QStringLiteral("SUFRAMA")).toString().trimmed();
            }
            // The size before the append is the index the new participant will have, so this line
            // must precede it.
            lugar.insert(cliente, out.size());
            out.append(p);
        }
        // Runs for each sale, not just the first, so a later sale overwrites the name and address
        // while the code and tax number stay.
        TParticipante &p = out[lugar.value(cliente)];
        p.NOME = q.FieldByName(QStringLiteral("DEST_NOME")).AsString();
        p.ENDERECO = q.FieldByName(QStringLiteral("DEST_ENDERECO")).AsString();
        p.NUM = q.FieldByName(QStringLiteral("DEST_NUM")).AsString();
        p.COMPL = q.FieldByName(QStringLiteral("DEST_COMPL")).AsString();
        p.BAIRRO = q.FieldByName(QStringLiteral("DEST_BAIRRO")).AsString();
        p.COD_MUN = int(q.FieldByName(QStringLiteral("DEST_CODCID")).AsInteger());
    }
    return out;
}

namespace {

QList<TUnidade> Descritas(const QStringList &unidades, dbf::DbfConnection &ad)
{
    QList<TUnidade> out;
    for (const QString &unidade : unidades) {
        // A unit neither source describes still gets a text: "XY" becomes "DESCRICAO XY".
        QString descr = fConvertUnid(unidade, ad);
        if (descr.isEmpty())
            descr = QStringLiteral("DESCRICAO ") + unidade;
        out.append({unidade, descr});
    }
    return out;
}

} // namespace

QList<TUnidade> Unidades(const QList<dbf::DbfRecord> &rows, dbf::DbfConnection &ad)
{
    return Descritas(Distintos(rows, QStringLiteral("unita")), ad);
}

QList<TUnidade> Unidades(const QList<TItem> &itens, dbf::DbfConnection &ad)
{
    // The units are taken as they stand, since Itens and ItensDoRegistro already trim and
    // upper-case them. An item from elsewhere must do the same, or "kg" and "KG" would be listed
    // as two units.
    QSet<QString> vistos;
    for (const TItem &i : itens)
        if (!i.UNID_INV.isEmpty())
            vistos.insert(i.UNID_INV);
    QStringList unidades(vistos.begin(), vistos.end());
    std::sort(unidades.begin(), unidades.end());
    return Descritas(unidades, ad);
}

QList<TItem> Itens(const dbf::DbfTable &itens, const QList<dbf::DbfRecord> &rows)
{
    QList<TItem> out;
    // The column tipo may be absent from the table; without it a null value goes to TipoItem,
    // which gives 0.
    const bool temTipo = itens.Header().FieldIndex(QStringLiteral("tipo")) >= 0;
    for (const QString &codigo : Distintos(rows, QStringLiteral("codig"))) {
        // Distintos returned the code trimmed, so it is padded again to match the column. The
        // items follow the order of the trimmed text, in which "10" comes before "9".
        const QList<dbf::DbfRecord> achados = itens.Select({{QStringLiteral("codig"), Codigo13(codigo)}});
        if (achados.isEmpty())
            continue;
        // With several records under one code only the first makes an item. If its description is
        // blank the code is skipped, and the other records are not tried.
        const dbf::DbfRecord &row = achados.first();
        const auto texto = [&row](const char *campo) { return row.Value(QLatin1String(campo)).toString().trimmed(); };
        if (texto("CODIG").isEmpty() || texto("DESCR").isEmpty())
            continue;
        TItem i;
        i.COD_ITEM = texto("CODIG");
        i.DESCR_ITEM = texto("DESCR");
        i.COD_BARRA = texto("BARRAC");
        // The unit as its 0190 names it.
        i.UNID_INV = texto("UNITA").toUpper();
        i.TIPO_ITEM = TipoItem(temTipo ? row.Value(QStringLiteral("tipo")) : QVariant());
        // The dots and commas are dropped: "1234.56.78" becomes "12345678".
        i.COD_NCM = texto("CLFISCAL").remove(u'.').remove(u',');
        i.ALIQ_ICMS = row.Value(QStringLiteral("ICMG")).toDouble();
        out.append(i);
    }
    return out;
}

QList<TItem> ItensDoRegistro(TZConnection &con, QSet<QString> &codigos)
{
    QList<TItem> out;
    if (codigos.isEmpty())
        return out;
    TZQuery q(&con);
    // The whole table is read and filtered below, because the match is made on the code as
    // Codigo13 gives it.
    q.SQL.Add(QStringLiteral("select CODIG, DESCR, BARRAC, UNITA, CLFISCAL, ICMG from ITENS order by CODIG"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const auto texto = [&q](const char *campo) { return q.FieldByName(QLatin1String(campo)).AsString().trimmed(); };
        const QString codigo = Codigo13(texto("CODIG"));
        if (!codigos.contains(codigo) || texto("DESCR").isEmpty())
            continue;
        // Taking the code out also makes a second ITENS row with the same code fail the test
        // above, so each code yields one item. A row without a description is skipped before this
        // line, and its code stays in the set.
        codigos.remove(codigo);
        TItem i;
        i.COD_ITEM = texto("CODIG");
        i.DESCR_ITEM = texto("DESCR");
        i.COD_BARRA = texto("BARRAC");
        i.UNID_INV = texto("UNITA").toUpper();
        i.COD_NCM = texto("CLFISCAL").remove(u'.').remove(u',');
        i.ALIQ_ICMS = q.FieldByName(QStringLiteral("ICMG")).AsFloat();
        out.append(i);
    }
    return out;
}

} // namespace SpedLegacy
