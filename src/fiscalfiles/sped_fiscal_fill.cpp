#include "fiscalfiles/sped_fiscal_fill.h"

#include "fiscalfiles/sped_fiscal_rules.h"
#include "fiscalfiles/sped_obligations.h"
#include "fiscalfiles/sped_legacy_items.h"
#include "fiscalfiles/sped_stock.h"
#include "fiscalfiles/typed_dates.h"
#include "data/shared_routines.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_text.h"
#include "issuing/issuing_service.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_1_class.h"
#include "sped/fiscal/fis_efd_bloco_c_class.h"
#include "sped/fiscal/fis_efd_bloco_e_class.h"
#include "sped/fiscal/fis_efd_bloco_h_class.h"


namespace SpedFiscalFill {
namespace {

using namespace FisEFDBlocos;

QString Sem(QString texto, const QString &caracteres)
{
    for (QChar c : caracteres)
        texto.remove(c);
    return texto;
}

void Periodo(TZQuery &q, const TPedido &p)
{
    q.ParamByName(QStringLiteral("INI")).SetAsDate(FiscalFiles::ParaQDate(p.ini));
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(FiscalFiles::ParaQDate(p.fim));
}

Currency Valor(const TZQuery &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsCurrency(); }

TDateTime DataHora(const TZQuery &q, const char *data, const char *hora)
{
    return TDateTime(FromQDate(q.FieldByName(QLatin1String(data)).AsDate()).Value +
                     FromQDateTime(QDateTime(QDate(1899, 12, 30), q.FieldByName(QLatin1String(hora)).AsTime()))
                         .Value);
}

// 0190 for the units and 0200 with its 0220 for the products of the
// period's sales (and of the stock with "Gerar Inventario", also those of
// the program's register alone).
void Itens(FisEFDBloco_0_Class::TBloco_0 &b, const TPedido &p, TZConnection &con, dbf::DbfConnection &ad)
{
    const dbf::DbfTable itens = ad.Table(QStringLiteral("itens"));
    const QList<dbf::DbfRecord> selecionados =
        SpedLegacy::SelecionarItens(itens, SpedLegacy::ProdutosVendidos(con, p.ini, p.fim), p.inventario);
    const auto conversao = [&](FisEFDBloco_0::TRegistro0200 &r) {
        FisEFDBloco_0::TRegistro0220 *conv = b.Registro0220New();
        conv->UNID_CONV = r.UNID_INV;
        conv->FAT_CONV = 1;
        // COD_BARRA (from 016) stays empty: the unit is the 0200's own, and
        // the guide wants a code unlike the 0200's (Campo 04, validação c).
    };
    const auto &unidades = b.Registro0001()->Registro0190;
    SpedLegacy::Gera0190e0200(b, unidades, itens, selecionados, ad, conversao);
    if (!p.inventario)
        return;
    QList<SpedLegacy::TItem> doRegistro;
    for (const TProdutoDoRegistro &r : ProdutosSoDoRegistro(con, itens))
        doRegistro.append(r.item);
    SpedLegacy::Gera0190e0200(b, unidades, SpedLegacy::Unidades(doRegistro, ad), doRegistro, conversao);
}

} // namespace

void fGeraBloco_0(FisEFDBloco_0_Class::TBloco_0 &b, const TPedido &p, const TIssuingService &emitente,
                  TZConnection &con, dbf::DbfConnection &ad)
{
    FisEFDBloco_0::TRegistro0000 *r0000 = b.Registro0000New();
    r0000->COD_VER = StrToCodVer(fVersaoSpeed(p.ini, p.fim));
    r0000->COD_FIN = p.substituto ? raSubstituto : raOriginal;
    r0000->NOME = emitente.emitRazao;
    r0000->CNPJ = Sem(emitente.emitCNPJ, QStringLiteral(".-/"));
    r0000->CPF = p.comp.CPF_REG0000;
    r0000->UF = emitente.emitUF;
    r0000->IE = emitente.emitIE;
    r0000->COD_MUN = SharedRoutines::fLocCodCidade(con, emitente.emitUF, emitente.emitCidade);
    r0000->IM = emitente.emitInscMu;
    r0000->SUFRAMA = p.comp.SUFRAMA;
    r0000->IND_PERFIL = p.perfil >= 0 && p.perfil <= 3 ? TFisIndPerfil(p.perfil) : pfPerfilB;
    const bool industria = emitente.emitRamoAtiv == u"IN";
    r0000->IND_ATIV = industria ? atIndustrial : atOutros;
    b.Registro0001New()->IND_MOV = imComDados;
    if (industria)
        b.Registro0002New()->CLAS_ESTAB_IND = QStringLiteral("09");

    FisEFDBloco_0::TRegistro0005 *r0005 = b.Registro0005New();
    r0005->FANTASIA = emitente.emitFantasia;
    r0005->CEP = Sem(emitente.emitCEP, QStringLiteral(".-"));
    r0005->ENDERECO = emitente.emitLogradouro;
    r0005->NUM = emitente.emitNumero;
    r0005->COMPL = emitente.emitComp;
    r0005->BAIRRO = emitente.emitBairro;
    r0005->EMAIL = emitente.emitEmail;
    r0005->FONE = r0005->FAX = FisUtil::OnlyNumber(emitente.emitFone);

    const TContador &c = p.comp.contador;
    FisEFDBloco_0::TRegistro0100 *r0100 = b.Registro0100New();
    r0100->NOME = c.NOME;
    r0100->CPF = c.CPF;
    r0100->CRC = c.CRT;
    r0100->CNPJ = c.CNPJ;
    r0100->CEP = c.CEP;
    r0100->ENDERECO = c.ENDERECO;
    r0100->NUM = c.NUMERO;
    r0100->COMPL = c.COMPL;
    r0100->BAIRRO = c.BAIRRO;
    r0100->EMAIL = c.EMAIL;
    r0100->FONE = r0100->FAX = FisUtil::OnlyNumber(c.FONE);
    r0100->COD_MUN = CodigoMunicipio(c.COD_CID, QStringLiteral("DADOS CONTADOR"));

    if (p.comp.r1600 == 1) {
        FisEFDBloco_0::TRegistro0150 *cartao = b.Registro0150New();
        cartao->COD_PART = QStringLiteral("CARTAO");
        cartao->NOME = p.comp.cartNome;
        cartao->COD_PAIS = QStringLiteral("1058");
        cartao->ENDERECO = p.comp.cartEnd;
        cartao->CNPJ = p.comp.cartCNPJ;
        cartao->CPF = p.comp.cartCPF;
        cartao->COD_MUN = CodigoMunicipio(p.comp.cartCodMun, QStringLiteral("0150 - CARTÃO"));
    }
    if (!p.comp.naoGera150)
        SpedLegacy::Gera0150(b, con, ad, p.ini, p.fim);
    Itens(b, p, con, ad);
}

Currency fGeraBloco_C(FisEFDBloco_C_Class::TBloco_C &b, const TPedido &p, TZConnection &con)
{
    Currency debitos;
    TZQuery vendas(&con);
    vendas.SQL.Add(QStringLiteral("select * from NFCE_CAPA where DT_ENVIO between :INI and :FIM and STATUS_NF in "
                                  "('AUTORIZADA', 'CANCELADA') order by NUMERO_NF"));
    Periodo(vendas, p);
    vendas.Open();
    for (vendas.First(); !vendas.Eof(); vendas.Next()) {
        const int codigo = int(vendas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
        const bool autorizada = vendas.FieldByName(QStringLiteral("STATUS_NF")).AsString() == u"AUTORIZADA";
        b.RegistroC001New()->IND_MOV = imComDados;
        FisEFDBloco_C::TRegistroC100 *r = b.RegistroC100New();
        r->IND_OPER = tpSaidaPrestacao;
        r->IND_EMIT = edEmissaoPropria;
        const QString cliente = vendas.FieldByName(QStringLiteral("DEST_COD")).AsString();
        if (autorizada && !p.comp.naoGera150 && !cliente.isEmpty() && cliente != u"0")
            r->COD_PART = QStringLiteral("C") + cliente;
        r->COD_MOD = vendas.FieldByName(QStringLiteral("MODELO_NF")).AsString();
        r->COD_SIT = autorizada ? sdRegular : sdCancelado;
        r->SER = vendas.FieldByName(QStringLiteral("SERIE_NF")).AsString();
        r->NUM_DOC = QStringLiteral("%1").arg(vendas.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger(), 9, 10,
                                              QLatin1Char('0'));
        r->CHV_NFE = vendas.FieldByName(QStringLiteral("CHAVE_NF")).AsString();
        r->DT_DOC = DataHora(vendas, "DATA_NF", "HORA_NF");
        r->DT_E_S = DataHora(vendas, "DT_ENVIO", "HORA_ENVIO");
        const qint64 pgto = vendas.FieldByName(QStringLiteral("TP_PGTO")).AsInteger();
        r->IND_PGTO = pgto >= 0 && pgto <= 4 ? TFisIndPgto(pgto) : tpVista;
        r->IND_FRT = tfSemCobrancaFrete;
        if (autorizada) {
            r->VL_DOC = Valor(vendas, "TOTAL");
            r->VL_DESC = Valor(vendas, "DESC_VLR");
            r->VL_MERC = Valor(vendas, "SUBTOTAL");
            r->VL_BC_ICMS = Valor(vendas, "VBASEICMS");
            r->VL_ICMS = Valor(vendas, "VLR_ICMS");
        }
        pCorrigeDesconto(con, codigo);
        if (!autorizada)
            continue;
        TZQuery grupos(&con);
        grupos.SQL.Add(QStringLiteral(
            "select CFOP, CST, ALIQICMS, sum(VLR_TOTAL) - sum(coalesce(VLR_DESC, 0)) as VL_OPR, "
            "sum(ICMSBC) as VL_BC, sum(VLRICMS) as VL_ICMS from NFCE_ITENS where COD_CAPA_NF = :C "
            "group by CFOP, CST, ALIQICMS"));
        grupos.ParamByName(QStringLiteral("C")).SetAsInteger(codigo);
        grupos.Open();
        for (grupos.First(); !grupos.Eof(); grupos.Next()) {
            FisEFDBloco_C::TRegistroC190 *g = b.RegistroC190New();
            g->CST_ICMS = grupos.FieldByName(QStringLiteral("CST")).AsString();
            g->CFOP = grupos.FieldByName(QStringLiteral("CFOP")).AsString();
            g->ALIQ_ICMS = Valor(grupos, "ALIQICMS");
            g->VL_OPR = Valor(grupos, "VL_OPR");
            g->VL_BC_ICMS = Valor(grupos, "VL_BC");
            g->VL_ICMS = Valor(grupos, "VL_ICMS");
            debitos += g->VL_ICMS;
        }
    }
    return debitos;
}

TObrigacoes fGeraBloco_E(FisEFDBloco_E_Class::TBloco_E &b, Currency debitos, const TPedido &p,
                         const TIssuingService &emitente)
{
    b.RegistroE001New()->IND_MOV = imComDados;
    FisEFDBloco_E::TRegistroE100 *periodo = b.RegistroE100New();
    periodo->DT_INI = b.DT_INI();
    periodo->DT_FIN = b.DT_FIN();
    FisEFDBloco_E::TRegistroE110 *r = b.RegistroE110New();
    r->VL_TOT_DEBITOS = debitos;
    r->VL_SLD_APURADO = r->VL_TOT_DEBITOS;
    r->VL_ICMS_RECOLHER = r->VL_SLD_APURADO;
    r->VL_SLD_CREDOR_TRANSPORTAR = r->VL_SLD_APURADO > Currency() ? Currency() : -r->VL_SLD_APURADO;
    return GeraObrigacoes(b, TRecolhimento{.diaVencimento = DiaVencimento(p.comp.diaVcto),
                                           .codReceita = p.comp.codRec,
                                           .codReceitaST = p.comp.codRecST,
                                           .uf = emitente.emitUF});
}

void fGeraBloco_H(FisEFDBloco_H_Class::TBloco_H &b, const TPedido &p, TZConnection &con, dbf::DbfConnection &ad)
{
    if (!p.inventario)
        return;
    b.RegistroH001New()->IND_MOV = imComDados;
    const QList<TProdutoEmEstoque> estoque = Estoque(ad.Table(QStringLiteral("itens")), con);
    FisEFDBloco_H::TRegistroH005 *inventario = b.RegistroH005New();
    inventario->DT_INV = DateOf(b.DT_FIN());
    for (const TProdutoEmEstoque &produto : estoque) {
        inventario->VL_INV += produto.valor;
        FisEFDBloco_H::TRegistroH010 *item = b.RegistroH010New();
        item->COD_ITEM = produto.codigo;
        item->UNID = produto.unidade;
        item->QTD = produto.quant;
        item->VL_UNIT = produto.custo;
        item->VL_ITEM = produto.valor;
        item->IND_PROP = piInformante;
        item->COD_CTA = p.comp.ctaH010;
        FisEFDBloco_H::TRegistroH020 *icms = b.RegistroH020New();
        icms->CST_ICMS = produto.cst;
        icms->BC_ICMS = produto.valor;
        icms->VL_ICMS = produto.valor * Currency::FromDouble(produto.icms) / Currency(100);
    }
}

void fGeraBloco_1(FisEFDBloco_1_Class::TBloco_1 &b, const TPedido &p, const TIssuingService &emitente,
                  TZConnection &con)
{
    const auto sn = [](bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); };
    const QString nao = sn(false);
    b.Registro1001New()->IND_MOV = imComDados;
    FisEFDBloco_1::TRegistro1010 *r = b.Registro1010New();
    r->IND_EXP = sn(p.comp.r1100 == 1);
    r->IND_CCRF = sn(p.comp.r1200 == 1);
    r->IND_COMB = r->IND_USINA = r->IND_EE = r->IND_AER = r->IND_GIAF4 = r->IND_REST_RESSARC_COMPL_ICMS = nao;
    r->IND_VA = sn(p.comp.r1400 == 1);
    r->IND_CART = sn(p.comp.r1600 == 1);
    r->IND_FORM = sn(p.comp.r1700 == 1);
    r->IND_GIAF1 = r->IND_GIAF3 = sn(emitente.emitUF == u"PE");
    if (p.comp.r1600 != 1)
        return;
    // Card payments of authorised sales only: a cancelled sale was not paid.
    TZQuery q(&con);
    q.SQL.Add(QStringLiteral("select P.COD_FORMA, sum(P.VLR_FORMA) as VALOR from NFCE_PGTO P join NFCE_CAPA C on "
                             "C.CODIGO = P.COD_CAPA_NF where C.DT_ENVIO between :INI and :FIM and "
                             "C.STATUS_NF = 'AUTORIZADA' group by P.COD_FORMA"));
    Periodo(q, p);
    q.Open();
    Currency credito, debito;
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 forma = q.FieldByName(QStringLiteral("COD_FORMA")).AsInteger();
        if (forma == 3 || forma == 10 || forma == 11 || forma == 12)
            credito += Valor(q, "VALOR");
        else if (forma == 4)
            debito += Valor(q, "VALOR");
    }
    // Both records are filled; the writer writes the one of the file's
    // layout: 1600 up to 015, 1601 from 016 (the guide's "VÁLIDO ATÉ" and
    // "VÁLIDO A PARTIR DE 01/01/2022"). The sales are goods, in the field of
    // ICMS: all of 1601 goes to TOT_VS.
    FisEFDBloco_1::TRegistro1600 *cartao = b.Registro1600New();
    cartao->COD_PART = QStringLiteral("CARTAO");
    cartao->TOT_CREDITO = credito;
    cartao->TOT_DEBITO = debito;
    FisEFDBloco_1::TRegistro1601 *pagamentos = b.Registro1601New();
    pagamentos->COD_PART_IP = QStringLiteral("CARTAO");
    pagamentos->TOT_VS = credito + debito;
}

} // namespace SpedFiscalFill
