/*
 * Holds the window's item list as a dataset and carries it to and from the structs of the tax
 * computation. One table of fields drives creation and loading, a second copies the numbers in
 * both directions, and a third writes the IBS and CBS results. Rows and vector elements are
 * matched by position alone, so the list must not gain, lose or reorder rows between a computation
 * and the writing of its results. The list has to be created before it is loaded or shown; the
 * functions that read or update it accept a closed one and treat it as having no items.
 */
#include "issuing/nfe_entry/nfe_items.h"

#include "platform/dataset/client_data_set.h"
#include "platform/db/batched_read.h"
#include "platform/db/z_query.h"

#include <QHash>

using NfeEntry::NfeTaxItem;

namespace {

// Each line gives the field, its type, its text size and the column it is loaded from. A new line
// is enough to create and load a field, but a number the tax computation uses also needs its line
// in kNumeros. The null column of CFOP_DESC keeps it out of the general copy, as its text comes
// from NATU.
constexpr TCampoItemNFe kCampos[] = {
    {"SEQ", ftInteger, 0, "seq"},
    {"CODPROD", ftString, 13, "codig"},
    {"DESCRICAO", ftString, 200, "descr"},
    {"UN", ftString, 3, "uni"},
    {"CST", ftString, 3, "cst"},
    {"QTDE_VEND", ftCurrency, 0, "qtd"},
    {"VUNIT", ftCurrency, 0, "unitario"},
    {"ICMS", ftCurrency, 0, "aliqic"},
    {"IPI", ftCurrency, 0, "aliqip"},
    {"CALC_ST", ftString, 1, "tr"},
    {"CFOP", ftString, 4, "cfop"},
    {"CFOP_DESC", ftString, 40, nullptr},
    {"CST_IPI", ftString, 3, "cstipi"},
    {"CALC_IPI", ftString, 1, "calc_ipi"},
    {"CST_SIMPLES", ftString, 3, "csts"},
    {"ORIGEM", ftInteger, 0, "origem"},
    {"MODICMS", ftString, 2, "modbc"},
    {"MODICMS_ST", ftString, 2, "modbst"},
    {"mvaProd", ftCurrency, 0, "mva"},
    {"bICMS", ftCurrency, 0, "baicm"},
    {"vICMS", ftCurrency, 0, "icm"},
    {"tProd", ftCurrency, 0, "total"},
    {"bICMS-ST", ftCurrency, 0, "basest"},
    {"vCalcST", ftCurrency, 0, "icmsst"},
    {"bIPI", ftCurrency, 0, "baipi"},
    {"vIPI", ftCurrency, 0, "ipi"},
    {"PLIQ", ftCurrency, 0, "pliq"},
    {"PBRUTO", ftCurrency, 0, "pbruto"},
    {"rIsento", ftCurrency, 0, "risento"},
    {"rOutrasDesp", ftCurrency, 0, "routrasdes"},
    {"rFrete", ftCurrency, 0, "frete"},
    {"rSeguro", ftCurrency, 0, "seguro"},
    {"rDESCONTO", ftCurrency, 0, "vrdesc"},
    {"rOUTRAS", ftCurrency, 0, "routras"},
    {"ALIQ_ST", ftCurrency, 0, "aliqst"},
    {"pRedBC", ftCurrency, 0, "reducao"},
    {"pRedBCST", ftCurrency, 0, "reducaost"},
    // The item's IBS and CBS (empty: the note carries none).
    {"CST_IBSCBS", ftString, 3, "cst_ibscbs"},
    {"CCLASSTRIB", ftString, 6, "cclasstrib"},
    {"bIBSCBS", ftCurrency, 0, "bc_ibscbs"},
    {"pIBSUF", ftCurrency, 0, "aliq_ibsuf"},
    {"vIBSUF", ftCurrency, 0, "vlr_ibsuf"},
    {"pIBSMun", ftCurrency, 0, "aliq_ibsmun"},
    {"vIBSMun", ftCurrency, 0, "vlr_ibsmun"},
    {"pCBS", ftCurrency, 0, "aliq_cbs"},
    {"vCBS", ftCurrency, 0, "vlr_cbs"},
    {"pRedIBS", ftCurrency, 0, "pred_ibs"},
    {"pRedCBS", ftCurrency, 0, "pred_cbs"},
};

// The IBS/CBS number fields and where the computation gives each.
using TValorIbsCbs = Currency (*)(const TIbsCbsItem &);
// The functions are called only for an item that has figures. The IBS reduction goes through
// IbsComReducao because either the state's or the municipality's part may be the one that carries
// it, while the CBS has a single part to read.
const std::pair<const char *, TValorIbsCbs> kIbsCbs[] = {
    {"bIBSCBS", [](const TIbsCbsItem &i) { return i.vBC; }},
    {"pIBSUF", [](const TIbsCbsItem &i) { return i.uf.aliquota; }},
    {"vIBSUF", [](const TIbsCbsItem &i) { return i.uf.valor; }},
    {"pIBSMun", [](const TIbsCbsItem &i) { return i.mun.aliquota; }},
    {"vIBSMun", [](const TIbsCbsItem &i) { return i.mun.valor; }},
    {"pCBS", [](const TIbsCbsItem &i) { return i.cbs.aliquota; }},
    {"vCBS", [](const TIbsCbsItem &i) { return i.cbs.valor; }},
    {"pRedIBS", [](const TIbsCbsItem &i) { return IbsComReducao(i).pRedAliq; }},
    {"pRedCBS", [](const TIbsCbsItem &i) { return i.cbs.pRedAliq; }},
};

// The list's number fields as the computation holds them.
const std::pair<const char *, Currency NfeTaxItem::*> kNumeros[] = {
    {"QTDE_VEND", &NfeTaxItem::QTDE_VEND}, {"VUNIT", &NfeTaxItem::VUNIT},     {"ICMS", &NfeTaxItem::ICMS},
    {"mvaProd", &NfeTaxItem::mvaProd},     {"ALIQ_ST", &NfeTaxItem::ALIQ_ST}, {"IPI", &NfeTaxItem::IPI},
    {"tProd", &NfeTaxItem::tProd},         {"bICMS", &NfeTaxItem::bICMS},     {"vICMS", &NfeTaxItem::vICMS},
    {"bICMS-ST", &NfeTaxItem::bICMS_ST},   {"vCalcST", &NfeTaxItem::vCalcST}, {"bIPI", &NfeTaxItem::bIPI},
    {"vIPI", &NfeTaxItem::vIPI},           {"PLIQ", &NfeTaxItem::PLIQ},       {"PBRUTO", &NfeTaxItem::PBRUTO},
    {"rIsento", &NfeTaxItem::rIsento},     {"rOutrasDesp", &NfeTaxItem::rOutrasDesp},
    {"rFrete", &NfeTaxItem::rFrete},       {"rSeguro", &NfeTaxItem::rSeguro},
    {"rDESCONTO", &NfeTaxItem::rDESCONTO}, {"rOUTRAS", &NfeTaxItem::rOUTRAS},
    {"pRedBC", &NfeTaxItem::pRedBC},       {"pRedBCST", &NfeTaxItem::pRedBCST},
};

}  // namespace

// The span refers to a table that lasts as long as the program, so callers may keep it.
std::span<const TCampoItemNFe> CamposItensNFe()
{
    return kCampos;
}

// The old definitions are cleared before the new ones are added, so a repeated call rebuilds the
// same fields instead of adding them twice. Any rows held before are dropped.
void CriaItensNFe(TClientDataSet &cdsItens)
{
    cdsItens.Close();
    cdsItens.FieldDefs().Clear();
    for (const TCampoItemNFe &c : kCampos)
        cdsItens.FieldDefs().Add(QLatin1String(c.campo), c.tipo, c.tamanho);
    cdsItens.CreateDataSet();
}

// The list is rebuilt first, so loading twice does not accumulate rows. The query is read from its
// first row wherever its cursor stood, and is left at its end.
int CarregaItensNFe(TClientDataSet &cdsItens, TZQuery &qryItens)
{
    CriaItensNFe(cdsItens);
    for (qryItens.First(); !qryItens.Eof(); qryItens.Next()) {
        cdsItens.Append();
        for (const TCampoItemNFe &c : kCampos) {
            if (!c.coluna)
                continue;
            const TZField f = qryItens.FieldByName(QLatin1String(c.coluna));
            TField &campo = cdsItens.FieldByName(QLatin1String(c.campo));
            // The declared type picks the accessor, so amounts travel as Currency and not through
            // text. Whatever is neither currency nor integer is copied as text, so a new kind of
            // field in kCampos needs its own case here.
            switch (c.tipo) {
            case ftCurrency:
                campo.SetAsCurrency(f.AsCurrency());
                break;
            case ftInteger:
                campo.SetAsInteger(int(f.AsInteger()));
                break;
            default:
                campo.SetAsString(f.AsString());
            }
        }
        // Set apart from the loop because NATU belongs to the CFOP and is not a column of the
        // item.
        cdsItens.FieldByName("CFOP_DESC").SetAsString(qryItens.FieldByName("NATU").AsString().trimmed());
        cdsItens.Post();
    }
    return cdsItens.RecordCount();
}

// Copies each row into a struct, in list order, so that element k stands for row k when results
// are written back. A closed list gives an empty vector.
std::vector<NfeTaxItem> ItensDaLista(TClientDataSet &cdsItens, const QString &crt)
{
    std::vector<NfeTaxItem> itens;
    if (!cdsItens.Active())
        return itens;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next()) {
        NfeTaxItem &i = itens.emplace_back();
        i.CODPROD = cdsItens.FieldByName("CODPROD").AsString();
        // The unit is trimmed, but the product code above is kept exactly as the list holds it,
        // because it is the key for finding the product and its weights.
        i.UN = cdsItens.FieldByName("UN").AsString().trimmed();
        i.CALC_ST = cdsItens.FieldByName("CALC_ST").AsString();
        i.CALC_IPI = cdsItens.FieldByName("CALC_IPI").AsString();
        // Regime "1", blanks aside, reads the situation from CST_SIMPLES; any other value, such as
        // "3", reads it from CST.
        i.bases =
            BasesIcmsDaSituacao(crt, cdsItens.FieldByName(crt.trimmed() == u"1" ? "CST_SIMPLES" : "CST").AsString());
        // Pairs each field name with a struct member, which also bridges names that C++ cannot
        // spell, such as "bICMS-ST" for bICMS_ST.
        for (const auto &[campo, membro] : kNumeros)
            i.*membro = cdsItens.FieldByName(QLatin1String(campo)).AsCurrency();
    }
    return itens;
}

void MostraIbsCbsNosItens(TClientDataSet &cdsItens, const TIbsCbsNota &n)
{
    if (!cdsItens.Active())
        return;
    // Remembers the current row, because the loop below moves the cursor through the whole list.
    const int atual = cdsItens.RecNo();
    size_t k = 0;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next(), ++k) {
        // A row beyond the results gets an empty item: with three rows and two results, the third
        // is overwritten and does not keep figures from an earlier computation.
        const TIbsCbsItem item = k < n.itens.size() ? n.itens[k] : TIbsCbsItem{};
        cdsItens.Edit();
        // Two flags decide what is shown: `grupo` governs the two codes and gIBSCBS the numbers.
        // An item may therefore show its CST and class with every figure at zero.
        cdsItens.FieldByName("CST_IBSCBS").SetAsString(item.grupo ? item.cst : QString());
        cdsItens.FieldByName("CCLASSTRIB").SetAsString(item.grupo ? item.cClassTrib : QString());
        for (const auto &[campo, valor] : kIbsCbs)
            cdsItens.FieldByName(QLatin1String(campo)).SetAsCurrency(item.gIBSCBS ? valor(item) : Currency());
        cdsItens.Post();
    }
    // An empty list has no row to return to.
    if (atual > 0)
        cdsItens.SetRecNo(atual);
}

NfeEntry::NfeTotalTexts RecalculaItensNFe(TClientDataSet &cdsItens, const NfeEntry::NfeValueTexts &valores,
                                          const NfeEntry::NfeWeightLookup &pesos, const TFormatSettings &fs,
                                          const QString &crt)
{
    std::vector<NfeTaxItem> itens = ItensDaLista(cdsItens, crt);
    // Runs before the check for a closed list, so the caller receives the totals' texts even when
    // there are no items.
    const NfeEntry::NfeTotalTexts totais = NfeEntry::fCalcimpostosNF(itens, valores, pesos, fs);
    if (!cdsItens.Active())
        return totais;
    const int atual = cdsItens.RecNo();
    size_t n = 0;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next(), ++n) {
        cdsItens.Edit();
        // The same table that read the numbers writes them back, so inputs such as the quantity
        // return along with the results. Text fields and the IBS and CBS fields are not touched;
        // MostraIbsCbsNosItens fills the latter.
        for (const auto &[campo, membro] : kNumeros)
            cdsItens.FieldByName(QLatin1String(campo)).SetAsCurrency(itens[n].*membro);
        cdsItens.Post();
    }
    if (atual > 0)
        cdsItens.SetRecNo(atual);
    return totais;
}

// Gives one code per row, so a product listed twice appears twice.
QStringList CodigosDosItens(TClientDataSet &cdsItens)
{
    QStringList codigos;
    if (!cdsItens.Active())
        return codigos;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next())
        codigos << cdsItens.FieldByName("CODPROD").AsString();
    return codigos;
}

NfeEntry::NfeWeightLookup PesosDoCadastro(TZConnection &conexao, const QStringList &codigos)
{
    // Read in batches of bound codes, one statement each, not one a product.
    QHash<QString, NfeEntry::NfeProductWeights> pesos;
    // The %1 is the place of each batch's parameters. With batches of 100, 250 different codes
    // take three statements.
    LerEmLotes(conexao, QStringLiteral("select CODIG, pliqui, pbruto from ITENS where CODIG in (%1)"), codigos, 100,
               [&pesos](const TZQuery &q) {
                   pesos.insert(q.FieldByName("CODIG").AsString(),
                                {q.FieldByName("pliqui").AsCurrency(), q.FieldByName("pbruto").AsCurrency()});
               });
    // The map moves into the returned function, which can outlive this call and no longer needs
    // the connection. It answers with the weights as they were when read, so later changes in
    // ITENS are not seen.
    return [pesos = std::move(pesos)](const QString &codprod) { return pesos.value(codprod); };
}
