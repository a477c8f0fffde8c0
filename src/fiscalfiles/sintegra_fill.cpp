#include "fiscalfiles/sintegra_fill.h"

#include "fiscalfiles/typed_dates.h"
#include "fiscal/core/convert_error.h"
#include "platform/db/z_query.h"
#include "sintegra/fis_sintegra.h"

namespace SintegraFill {
namespace {

using namespace Sintegra;

// A query of the period: :INI and :FIM bound to the two days.
void AbrirPeriodo(TZQuery &q, const QString &sql, TDateTime ini, TDateTime fim)
{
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
    if (cst.size() != 2)
        return cst;
    return QStringLiteral("%1").arg(StrToInt(cst), 3, 10, QLatin1Char('0'));
}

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
        r->EmissorDocumento = QStringLiteral("T");
        r->ValorContabil = Numero(q, "V_TOTAL");
        r->BasedeCalculo = Numero(q, "BICMS");
        r->Icms = Numero(q, "VLRICMS");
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
        r->Codigo = Texto(q, "COD_PROD").trimmed();
        r->Descricao = Texto(q, "DESC_PROD");
        r->Quantidade = Numero(q, "QUANT");
        r->Valor = Numero(q, "V_TOTAL");
        r->ValorDescontoDespesa = Numero(q, "DESCONTO");
        r->BasedeCalculo = Numero(q, "BICMS");
        r->BaseST = Numero(q, "BICMS_ST");
        r->ValorIpi = Numero(q, "VLRIPI");
        r->Aliquota = Numero(q, "ALIQICMS");
        OferecerRegistro75(s, r->Codigo, QString(), r->Descricao, Texto(q, "UNITA"), r->Aliquota);
    }
}

void pGerarRegistro61(TZConnection &con, TFisSintegra &s, TDateTime ini, TDateTime fim)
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
            "select C.MODELO_NF, C.SERIE_NF, C.DT_ENVIO, I.ALIQICMS, "
            "sum(I.VLR_TOTAL - coalesce(I.VLR_DESC, 0)) as VALOR, sum(I.VLRICMS) as VLRICMS, "
            "min(C.NUMERO_NF) as INICIAL, max(C.NUMERO_NF) as FINAL "
            "from NFCE_CAPA C join NFCE_ITENS I on I.COD_CAPA_NF = C.CODIGO "
            "where C.DT_ENVIO = :DIA and C.STATUS_NF = 'AUTORIZADA' "
            "group by C.MODELO_NF, C.SERIE_NF, C.DT_ENVIO, I.ALIQICMS"));
        q.ParamByName(QStringLiteral("DIA")).SetAsDate(datas.FieldByName(QStringLiteral("DT_ENVIO")).AsDate());
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            TRegistro61 *r = s.Registros61.New();
            r->Emissao = Data(q, "DT_ENVIO");
            r->Modelo = Texto(q, "MODELO_NF");
            r->Serie = QStringLiteral("U");
            r->NumOrdemInicial = int(q.FieldByName(QStringLiteral("INICIAL")).AsInteger());
            r->NumOrdemFinal = int(q.FieldByName(QStringLiteral("FINAL")).AsInteger());
            r->Valor = r->BaseDeCalculo = Numero(q, "VALOR");
            r->ValorIcms = Numero(q, "VLRICMS");
            r->Aliquota = Numero(q, "ALIQICMS");
        }
    }

    TZQuery q(&con);
    AbrirPeriodo(q,
                 QStringLiteral("select P.CODIG, P.DESCR, I.UN_PROD, I.ALIQICMS, I.NCM, "
                                "sum(I.QUANT_VEND) as QTD, sum(I.VLR_TOTAL - coalesce(I.VLR_DESC, 0)) as VALOR "
                                "from NFCE_CAPA C join NFCE_ITENS I on I.COD_CAPA_NF = C.CODIGO "
                                "join ITENS P on trim(P.CODIG) = I.COD_PROD "
                                "where C.DT_ENVIO between :INI and :FIM and C.STATUS_NF = 'AUTORIZADA' "
                                "group by P.CODIG, P.DESCR, I.UN_PROD, I.ALIQICMS, I.NCM"),
                 ini, fim);
    int a, m, d;
    DecodeDate(ini, a, m, d);
    const QString mesAno = QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(a, 4, 10, QLatin1Char('0'));
    for (q.First(); !q.Eof(); q.Next()) {
        TRegistro61R *r = s.Registros61R.New();
        r->MesAno = mesAno;
        r->Codigo = Texto(q, "CODIG").trimmed();
        r->Qtd = Numero(q, "QTD");
        r->Valor = r->BaseDeCalculo = Numero(q, "VALOR");
        r->Aliquota = Numero(q, "ALIQICMS");
        OferecerRegistro75(s, r->Codigo, Texto(q, "NCM"), Texto(q, "DESCR"), Texto(q, "UN_PROD"), r->Aliquota);
    }
}

} // namespace SintegraFill
