#include "issuing/nfe_entry/nfe_items.h"

#include "platform/dataset/client_data_set.h"
#include "platform/db/batched_read.h"
#include "platform/db/z_query.h"

#include <QHash>

using NfeEntry::NfeTaxItem;

namespace {

constexpr TCampoItemNFe kCampos[] = {
    {"SEQ", ftInteger, 0, "seq"},
    {"CODPROD", ftString, 13, "codig"},
    {"DESCRICAO", ftString, 200, "descr"},
    {"UN", ftString, 3, "uni"},
    {"CST", ftString, 3, "cst"},
    {"QTDE_VEND", ftFloat, 0, "qtd"},
    {"VUNIT", ftFloat, 0, "unitario"},
    {"ICMS", ftFloat, 0, "aliqic"},
    {"IPI", ftFloat, 0, "aliqip"},
    {"CALC_ST", ftString, 1, "tr"},
    {"CFOP", ftString, 4, "cfop"},
    {"CFOP_DESC", ftString, 40, nullptr},
    {"CST_IPI", ftString, 3, "cstipi"},
    {"CALC_IPI", ftString, 1, "calc_ipi"},
    {"CST_SIMPLES", ftString, 3, "csts"},
    {"ORIGEM", ftInteger, 0, "origem"},
    {"MODICMS", ftString, 2, "modbc"},
    {"MODICMS_ST", ftString, 2, "modbst"},
    {"mvaProd", ftFloat, 0, "mva"},
    {"bICMS", ftFloat, 0, "baicm"},
    {"vICMS", ftFloat, 0, "icm"},
    {"tProd", ftFloat, 0, "total"},
    {"bICMS-ST", ftFloat, 0, "basest"},
    {"vCalcST", ftFloat, 0, "icmsst"},
    {"bIPI", ftFloat, 0, "baipi"},
    {"vIPI", ftFloat, 0, "ipi"},
    {"PLIQ", ftFloat, 0, "pliq"},
    {"PBRUTO", ftFloat, 0, "pbruto"},
    {"rIsento", ftFloat, 0, "risento"},
    {"rOutrasDesp", ftFloat, 0, "routrasdes"},
    {"rFrete", ftFloat, 0, "frete"},
    {"rSeguro", ftFloat, 0, "seguro"},
    {"rDESCONTO", ftFloat, 0, "vrdesc"},
    {"rOUTRAS", ftFloat, 0, "routras"},
    {"ALIQ_ST", ftFloat, 0, "aliqst"},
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
};

}  // namespace

std::span<const TCampoItemNFe> CamposItensNFe()
{
    return kCampos;
}

void CriaItensNFe(TClientDataSet &cdsItens)
{
    cdsItens.Close();
    cdsItens.FieldDefs().Clear();
    for (const TCampoItemNFe &c : kCampos)
        cdsItens.FieldDefs().Add(QLatin1String(c.campo), c.tipo, c.tamanho);
    cdsItens.CreateDataSet();
}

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
            switch (c.tipo) {
            case ftFloat:
                campo.SetAsFloat(f.AsFloat());
                break;
            case ftInteger:
                campo.SetAsInteger(int(f.AsInteger()));
                break;
            default:
                campo.SetAsString(f.AsString());
            }
        }
        cdsItens.FieldByName("CFOP_DESC").SetAsString(qryItens.FieldByName("NATU").AsString().trimmed());
        cdsItens.Post();
    }
    return cdsItens.RecordCount();
}

NfeEntry::NfeTotalTexts RecalculaItensNFe(TClientDataSet &cdsItens, const NfeEntry::NfeValueTexts &valores,
                                          const NfeEntry::NfeWeightLookup &pesos, const TFormatSettings &fs)
{
    std::vector<NfeTaxItem> itens;
    if (cdsItens.Active()) {
        for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next()) {
            NfeTaxItem &i = itens.emplace_back();
            i.CODPROD = cdsItens.FieldByName("CODPROD").AsString();
            i.UN = cdsItens.FieldByName("UN").AsString().trimmed();
            i.CALC_ST = cdsItens.FieldByName("CALC_ST").AsString();
            i.CALC_IPI = cdsItens.FieldByName("CALC_IPI").AsString();
            for (const auto &[campo, membro] : kNumeros)
                i.*membro = Currency::FromDouble(cdsItens.FieldByName(QLatin1String(campo)).AsFloat());
        }
    }
    const NfeEntry::NfeTotalTexts totais = NfeEntry::fCalcimpostosNF(itens, valores, pesos, fs);
    if (!cdsItens.Active())
        return totais;
    const int atual = cdsItens.RecNo();
    size_t n = 0;
    for (cdsItens.First(); !cdsItens.Eof(); cdsItens.Next(), ++n) {
        cdsItens.Edit();
        for (const auto &[campo, membro] : kNumeros)
            cdsItens.FieldByName(QLatin1String(campo)).SetAsFloat((itens[n].*membro).ToDouble());
        cdsItens.Post();
    }
    if (atual > 0)
        cdsItens.SetRecNo(atual);
    return totais;
}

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
    LerEmLotes(conexao, QStringLiteral("select CODIG, pliqui, pbruto from ITENS where CODIG in (%1)"), codigos, 100,
               [&pesos](const TZQuery &q) {
                   pesos.insert(q.FieldByName("CODIG").AsString(),
                                {Currency::FromDouble(q.FieldByName("pliqui").AsFloat()),
                                 Currency::FromDouble(q.FieldByName("pbruto").AsFloat())});
               });
    return [pesos = std::move(pesos)](const QString &codprod) { return pesos.value(codprod); };
}
