/*
 * Copies a parsed NFC-e into two in-memory tables and a plain struct for the import window. The
 * tables are created first from the column lists; reading then fills the struct from the header,
 * protocol and totals, and appends one row per item and per payment. Every column is text, so
 * amounts are formatted before they are stored. Reading doesn't empty the tables, so they must be
 * created anew before each document, or its rows follow those of the previous one.
 */
#include "issuing/tools/nfce_import_tables.h"

#include "fiscal/codes/codes_document.h"
#include "fiscal/codes/codes_payment_transport.h"
#include "fiscal/codes/codes_tax_situation.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"
#include "nfe/model/nfe.h"
#include "platform/dataset/client_data_set.h"

using namespace pcnConversao;

namespace {

struct Coluna {
    const char *nome;
    int tamanho;
};

// The names here are the keys Item writes by, so a renamed column must be changed in both places,
// including the spelling COF_AKIQ.
const Coluna kItens[] = {
    {"SEQ", 3},      {"CODPROD", 20},  {"CEAN", 20},      {"XPROD", 100},   {"NCM", 10},      {"CFOP", 4},
    {"UNCOM", 3},    {"QCOM", 20},     {"VUNCOM", 20},    {"VPROD", 20},    {"vDesc", 20},    {"CST", 3},
    {"CSOSN", 4},    {"ORIG", 1},      {"VBC", 20},       {"pICMS", 10},    {"vICMS", 20},    {"PIS_CST", 3},
    {"PIS_BC", 20},  {"PIS_ALIQ", 10}, {"PIS_VALOR", 20}, {"COF_CST", 3},   {"COF_BC", 20},   {"COF_AKIQ", 10},
    {"COF_VALOR", 20},
};
const Coluna kPag[] = {{"COD", 2}, {"VALOR", 12}};

void Cria(TClientDataSet &cds, const Coluna *colunas, size_t n)
{
    // Closing and clearing the definitions first lets the same table be rebuilt for the next
    // document instead of gaining its columns a second time.
    cds.Close();
    cds.FieldDefs().Clear();
    for (size_t i = 0; i < n; ++i)
        cds.FieldDefs().Add(QLatin1String(colunas[i].nome), ftString, colunas[i].tamanho);
    cds.CreateDataSet();
}

// The decimal separator comes from FormatSettings, so code reading these columns back as numbers
// must use the same settings.
QString N(Currency v) { return FloatToStr(v.ToDouble(), FormatSettings); }
QString N(double v) { return FloatToStr(v, FormatSettings); }

void Poe(TClientDataSet &cds, const char *campo, const QString &valor)
{
    cds.FieldByName(QLatin1String(campo)).SetAsString(valor);
}

// Base, rate and value of PIS or COFINS by the CST; other CSTs leave them empty.
void Contribuicao(TClientDataSet &cds, const char *const campos[3], const QString &cst, Currency vBC, Currency aliq,
                  Currency qBCProd, Currency vAliqProd, Currency valor)
{
    // These CSTs are taxed on a value, so the base is an amount and the rate a percentage. CST 03
    // below is taxed by quantity: the same columns then hold the quantity sold and the amount per
    // unit, and a reader needs the CST to tell them apart.
    if (cst == u"01" || cst == u"02" || cst == u"99") {
        Poe(cds, campos[0], N(vBC));
        Poe(cds, campos[1], N(aliq));
        Poe(cds, campos[2], N(valor));
    } else if (cst == u"03") {
        Poe(cds, campos[0], N(qBCProd));
        Poe(cds, campos[1], N(vAliqProd));
        Poe(cds, campos[2], N(valor));
    }
}

// Append opens the new row and Post stores it, so every field has to be set between the two.
void Item(TClientDataSet &cds, const TDetCollectionItem &det)
{
    const TProd &p = det.Prod;
    const TImposto &t = det.Imposto;
    cds.Append();
    Poe(cds, "SEQ", QString::number(p.nItem));
    Poe(cds, "CODPROD", p.cProd);
    Poe(cds, "CEAN", p.cEAN);
    Poe(cds, "XPROD", p.xProd);
    Poe(cds, "NCM", p.NCM);
    Poe(cds, "CFOP", p.CFOP);
    Poe(cds, "UNCOM", p.uCom);
    Poe(cds, "QCOM", N(p.qCom));
    Poe(cds, "VUNCOM", N(p.vUnCom));
    Poe(cds, "VPROD", N(p.vProd));
    Poe(cds, "vDesc", N(p.vDesc));
    // An item without an ISSQN situation is goods under ICMS. For a service item the six ICMS
    // columns, CST and ORIG among them, are left unset.
    if (t.ISSQN.cSitTrib == ISSQNcSitTribVazio) {
        Poe(cds, "CST", CSTICMSToStr(t.ICMS.CST));
        Poe(cds, "CSOSN", CSOSNIcmsToStr(t.ICMS.CSOSN));
        Poe(cds, "ORIG", OrigToStr(t.ICMS.orig));
        Poe(cds, "VBC", N(t.ICMS.vBC));
        Poe(cds, "pICMS", N(t.ICMS.pICMS));
        Poe(cds, "vICMS", N(t.ICMS.vICMS));
    }
    // The order base, rate, value must match the indexes Contribuicao uses.
    static const char *const pis[3] = {"PIS_BC", "PIS_ALIQ", "PIS_VALOR"};
    static const char *const cofins[3] = {"COF_BC", "COF_AKIQ", "COF_VALOR"};
    const QString cstPis = CSTPISToStr(t.PIS.CST);
    Poe(cds, "PIS_CST", cstPis);
    Contribuicao(cds, pis, cstPis, t.PIS.vBC, t.PIS.pPIS, t.PIS.qBCProd, t.PIS.vAliqProd, t.PIS.vPIS);
    const QString cstCofins = CSTCOFINSToStr(t.COFINS.CST);
    Poe(cds, "COF_CST", cstCofins);
    Contribuicao(cds, cofins, cstCofins, t.COFINS.vBC, t.COFINS.pCOFINS, t.COFINS.qBCProd, t.COFINS.vAliqProd,
                 t.COFINS.vCOFINS);
    cds.Post();
}

} // namespace

void CriaTabelasImportacao(TClientDataSet &cdsItens, TClientDataSet &cdsPag)
{
    Cria(cdsItens, kItens, std::size(kItens));
    Cria(cdsPag, kPag, std::size(kPag));
}

TNotaLida LeNotaImportada(const TNFe &nfe, TClientDataSet &cdsItens, TClientDataSet &cdsPag)
{
    TNotaLida n;
    // Without a protocol the key comes from the Id: skipping the three letters "NFe" leaves the 44
    // digits of the access key.
    n.vChave = nfe.procNFe.chNFe.isEmpty() ? nfe.infNFe.ID.mid(3, 44) : nfe.procNFe.chNFe;
    n.vRecibo = nfe.procNFe.dhRecbto;
    n.vProto = nfe.procNFe.nProt;
    n.vStatus = nfe.procNFe.cStat;
    n.vModelo = nfe.Ide.modelo;
    n.vSerie = nfe.Ide.serie;
    n.vNF = nfe.Ide.nNF;
    n.vDtEmis = nfe.Ide.dEmi;
    n.vHrSaiEnt = nfe.Ide.hSaiEnt;
    n.vCNPJDest = nfe.Dest.CNPJCPF;
    n.vCodMunDest = nfe.Dest.EnderDest.cMun;
    const TICMSTot &tot = nfe.Total.ICMSTot;
    n.vTotBc = tot.vBC;
    n.vTotIcms = tot.vICMS;
    n.vTotProd = tot.vProd;
    n.vTotDesc = tot.vDesc;
    n.vTotPis = tot.vPIS;
    n.vTotCofins = tot.vCOFINS;
    n.vTotNF = tot.vNF;
    for (int i = 0; i < nfe.Det.Count(); ++i)
        Item(cdsItens, *nfe.Det.Items(i));
    // One row per payment, so a sale paid partly by card and partly in cash gives two rows, each
    // with its own code and amount.
    for (int i = 0; i < nfe.pag.Count(); ++i) {
        const TpagCollectionItem &p = *nfe.pag.Items(i);
        cdsPag.Append();
        Poe(cdsPag, "COD", FormaPagamentoToStr(p.tPag));
        Poe(cdsPag, "VALOR", N(p.vPag));
        cdsPag.Post();
    }
    return n;
}
