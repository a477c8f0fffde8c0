#include "fiscalfiles/sped_legacy_items.h"

#include "fiscalfiles/typed_dates.h"
#include "app/data/shared_routines.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "platform/dbf/dbf_set_lookup.h"

#include <QHash>

#include <algorithm>

namespace SpedLegacy {

QString Codigo13(const QString &codigo)
{
    return SharedRoutines::fGeraEspacoCodigo(codigo, 13, QStringLiteral(" ")) + codigo;
}

QSet<QString> ProdutosVendidos(TZConnection &con, TDateTime ini, TDateTime fim)
{
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select distinct I.COD_PROD from NFCE_ITENS I join NFCE_CAPA C on C.CODIGO = "
                             "I.COD_CAPA_NF where C.DT_ENVIO between :INI and :FIM"));
    q.ParamByName(QStringLiteral("INI")).SetAsDate(FiscalFiles::ParaQDate(ini));
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(FiscalFiles::ParaQDate(fim));
    q.Open();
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
    QSet<quint32> tidos;
    for (const dbf::DbfRecord &r : rows)
        tidos.insert(r.RecNo());
    for (const dbf::DbfRecord &r : itens.Select())
        if (!tidos.contains(r.RecNo()) && r.Value(QStringLiteral("quant")).toDouble() > 0)
            rows.append(r);
    std::sort(rows.begin(), rows.end(), [](const dbf::DbfRecord &a, const dbf::DbfRecord &b) {
        return a.RecNo() < b.RecNo();
    });
    return rows;
}

QStringList Distintos(const QList<dbf::DbfRecord> &rows, const QString &campo)
{
    QSet<QString> vistos;
    for (const dbf::DbfRecord &r : rows) {
        const QString v = r.Value(campo).toString().trimmed().toUpper();
        if (!v.isEmpty())
            vistos.insert(v);
    }
    QStringList out(vistos.begin(), vistos.end());
    std::sort(out.begin(), out.end());
    return out;
}

QString fConvertUnidTabela(const QString &unidade)
{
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
    const QList<dbf::DbfRecord> rows = ad.Table(QStringLiteral("unidade")).Select({{QStringLiteral("codi"), unidade}});
    return rows.isEmpty() ? QString() : rows.first().Value(QStringLiteral("unidade")).toString().trimmed();
}

int TipoItem(const QVariant &tipo)
{
    if (tipo.isNull())
        return 0;
    const double v = tipo.toDouble();
    if (v >= 0 && v <= 10 && v == double(int(v)))
        return int(v);
    return v == 99 ? 11 : 0;
}

TDocumento DocumentoCliente(const QString &cgc)
{
    QString digitos;
    for (QChar c : cgc)
        if (c.isDigit())
            digitos += c;
    return digitos.size() >= 12 ? TDocumento{QString(), digitos} : TDocumento{digitos, QString()};
}

} // namespace SpedLegacy
