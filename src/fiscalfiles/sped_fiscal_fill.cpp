/*
 * Fills blocks 0, C, E, H and 1 of the SPED Fiscal. LerDocumentos comes first, because its notes
 * feed both the participants of block 0 and the documents of block C. Block C adds up ICMS, ST per
 * state and IPI while it writes, and returns these sums in a TApuracao that block E needs, so C
 * must run before E. Block E turns them into assessments and then into the obligations to pay.
 * Blocks H and 1 query for themselves, but refer to products and to a card participant that block
 * 0 must have declared under the same settings.
 */
#include "fiscalfiles/sped_fiscal_fill.h"

#include "fiscalfiles/issued_nfe_c100.h"
#include "fiscalfiles/own_icms.h"
#include "fiscalfiles/sped_fiscal_rules.h"
#include "fiscalfiles/sped_obligations.h"
#include "fiscalfiles/sped_legacy_items.h"
#include "fiscalfiles/sped_stock.h"
#include "fiscalfiles/typed_dates.h"
#include "data/shared_routines.h"
#include "data/stock_movement.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_text.h"
#include "issuing/issuing_service.h"
#include "nfe/model/nfe.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf_connection.h"
#include "sped/fiscal/fis_efd_bloco_0_class.h"
#include "sped/fiscal/fis_efd_bloco_1_class.h"
#include "sped/fiscal/fis_efd_bloco_c_class.h"
#include "sped/fiscal/fis_efd_bloco_e_class.h"
#include "sped/fiscal/fis_efd_bloco_h_class.h"

#include <QSet>

#include <algorithm>

namespace SpedFiscalFill {
namespace {

using namespace FisEFDBlocos;

// Works on a copy and removes every occurrence of each character given: "12.345-678" without ".-"
// is "12345678".
QString Sem(QString texto, const QString &caracteres)
{
    for (QChar c : caracteres)
        texto.remove(c);
    return texto;
}

// For any query with the parameters INI and FIM: the sales of block C and the card payments of
// block 1 get their days here, so both cover the same period.
void Periodo(TZQuery &q, const TPedido &p)
{
    q.ParamByName(QStringLiteral("INI")).SetAsDate(FiscalFiles::ParaQDate(p.ini));
    q.ParamByName(QStringLiteral("FIM")).SetAsDate(FiscalFiles::ParaQDate(p.fim));
}

Currency Valor(const TZQuery &q, const char *campo) { return q.FieldByName(QLatin1String(campo)).AsCurrency(); }

// The date gives the whole days and the time, set on day zero of TDateTime (30/12/1899), the
// fraction: 06:00 adds 0.25.
TDateTime DataHora(const TZQuery &q, const char *data, const char *hora)
{
    return TDateTime(FromQDate(q.FieldByName(QLatin1String(data)).AsDate()).Value +
                     FromQDateTime(QDateTime(QDate(1899, 12, 30), q.FieldByName(QLatin1String(hora)).AsTime()))
                         .Value);
}

// Just 1 means zero; any other number in the settings falls back to the sale price.
TSemCusto SemCusto(const TPedido &p) { return p.comp.h010SemCusto == 1 ? TSemCusto::Zero : TSemCusto::PrecoVenda; }

// 0190 for the units and 0200 with its 0220 for the products of the
// period's sales and, with "Gerar Inventario", of the inventory: those
// itens.dbf holds from it, the register's others from the register.
void Itens(FisEFDBloco_0_Class::TBloco_0 &b, const TPedido &p, TZConnection &con, dbf::DbfConnection &ad)
{
    const dbf::DbfTable itens = ad.Table(QStringLiteral("itens"));
    // A set, so a product both sold and in stock gets a single 0200.
    QSet<QString> codigos = SpedLegacy::ProdutosVendidos(con, p.ini, p.fim);
    QList<SpedLegacy::TItem> doRegistro;
    // Taken at p.fim with the same SemCusto as in fGeraBloco_H, which dates its stock by the
    // block's DT_FIN. The two days must agree, or an H010 could name a product without a 0200.
    if (p.inventario)
        for (const TProdutoEmEstoque &e : Inventario(itens, con, FiscalFiles::ParaQDate(p.fim), SemCusto(p)).produtos) {
            // A product known just to the register brings its data along, as itens.dbf cannot
            // supply it; the others add their code, in the Codigo13 form the set uses.
            if (e.soDoRegistro)
                doRegistro.append(e.item);
            else
                codigos.insert(SpedLegacy::Codigo13(e.codigo));
        }
    // Passed to both calls of Gera0190e0200 to add a 0220 to the 0200 it receives. The unit
    // converts to itself, hence the factor 1.
    const auto conversao = [&](FisEFDBloco_0::TRegistro0200 &r) {
        FisEFDBloco_0::TRegistro0220 *conv = b.Registro0220New();
        conv->UNID_CONV = r.UNID_INV;
        conv->FAT_CONV = 1;
        // COD_BARRA (from 016) stays empty: the unit is the 0200's own, and
        // the guide wants a code unlike the 0200's (Campo 04, validação c).
    };
    // Units hang under 0001 in this file, not under an establishment as in the SPED Contribuições.
    // Both calls get the same list, the products of itens.dbf first.
    const auto &unidades = b.Registro0001()->Registro0190;
    SpedLegacy::Gera0190e0200(b, unidades, itens, SpedLegacy::SelecionarItens(itens, codigos, false), ad, conversao);
    SpedLegacy::Gera0190e0200(b, unidades, SpedLegacy::Unidades(doRegistro, ad), doRegistro, conversao);
}

// The exits' ICMS, ST and IPI of a C190 for block E.
bool Saida(const QString &cfop) { return cfop.startsWith(u'5') || cfop.startsWith(u'6') || cfop.startsWith(u'7'); }

// The NF-e in C100 with their C190 (or reduced), the exits' taxes into `a`.
void NotasEmitidas(FisEFDBloco_C_Class::TBloco_C &b, const TPedido &p, const TDocumentos &docs,
                   const TIssuingService &emitente, TApuracao &a)
{
    for (const NFeEmitidas::TNota &n : docs.nfe) {
        // Leaves just a line in avisos: no record, and no share in the sums for block E.
        if (n.comoEntra == NFeEmitidas::TComoEntra::Fora) {
            a.avisos << NFeEmitidas::LinhaFora(n);
            continue;
        }
        b.RegistroC001New()->IND_MOV = imComDados;
        FisEFDBloco_C::TRegistroC100 *r = b.RegistroC100New();
        r->IND_OPER = tpSaidaPrestacao;
        r->IND_EMIT = edEmissaoPropria;
        // The number is padded to nine digits, 123 as "000000123". On false the record stays
        // reduced, so a cancelled, denied or voided note adds no C190 and no tax to `a`.
        if (!NFeEmitidas::CabecalhoC100(*r, n, QStringLiteral("%1").arg(n.numero, 9, 10, QLatin1Char('0')), p.fim,
                                        std::array{sdRegular, sdCancelado, sdDoctoDenegado, sdDoctoNumInutilizada}))
            continue;
        const TNFe &nfe = *n.nfe;
        const TICMSTot &tot = nfe.Total.ICMSTot;
        // Three outcomes here: whatever is neither at sight nor on credit goes out as other.
        r->IND_PGTO = nfe.Ide.indPag == pcnConversao::ipVista   ? tpVista
                      : nfe.Ide.indPag == pcnConversao::ipPrazo ? tpPrazo
                                                                : tpOutros;
        r->IND_FRT = TFisIndFrt(int(nfe.Transp.modFrete)); // the same codes in the same order
        r->VL_DESC = tot.vDesc;
        r->VL_MERC = tot.vProd;
        r->VL_FRT = tot.vFrete;
        r->VL_SEG = tot.vSeg;
        r->VL_OUT_DA = tot.vOutro;
        // The state that owes the ST, and later the key of an E200; a recipient without one counts
        // as being in the issuer's state.
        const QString uf = n.participante.UF.isEmpty() ? emitente.emitUF : n.participante.UF;
        for (const NFeEmitidas::TGrupo &g : NFeEmitidas::Grupos(nfe, emitente.emitCRT)) {
            FisEFDBloco_C::TRegistroC190 *c = b.RegistroC190New();
            c->CST_ICMS = g.cst;
            c->CFOP = g.cfop;
            c->ALIQ_ICMS = g.aliquota;
            c->VL_OPR = g.valorOperacao;
            c->VL_BC_ICMS = g.baseIcms;
            c->VL_ICMS = g.icms;
            c->VL_BC_ICMS_ST = g.baseSt;
            c->VL_ICMS_ST = g.icmsSt;
            c->VL_IPI = g.ipi;
            // The C100 totals are added up from the C190 rather than copied from the note, so the
            // two agree: groups of 100.00 and 50.00 give a VL_DOC of 150.00.
            r->VL_DOC += g.valorOperacao;
            r->VL_BC_ICMS += g.baseIcms;
            r->VL_ICMS += g.icms;
            r->VL_BC_ICMS_ST += g.baseSt;
            r->VL_ICMS_ST += g.icmsSt;
            r->VL_IPI += g.ipi;
            // A note issued for an entry, with a CFOP such as 1202, keeps its C190 but adds no
            // debit.
            if (Saida(g.cfop)) {
                a.debitos += g.icms;
                // Without this test the += would create the state with zero, and block E would
                // write an E200 for it.
                if (g.icmsSt > Currency())
                    a.stPorUf[uf] += g.icmsSt;
            }
        }
        // Block E wants one line per CFOP and CST for the whole period, so the groups of different
        // notes are merged: 10.00 and 5.00 of IPI under the same pair become 15.00. Entries are
        // merged too; block E separates them.
        for (const NFeEmitidas::TGrupoIpi &g : NFeEmitidas::GruposIpi(nfe)) {
            auto e = std::find_if(a.ipi.begin(), a.ipi.end(), [&](const NFeEmitidas::TGrupoIpi &x) {
                return x.cfop == g.cfop && x.cst == g.cst;
            });
            if (e == a.ipi.end())
                a.ipi.push_back(g);
            else
                e->valor += g.valor, e->base += g.base, e->ipi += g.ipi;
        }
    }
}

} // namespace

// Read once and handed to blocks 0 and C, so that the participants listed are those the C100 name.
TDocumentos LerDocumentos(TZConnection &con, const TIssuingService &emitente, const TPedido &p)
{
    return {NFeEmitidas::DoPeriodo(con, emitente, FiscalFiles::ParaQDate(p.ini), FiscalFiles::ParaQDate(p.fim))};
}

// Can raise after records have been added, when the accountant's city or, with card sales on, the
// card company's is empty or no number.
QStringList fGeraBloco_0(FisEFDBloco_0_Class::TBloco_0 &b, const TPedido &p, const TDocumentos &docs,
                         const TIssuingService &emitente, TZConnection &con, dbf::DbfConnection &ad)
{
    FisEFDBloco_0::TRegistro0000 *r0000 = b.Registro0000New();
    // The layout follows from the dates of the period; the window does not choose it.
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
    // Positions 0 to 3 are cast as they are; none chosen (-1) or a higher one gives profile B.
    r0000->IND_PERFIL = p.perfil >= 0 && p.perfil <= 3 ? TFisIndPerfil(p.perfil) : pfPerfilB;
    const bool industria = emitente.emitRamoAtiv == u"IN";
    r0000->IND_ATIV = industria ? atIndustrial : atOutros;
    b.Registro0001New()->IND_MOV = imComDados;
    // Record 0002 is created for an industry alone, under the same "IN" test that decides on the
    // IPI records of block E.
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
    // One phone is kept for the accountant, so its digits serve for the fax as well.
    r0100->FONE = r0100->FAX = FisUtil::OnlyNumber(c.FONE);
    r0100->COD_MUN = CodigoMunicipio(c.COD_CID, QStringLiteral("DADOS CONTADOR"));

    // Declares the participant "CARTAO" that records 1600 and 1601 name. fGeraBloco_1 writes those
    // under the same condition, so the two tests and the code must change together.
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
    // The recipients of the NF-e: the counter's sales refer to none (their C100 has no COD_PART).
    QSet<QString> listados;
    const QStringList avisos = NFeEmitidas::Gera0150(b, docs.nfe, listados);
    // Products come from the period's sales and the inventory.
    Itens(b, p, con, ad);
    return avisos;
}

// Writes a C100 per sale and per note, and returns the sums block E is built from. A sale's debits
// are added group by group; the NF-e then add theirs to the same `a`.
TApuracao fGeraBloco_C(FisEFDBloco_C_Class::TBloco_C &b, const TPedido &p, const TDocumentos &docs,
                       const TIssuingService &emitente, TZConnection &con)
{
    TApuracao a;
    TZQuery vendas(&con);
    // Selects by the day of sending, DT_ENVIO, as the card query of block 1 does. Cancelled sales
    // are included because they still need a reduced C100.
    vendas.SQL.Add(QStringLiteral("select * from NFCE_CAPA where DT_ENVIO between :INI and :FIM and STATUS_NF in "
                                  "('AUTORIZADA', 'CANCELADA') order by NUMERO_NF"));
    Periodo(vendas, p);
    vendas.Open();
    for (vendas.First(); !vendas.Eof(); vendas.Next()) {
        const int codigo = int(vendas.FieldByName(QStringLiteral("CODIGO")).AsInteger());
        const bool autorizada = vendas.FieldByName(QStringLiteral("STATUS_NF")).AsString() == u"AUTORIZADA";
        // Inside the loop, so a period without sales does not mark the block as having data from
        // here.
        b.RegistroC001New()->IND_MOV = imComDados;
        FisEFDBloco_C::TRegistroC100 *r = b.RegistroC100New();
        r->IND_OPER = tpSaidaPrestacao;
        r->IND_EMIT = edEmissaoPropria;
        // An NFC-e names no participant (the guide's block C, exception 9).
        r->COD_MOD = vendas.FieldByName(QStringLiteral("MODELO_NF")).AsString();
        r->COD_SIT = autorizada ? sdRegular : sdCancelado;
        // Padded to three digits, "1" as "001". A series that is no number converts to 0 and goes
        // out as "000".
        r->SER = QStringLiteral("%1").arg(vendas.FieldByName(QStringLiteral("SERIE_NF")).AsString().trimmed().toInt(), 3,
                                          10, QLatin1Char('0'));
        r->NUM_DOC = QStringLiteral("%1").arg(vendas.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger(), 9, 10,
                                              QLatin1Char('0'));
        r->CHV_NFE = vendas.FieldByName(QStringLiteral("CHAVE_NF")).AsString();
        r->DT_DOC = DataHora(vendas, "DATA_NF", "HORA_NF");
        r->DT_E_S = DataHora(vendas, "DT_ENVIO", "HORA_ENVIO");
        const qint64 pgto = vendas.FieldByName(QStringLiteral("TP_PGTO")).AsInteger();
        // The stored number is the position in the enumeration; one outside 0 to 4 is taken as
        // paid at sight.
        r->IND_PGTO = pgto >= 0 && pgto <= 4 ? TFisIndPgto(pgto) : tpVista;
        r->IND_FRT = tfSemCobrancaFrete;
        if (autorizada) {
            r->VL_DOC = Valor(vendas, "TOTAL");
            r->VL_DESC = Valor(vendas, "DESC_VLR");
            r->VL_MERC = Valor(vendas, "SUBTOTAL");
        }
        // Comes before the query below, which sums VLR_DESC of this sale's items. It also runs for
        // cancelled sales, which stop right after.
        pCorrigeDesconto(con, codigo);
        if (!autorizada)
            continue;
        TZQuery grupos(&con);
        // One row per CFOP, CST and rate, net of discounts: 20.00 and 10.00 with 3.00 off the
        // first give 27.00. The coalesce keeps a group with nothing but null discounts from ending
        // with a null value.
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
            g->VL_OPR = Valor(grupos, "VL_OPR");
            // The ICMS the sale carries, none where the Simples pays it.
            if (!SemIcmsProprio(emitente.emitCRT, g->CST_ICMS)) {
                // Skipped where the Simples pays, so the fields stay as created and the sums below
                // gain nothing from the group.
                g->ALIQ_ICMS = Valor(grupos, "ALIQICMS");
                g->VL_BC_ICMS = Valor(grupos, "VL_BC");
                g->VL_ICMS = Valor(grupos, "VL_ICMS");
            }
            // Base and tax of the C100 are the sums of its C190, whereas VL_DOC was read from the
            // sale.
            r->VL_BC_ICMS += g->VL_BC_ICMS;
            r->VL_ICMS += g->VL_ICMS;
            // No test of the CFOP as for the NF-e: every record here was created as an exit.
            a.debitos += g->VL_ICMS;
        }
    }
    // Last, as it adds to the debits the sales have left in `a`.
    NotasEmitidas(b, p, docs, emitente, a);
    return a;
}

// Needs the TApuracao of block C and the block's own period already set, since its dates come from
// DT_INI and DT_FIN and not from the request.
TObrigacoes fGeraBloco_E(FisEFDBloco_E_Class::TBloco_E &b, const TApuracao &a, const TPedido &p,
                         const TIssuingService &emitente)
{
    b.RegistroE001New()->IND_MOV = imComDados;
    FisEFDBloco_E::TRegistroE100 *periodo = b.RegistroE100New();
    periodo->DT_INI = b.DT_INI();
    periodo->DT_FIN = b.DT_FIN();
    FisEFDBloco_E::TRegistroE110 *r = b.RegistroE110New();
    r->VL_TOT_DEBITOS = a.debitos;
    // Debits are the whole of the assessment: 150.00 of them give a balance and an amount to pay
    // of 150.00.
    r->VL_SLD_APURADO = r->VL_TOT_DEBITOS;
    r->VL_ICMS_RECOLHER = r->VL_SLD_APURADO;
    // Just a balance below zero is carried forward, with its sign turned; a positive one leaves
    // nothing to carry.
    r->VL_SLD_CREDOR_TRANSPORTAR = r->VL_SLD_APURADO > Currency() ? Currency() : -r->VL_SLD_APURADO;
    // The ST retained as substitute, one assessment per state of destination.
    for (auto it = a.stPorUf.cbegin(); it != a.stPorUf.cend(); ++it) {
        FisEFDBloco_E::TRegistroE200 *estado = b.RegistroE200New();
        estado->UF = it.key();
        estado->DT_INI = b.DT_INI();
        estado->DT_FIN = b.DT_FIN();
        FisEFDBloco_E::TRegistroE210 *st = b.RegistroE210New();
        st->IND_MOV_ST = mstComOperacaoST;
        // The tax retained is also the balance and the amount to pay, with no deduction between
        // the three. States with zero do not get here, as NotasEmitidas adds just values above
        // zero.
        st->VL_RETENCAO_ST = it.value();
        st->VL_SLD_DEV_ANT_ST = it.value();
        st->VL_ICMS_RECOL_ST = it.value();
    }
    // The IPI of an industry (the settings' branch "IN").
    if (emitente.emitRamoAtiv == u"IN") {
        // Written for an industry even when no note had IPI; the assessment is then zero.
        FisEFDBloco_E::TRegistroE500 *ipi = b.RegistroE500New();
        ipi->IND_APUR = iaMensal;
        ipi->DT_INI = b.DT_INI();
        ipi->DT_FIN = b.DT_FIN();
        Currency debito;
        for (const NFeEmitidas::TGrupoIpi &g : a.ipi) {
            FisEFDBloco_E::TRegistroE510 *e = b.RegistroE510New();
            e->CFOP = g.cfop;
            e->CST_IPI = g.cst;
            e->VL_CONT_IPI = g.valor;
            e->VL_BC_IPI = g.base;
            e->VL_IPI = g.ipi;
            // Each group has its E510, but entries stay out of the debit: 15.00 under a CFOP
            // starting with 5 and 4.00 under one starting with 1 give an E520 of 15.00.
            if (Saida(g.cfop))
                debito += g.ipi;
        }
        FisEFDBloco_E::TRegistroE520 *apuracao = b.RegistroE520New();
        apuracao->VL_DEB_IPI = debito;
        apuracao->VL_SD_IPI = debito;
    }
    // Comes last so that the assessments are in the block before the obligations are made. An
    // invalid due day raises here, after E100 to E520 have been added.
    return GeraObrigacoes(b, TRecolhimento{.diaVencimento = DiaVencimento(p.comp.diaVcto),
                                           .codReceita = p.comp.codRec,
                                           .codReceitaST = p.comp.codRecST,
                                           .uf = emitente.emitUF});
}

QStringList fGeraBloco_H(FisEFDBloco_H_Class::TBloco_H &b, const TPedido &p, TZConnection &con,
                         dbf::DbfConnection &ad)
{
    // Without the inventory the block is left untouched, its opening record included.
    if (!p.inventario)
        return {};
    b.RegistroH001New()->IND_MOV = imComDados;
    FisEFDBloco_H::TRegistroH005 *inventario = b.RegistroH005New();
    // The stock is that of a day, so the time in DT_FIN is dropped.
    inventario->DT_INV = DateOf(b.DT_FIN());
    // The same request for stock as in Itens, including the choice for products without a cost, so
    // that the H010 match the products declared.
    const TInventario estoque =
        Inventario(ad.Table(QStringLiteral("itens")), con, FiscalFiles::ParaQDate(inventario->DT_INV), SemCusto(p));
    for (const TProdutoEmEstoque &produto : estoque.produtos) {
        // The total grows with the items, so VL_INV equals the sum of the VL_ITEM written below
        // it.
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
        // The rate is a percentage: 200.00 at 18 gives 200.00 * 18 / 100 = 36.00.
        icms->VL_ICMS = produto.valor * Currency::FromDouble(produto.icms) / Currency(100);
    }
    return estoque.avisos;
}

// Answers the questions of record 1010 and, with the card record chosen, totals the period's card
// payments.
void fGeraBloco_1(FisEFDBloco_1_Class::TBloco_1 &b, const TPedido &p, const TIssuingService &emitente,
                  TZConnection &con)
{
    const auto sn = [](bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); };
    const QString nao = sn(false);
    b.Registro1001New()->IND_MOV = imComDados;
    FisEFDBloco_1::TRegistro1010 *r = b.Registro1010New();
    // The choices are stored as positions, with 1 for yes; any other number is answered "N".
    r->IND_EXP = sn(p.comp.r1100 == 1);
    r->IND_CCRF = sn(p.comp.r1200 == 1);
    // Fixed at no: the settings offer no choice for these.
    r->IND_COMB = r->IND_USINA = r->IND_EE = r->IND_AER = r->IND_GIAF4 = r->IND_REST_RESSARC_COMPL_ICMS = nao;
    r->IND_VA = sn(p.comp.r1400 == 1);
    r->IND_CART = sn(p.comp.r1600 == 1);
    r->IND_FORM = sn(p.comp.r1700 == 1);
    r->IND_GIAF1 = r->IND_GIAF3 = sn(emitente.emitUF == u"PE");
    // The same test as for the "CARTAO" participant of block 0, so the records never name one that
    // was not declared.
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
        // Forms that fit neither test are left out. With 100.00 in form 3, 20.00 in form 10, 50.00
        // in form 4 and 30.00 in form 1, credit is 120.00 and debit 50.00, and TOT_VS below is
        // 170.00.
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
    // Must stay equal to the COD_PART given to the card's 0150. The record is created even when
    // both totals are zero.
    cartao->COD_PART = QStringLiteral("CARTAO");
    cartao->TOT_CREDITO = credito;
    cartao->TOT_DEBITO = debito;
    FisEFDBloco_1::TRegistro1601 *pagamentos = b.Registro1601New();
    pagamentos->COD_PART_IP = QStringLiteral("CARTAO");
    pagamentos->TOT_VS = credito + debito;
}

} // namespace SpedFiscalFill
