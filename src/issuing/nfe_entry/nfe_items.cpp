#include "issuing/nfe_entry/nfe_items.h"

#include "platform/dataset/client_data_set.h"
#include "platform/db/z_query.h"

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
