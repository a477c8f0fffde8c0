/*
 * Fills the record lists of one Sintegra object from two sources: SQL queries for goods receipts
 * and NFC-e sales, and a vector of notes for the NF-e issued. The fillers append to shared lists,
 * and those that write items or products also offer a product record dated from Registro10, whose
 * dates must therefore be set first. For sales and issued notes, an item without ICMS of its own
 * keeps its value but goes in at rate zero, and the rate is part of the grouping. Each filler is
 * meant to run once per period and object, because nothing clears the lists beforehand.
 */
#include "fiscalfiles/sintegra_fill.h"

#include "fiscalfiles/own_icms.h"
#include "fiscalfiles/typed_dates.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_text.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_query.h"
#include "sintegra/fis_sintegra.h"

#include <QMap>

#include <algorithm>
#include <tuple>

namespace SintegraFill {
namespace {

using namespace Sintegra;

// A query of the period: :INI and :FIM bound to the two days.
void AbrirPeriodo(TZQuery &q, const QString &sql, TDateTime ini, TDateTime fim)
{
    // The text passed in must name both :INI and :FIM, since both are bound whatever the query.
    q.SQL.Clear();
    q.SQL.Add(sql);
    q.ParamByName(QStringLiteral("INI")).SetAsDate(FiscalFiles::ParaQDate(ini));
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(FiscalFiles::ParaQDate(fim));
    q.Open();
}

QString Texto(const TZQuery &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsString(); }
double Numero(const TZQuery &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsFloat(); }
TDateTime Data(const TZQuery &q, const char *campo) { return FromQDate(q.FieldByName(QLatin1String(campo)).AsDate()); }

// The receipts of the period with their suppliers and items.
const QString kCompras = QStringLiteral(
    "from COMPRAS_CAP C join ARQFOR F on F.CODIGO = C.FORNEC join COMPRAS_ITENS I on I.REG = C.REG ");

// Callers may offer the same product for every item. The first offer of a code decides its
// description, unit and rate, and the pointer must not be used after Add, as the list may have
// dropped the record.
void OferecerRegistro75(TFisSintegra &s, const QString &codigo, const QString &ncm, const QString &descricao,
                        const QString &unidade, double aliquota)
{
    auto *r = new TRegistro75;
    r->Codigo = codigo;
    r->DataInicial = s.Registro10.DataInicial;
    r->DataFinal = s.Registro10.DataFinal;
    r->NCM = ncm;
    r->Descricao = descricao;
    r->Unidade = unidade;
    r->AliquotaICMS = aliquota;
    s.Registros75.Add(r); // dropped when the code is listed
}

} // namespace

QString CstSintegra(const QString &cst)
{
    // The length is taken without trimming, so an empty text, a single digit or "102" comes back
    // unchanged.
    if (cst.size() != 2)
        return cst;
    return QStringLiteral("%1").arg(StrToInt(cst), 3, 10, QLatin1Char('0'));
}

// The grouping is done in SQL, so each row becomes one record: a receipt with items of CFOP 1102
// at 18 and at 12 gives two. A field added to the select without a sum must also go into the group
// by.
void pGerarRegistro50(TZConnection &con, TFisSintegra &s, TDateTime ini, TDateTime fim)
{
    TZQuery q(&con);
    AbrirPeriodo(q,
                 QStringLiteral("select F.CGC, F.UF, F.IESTA, C.MODELO_NF, C.SERIE_NF, C.DATA, C.DOCUMENTO, I.CFOP, "
                                "I.ALIQICMS, sum(I.V_TOTAL) as V_TOTAL, sum(I.BICMS) as BICMS, "
                                "sum(I.VLRICMS) as VLRICMS, sum(I.OUTROS_RAT) as OUTROS_RAT ") +
                     kCompras +
                     QStringLiteral("where C.DATA between :INI and :FIM group by F.CGC, F.UF, F.IESTA, "
                                    "C.MODELO_NF, C.SERIE_NF, C.DATA, C.DOCUMENTO, I.CFOP, I.ALIQICMS "
                                    "order by C.DATA"),
                 ini, fim);
    for (q.First(); !q.Eof(); q.Next()) {
        TRegistro50 *r = s.Registros50.New();
        r->CPFCNPJ = Texto(q, "CGC");
        r->Inscricao = Texto(q, "IESTA");
        r->UF = Texto(q, "UF");
        r->DataDocumento = Data(q, "DATA");
        r->Modelo = Texto(q, "MODELO_NF");
        r->Serie = Texto(q, "SERIE_NF");
        r->Numero = Texto(q, "DOCUMENTO");
        r->Cfop = Texto(q, "CFOP");
        r->Aliquota = Numero(q, "ALIQICMS");
        // "T" marks a document issued by a third party, here the supplier. pGerarRegistro50NFe
        // writes "P" and looks for that letter, which keeps it from adding an issued note to a
        // receipt's record.
        r->EmissorDocumento = QStringLiteral("T");
        r->ValorContabil = Numero(q, "V_TOTAL");
        r->BasedeCalculo = Numero(q, "BICMS");
        r->Icms = Numero(q, "VLRICMS");
        // The part of the value outside the base: 1000 with a base of 700 gives 300.
        r->Isentas = r->ValorContabil - r->BasedeCalculo;
        r->Outras = Numero(q, "OUTROS_RAT");
        r->Situacao = QStringLiteral("N");
    }
}

void pGerarRegistro54(TZConnection &con, TFisSintegra &s, TDateTime ini, TDateTime fim)
{
    TZQuery q(&con);
    AbrirPeriodo(q,
                 QStringLiteral("select C.REG, F.CGC, C.MODELO_NF, C.SERIE_NF, C.DOCUMENTO, I.CFOP, I.CST, "
                                "I.COD_PROD, I.DESC_PROD, I.QUANT, I.V_TOTAL, I.DESCONTO, I.BICMS, I.BICMS_ST, "
                                "I.VLRIPI, I.ALIQICMS, P.UNITA ") +
                     kCompras +
                     QStringLiteral("join ITENS P on P.CODIG = I.COD_PROD where C.DATA between :INI and :FIM "
                                    "order by C.DATA, C.REG"),
                 ini, fim);
    qint64 receipt = -1;
    int item = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 reg = q.FieldByName(QStringLiteral("REG")).AsInteger();
        // The count restarts when REG changes, which works only because the query orders by REG
        // within the date: rows of REG 7, 7 and 8 get items 1, 2 and 1.
        item = reg == receipt ? item + 1 : 1;
        receipt = reg;
        TRegistro54 *r = s.Registros54.New();
        r->CPFCNPJ = Texto(q, "CGC");
        r->Modelo = Texto(q, "MODELO_NF");
        r->Serie = Texto(q, "SERIE_NF");
        r->Numero = Texto(q, "DOCUMENTO");
        r->CFOP = Texto(q, "CFOP");
        r->CST = CstSintegra(Texto(q, "CST"));
        r->NumeroItem = item;
        // Trimmed once and passed on below, so the item and its product record carry the same
        // code.
        r->Codigo = Texto(q, "COD_PROD").trimmed();
        r->Descricao = Texto(q, "DESC_PROD");
        r->Quantidade = Numero(q, "QUANT");
        r->Valor = Numero(q, "V_TOTAL");
        r->ValorDescontoDespesa = Numero(q, "DESCONTO");
        r->BasedeCalculo = Numero(q, "BICMS");
        r->BaseST = Numero(q, "BICMS_ST");
        r->ValorIpi = Numero(q, "VLRIPI");
        r->Aliquota = Numero(q, "ALIQICMS");
        // The query reads no NCM, so the product is offered with an empty one.
        OferecerRegistro75(s, r->Codigo, QString(), r->Descricao, Texto(q, "UNITA"), r->Aliquota);
    }
}

// Works in two passes: a query per send date for the daily records, then one over the whole period
// for the product records. Both group by CST because SemIcmsProprio needs it, and the maps then
// join rows that differ only there. With crt "1", a row of CSOSN 102 stored at 18 and one of CSOSN
// 400 at 0 both land at rate 0. With the default empty crt no rate is zeroed.
void pGerarRegistro61(TZConnection &con, TFisSintegra &s, TDateTime ini, TDateTime fim, const QString &crt)
{
    // Authorised sales only: a cancelled or unsent NFC-e is no sale.
    TZQuery datas(&con);
    AbrirPeriodo(datas,
                 QStringLiteral("select distinct DT_ENVIO from NFCE_CAPA where DT_ENVIO between :INI and :FIM "
                                "and STATUS_NF = 'AUTORIZADA'"),
                 ini, fim);
    for (datas.First(); !datas.Eof(); datas.Next()) {
        TZQuery q(&con);
        q.SQL.Add(QStringLiteral(
            "select C.MODELO_NF, C.SERIE_NF, C.DT_ENVIO, I.ALIQICMS, I.CST, "
            "sum(I.VLR_TOTAL - coalesce(I.VLR_DESC, 0)) as VALOR, sum(I.VLRICMS) as VLRICMS, "
            "min(C.NUMERO_NF) as INICIAL, max(C.NUMERO_NF) as FINAL "
            "from NFCE_CAPA C join NFCE_ITENS I on I.COD_CAPA_NF = C.CODIGO "
            "where C.DT_ENVIO = :DIA and C.STATUS_NF = 'AUTORIZADA' "
            "group by C.MODELO_NF, C.SERIE_NF, C.DT_ENVIO, I.ALIQICMS, I.CST"));
        q.ParamByName(QStringLiteral("DIA")).SetAsDate(datas.FieldByName(QStringLiteral("DT_ENVIO")).AsDate());
        q.Open();
        // One record per model, series and the rate the items owe.
        QMap<std::tuple<QString, QString, double>, TRegistro61 *> porAliquota;
        for (q.First(); !q.Eof(); q.Next()) {
            const bool semIcms = SemIcmsProprio(crt, Texto(q, "CST"));
            const double aliquota = semIcms ? 0 : Numero(q, "ALIQICMS");
            // A reference into the map: a new key yields a null pointer, and assigning r below
            // stores the record for later rows. The map lives for one send date, so the same rate
            // on the next day starts another record.
            TRegistro61 *&r = porAliquota[{Texto(q, "MODELO_NF"), Texto(q, "SERIE_NF"), aliquota}];
            const int inicial = int(q.FieldByName(QStringLiteral("INICIAL")).AsInteger());
            const int final = int(q.FieldByName(QStringLiteral("FINAL")).AsInteger());
            if (!r) {
                r = s.Registros61.New();
                r->Emissao = Data(q, "DT_ENVIO");
                r->Modelo = Texto(q, "MODELO_NF");
                // The record shows "U" whatever the sales' series, but the map still keeps the
                // series apart.
                r->Serie = QStringLiteral("U");
                r->NumOrdemInicial = inicial;
                r->NumOrdemFinal = final;
                r->Aliquota = aliquota;
            }
            // Rows joined under one rate can span different numbers: 10 to 40 and 25 to 60 give 10
            // to 60. The first row has to set both ends, or the minimum would not start from a
            // real number.
            r->NumOrdemInicial = std::min(r->NumOrdemInicial, inicial);
            r->NumOrdemFinal = std::max(r->NumOrdemFinal, final);
            r->Valor += Numero(q, "VALOR");
            // The value counts for every row, base and tax only for items that owe ICMS. Under crt
            // "1", 100 of CSOSN 102 and 50 of CSOSN 900 at rate 0 give a value of 150 and a base
            // of 50.
            if (!semIcms) {
                r->BaseDeCalculo += Numero(q, "VALOR");
                r->ValorIcms += Numero(q, "VLRICMS");
            }
        }
    }

    TZQuery q(&con);
    // The product code is trimmed for the join, while the item's code is compared as stored. Items
    // that match no product drop out of this pass.
    AbrirPeriodo(q,
                 QStringLiteral("select P.CODIG, P.DESCR, I.UN_PROD, I.ALIQICMS, I.NCM, I.CST, "
                                "sum(I.QUANT_VEND) as QTD, sum(I.VLR_TOTAL - coalesce(I.VLR_DESC, 0)) as VALOR "
                                "from NFCE_CAPA C join NFCE_ITENS I on I.COD_CAPA_NF = C.CODIGO "
                                "join ITENS P on trim(P.CODIG) = I.COD_PROD "
                                "where C.DT_ENVIO between :INI and :FIM and C.STATUS_NF = 'AUTORIZADA' "
                                "group by P.CODIG, P.DESCR, I.UN_PROD, I.ALIQICMS, I.NCM, I.CST"),
                 ini, fim);
    int a, m, d;
    DecodeDate(ini, a, m, d);
    // Only the first day supplies the month, 01/05/2024 giving 052024, so the period should lie
    // within one month.
    const QString mesAno = QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(a, 4, 10, QLatin1Char('0'));
    QMap<std::pair<QString, double>, TRegistro61R *> porProduto;
    for (q.First(); !q.Eof(); q.Next()) {
        const bool semIcms = SemIcmsProprio(crt, Texto(q, "CST"));
        const double aliquota = semIcms ? 0 : Numero(q, "ALIQICMS");
        const QString codigo = Texto(q, "CODIG").trimmed();
        // The query also splits by unit, NCM and CST; those rows are added up here by code and
        // rate, and the first one supplies the texts of the product record. A product sold at 18
        // and at 12 gets two records.
        TRegistro61R *&r = porProduto[{codigo, aliquota}];
        if (!r) {
            r = s.Registros61R.New();
            r->MesAno = mesAno;
            r->Codigo = codigo;
            r->Aliquota = aliquota;
            OferecerRegistro75(s, r->Codigo, Texto(q, "NCM"), Texto(q, "DESCR"), Texto(q, "UN_PROD"), r->Aliquota);
        }
        r->Qtd += Numero(q, "QTD");
        r->Valor += Numero(q, "VALOR");
        if (!semIcms)
            r->BaseDeCalculo += Numero(q, "VALOR");
    }
}

namespace {

// The recipient's tax number, registration and state of a note.
struct TDestino {
    QString documento, inscricao, uf;
};

// Starts from the note's own fields and lets the loaded document override them. A blank
// registration leaves ISENTO and a blank state leaves the note's, but the tax number is always
// replaced, reduced to its digits.
TDestino Destino(const NFeEmitidas::TNota &n)
{
    TDestino d{n.documento, QStringLiteral("ISENTO"), n.uf};
    if (n.nfe) {
        const TDest &dest = n.nfe->Dest;
        d.documento = FisUtil::OnlyNumber(dest.CNPJCPF);
        if (!dest.IE.trimmed().isEmpty())
            d.inscricao = dest.IE.trimmed();
        if (!dest.EnderDest.UF.trimmed().isEmpty())
            d.uf = dest.EnderDest.UF.trimmed();
    }
    return d;
}

// Decides for records 50 and 51 only; a note that goes in any other way, such as denied or voided,
// gets neither.
bool Escrita(const NFeEmitidas::TNota &n)
{
    return n.comoEntra == NFeEmitidas::TComoEntra::Regular || n.comoEntra == NFeEmitidas::TComoEntra::Cancelada;
}

// A filled CSOSN wins and goes without the origin; otherwise origin 0 and CST 60 give "060".
// Origin 1 with CST 02 reads "102" just like that CSOSN, which is why SemIcmsProprio also needs
// the crt.
QString Cst(const TICMS &icms)
{
    if (icms.CSOSN != pcnConversao::csosnVazio)
        return pcnConversao::CSOSNIcmsToStr(icms.CSOSN);
    return pcnConversao::OrigToStr(icms.orig) + pcnConversao::CSTICMSToStr(icms.CST);
}

} // namespace

// A regular note must have its document loaded, because the groups are read from it without a
// test; a cancelled one may come without.
void pGerarRegistro50NFe(const std::vector<NFeEmitidas::TNota> &notas, TFisSintegra &s, const QString &crt)
{
    for (const NFeEmitidas::TNota &n : notas) {
        if (!Escrita(n))
            continue;
        const TDestino d = Destino(n);
        const auto novo = [&](const QString &cfop, double aliquota) {
            TRegistro50 *r = s.Registros50.New();
            r->CPFCNPJ = d.documento;
            r->Inscricao = d.inscricao;
            r->UF = d.uf;
            r->DataDocumento = FromQDate(n.emissao);
            r->Modelo = n.modelo;
            r->Serie = n.serie;
            r->Numero = QString::number(n.numero);
            r->Cfop = cfop;
            r->Aliquota = aliquota;
            r->EmissorDocumento = QStringLiteral("P");
            r->Situacao = n.comoEntra == NFeEmitidas::TComoEntra::Cancelada ? QStringLiteral("S") : QStringLiteral("N");
            return r;
        };
        if (n.comoEntra == NFeEmitidas::TComoEntra::Cancelada) {
            // One record without amounts, with the first item's CFOP, or the note's own when the
            // document is absent or has no items.
            novo(n.nfe && n.nfe->Det.Count() > 0 ? n.nfe->Det[0].Prod.CFOP : n.cfop, 0);
            continue;
        }
        for (const NFeEmitidas::TGrupo &g : NFeEmitidas::Grupos(*n.nfe, crt)) {
            // One per CFOP and rate: the CSTs of both go together.
            TRegistro50 *r = nullptr;
            // The search covers the whole list, hence the tests on issuer letter, number and
            // series. Comparing the rates as doubles is exact enough here, since both sides come
            // from the same conversion.
            for (int i = 0; i < s.Registros50.Count(); ++i) {
                TRegistro50 *x = s.Registros50.Items(i);
                if (x->EmissorDocumento == u"P" && x->Numero == QString::number(n.numero) && x->Serie == n.serie &&
                    x->Cfop == g.cfop && x->Aliquota == g.aliquota.ToDouble())
                    r = x;
            }
            if (!r)
                r = novo(g.cfop, g.aliquota.ToDouble());
            r->ValorContabil += g.valorOperacao.ToDouble();
            r->BasedeCalculo += g.baseIcms.ToDouble();
            r->Icms += g.icms.ToDouble();
            // The ST and the IPI are in the value but in no base of the own ICMS.
            r->Outras += (g.icmsSt + g.ipi).ToDouble();
            // Taken from the running totals after each group, so it must follow the sums above. A
            // value of 1000 with a base of 700 and 100 of ST and IPI leaves 200; a negative
            // remainder is held at zero.
            r->Isentas = std::max(0.0, r->ValorContabil - r->BasedeCalculo - r->Outras);
        }
    }
}

void pGerarRegistro51NFe(const std::vector<NFeEmitidas::TNota> &notas, TFisSintegra &s)
{
    for (const NFeEmitidas::TNota &n : notas) {
        if (!Escrita(n))
            continue;
        const TDestino d = Destino(n);
        const auto novo = [&](const QString &cfop) {
            TRegistro51 *r = s.Registros51.New();
            r->CPFCNPJ = d.documento;
            r->Inscricao = d.inscricao;
            r->DataDocumento = FromQDate(n.emissao);
            r->Estado = d.uf;
            r->Serie = n.serie;
            r->Numero = QString::number(n.numero);
            r->CFOP = cfop;
            r->Situacao = n.comoEntra == NFeEmitidas::TComoEntra::Cancelada ? QStringLiteral("S") : QStringLiteral("N");
            return r;
        };
        if (n.comoEntra == NFeEmitidas::TComoEntra::Cancelada) {
            novo(n.nfe && n.nfe->Det.Count() > 0 ? n.nfe->Det[0].Prod.CFOP : n.cfop);
            continue;
        }
        // The map belongs to one note, so equal CFOPs of different notes stay in separate records.
        QMap<QString, TRegistro51 *> porCfop;
        for (const NFeEmitidas::TGrupoIpi &g : NFeEmitidas::GruposIpi(*n.nfe)) {
            TRegistro51 *&r = porCfop[g.cfop];
            if (!r)
                r = novo(g.cfop);
            r->ValorContabil += g.valor.ToDouble();
            r->ValorIpi += g.ipi.ToDouble();
            // A group without IPI counts whole as exempt: under one CFOP, 100 with IPI 10 and 40
            // with none give a value of 140, IPI 10 and 40 exempt.
            if (g.ipi.IsZero())
                r->ValorIsentas += g.valor.ToDouble();
        }
    }
}

void pGerarRegistro54NFe(const std::vector<NFeEmitidas::TNota> &notas, TFisSintegra &s, const QString &crt)
{
    for (const NFeEmitidas::TNota &n : notas) {
        // Stricter than Escrita: a cancelled note has records 50 and 51 but no items. The test
        // also has to precede the dereference of n.nfe below.
        if (n.comoEntra != NFeEmitidas::TComoEntra::Regular)
            continue;
        const TNFe &nfe = *n.nfe;
        const TDestino d = Destino(n);
        const auto novo = [&](const QString &cfop, const QString &cst, int item) {
            TRegistro54 *r = s.Registros54.New();
            r->CPFCNPJ = d.documento;
            r->Modelo = n.modelo;
            r->Serie = n.serie;
            r->Numero = QString::number(n.numero);
            r->CFOP = cfop;
            r->CST = cst;
            r->NumeroItem = item;
            return r;
        };
        // Kept outside the loop because the charge records after it reuse the CFOP and CST of the
        // last item.
        QString cfop, cst;
        for (int i = 0; i < nfe.Det.Count(); ++i) {
            const TDetCollectionItem &item = nfe.Det[i];
            const TProd &p = item.Prod;
            const TICMS &icms = item.Imposto.ICMS;
            cfop = p.CFOP;
            cst = Cst(icms);
            const bool semIcms = SemIcmsProprio(crt, cst);
            TRegistro54 *r = novo(p.CFOP, cst, i + 1);
            r->Codigo = p.cProd.trimmed();
            r->Descricao = p.xProd;
            r->Quantidade = p.qCom.ToDouble();
            r->Valor = p.vProd.ToDouble();
            r->ValorDescontoDespesa = p.vDesc.ToDouble();
            // Only the item's own base and rate are zeroed; its ST base and IPI stay as in the
            // document.
            r->BasedeCalculo = semIcms ? 0 : icms.vBC.ToDouble();
            r->BaseST = icms.vBCST.ToDouble();
            r->ValorIpi = item.Imposto.IPI.vIPI.ToDouble();
            r->Aliquota = semIcms ? 0 : icms.pICMS.ToDouble();
            OferecerRegistro75(s, r->Codigo, p.NCM, p.xProd, p.uCom, r->Aliquota);
        }
        // The note's freight, insurance and other charges as items 991, 992 and 999.
        const TICMSTot &tot = nfe.Total.ICMSTot;
        // Freight of 30, no insurance and other charges of 5 give records 991 and 999, each with
        // its amount in ValorDescontoDespesa.
        const std::pair<int, Currency> despesas[] = {{991, tot.vFrete}, {992, tot.vSeg}, {999, tot.vOutro}};
        for (const auto &[numero, valor] : despesas)
            if (valor > Currency())
                novo(cfop, cst, numero)->ValorDescontoDespesa = valor.ToDouble();
    }
}

} // namespace SintegraFill
