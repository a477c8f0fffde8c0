/*
 * Holds the column lists of the header and item tables as constant arrays and copies them into a
 * data set's field definitions. Both public functions go through Define, which replaces whatever
 * definitions were there. They only describe the columns; the caller creates the data set
 * afterwards, and the reader then finds the fields by these names.
 */
#include "app/imports/nfe_import_tables.h"

#include "platform/dataset/client_data_set.h"

namespace {

// One column: its name, its type and its length in characters, which is 0 for the types that have
// no length.
struct Campo {
    const char *nome;
    TFieldType tipo;
    int tamanho;
};

// A text without a size holds 20 characters.
constexpr int kTexto = 20;

// The text lengths follow the content: FORNEC takes a five-character supplier code such as 00042,
// CHAVE_NF the 44 digits of an access key.
constexpr Campo kNF_Imp[] = {
    {"TOTAL_PROD", ftFloat, 0}, {"FORNEC", ftString, 5},    {"NF_ENTRADA", ftString, 10},
    {"XFORNEC", ftString, 200}, {"DATA_EMISSAO", ftDateTime, 0}, {"BICMS", ftFloat, 0},
    {"VLRICMS", ftFloat, 0},    {"BIPI", ftFloat, 0},       {"VIPI", ftFloat, 0},
    {"BCICMS_ST", ftFloat, 0},  {"VICMS_ST", ftFloat, 0},   {"FRETE", ftFloat, 0},
    {"SEGURO", ftFloat, 0},     {"DESCONTO", ftFloat, 0},   {"VPIS", ftFloat, 0},
    {"VCOFINS", ftFloat, 0},    {"OUTROS", ftFloat, 0},     {"TOTAL_NF", ftFloat, 0},
    {"CHAVE_NF", ftString, 44},
};

// Quantities, prices and the PIS and COFINS amounts are text, such as 12,5 for a unit price, while
// the IPI and ST columns are floats. The names are looked up as written here, COF_AKIQ included,
// so renaming one means changing its users too.
constexpr Campo kItensImpXML[] = {
    {"SEQ", ftString, 3},        {"CODPROD", ftString, kTexto}, {"CEAN", ftString, kTexto},
    {"XPROD", ftString, 100},    {"NCM", ftString, 10},         {"CFOP", ftString, 4},
    {"UNCOM", ftString, 3},      {"QCOM", ftString, kTexto},    {"VUNCOM", ftString, kTexto},
    {"VPROD", ftString, kTexto}, {"vDesc", ftString, kTexto},   {"CST", ftString, 3},
    {"CSOSN", ftString, 4},      {"ORIG", ftString, 1},         {"VBC", ftString, kTexto},
    {"pICMS", ftString, 10},     {"vICMS", ftString, kTexto},   {"PIS_CST", ftString, 3},
    {"PIS_BC", ftString, kTexto}, {"PIS_ALIQ", ftString, 10},   {"PIS_VALOR", ftString, kTexto},
    {"COF_CST", ftString, 3},    {"COF_BC", ftString, kTexto},  {"COF_AKIQ", ftString, 10},
    {"COF_VALOR", ftString, kTexto}, {"CEST", ftString, 10},    {"BICMS_ST", ftFloat, 0},
    {"VLRICMS_ST", ftFloat, 0},  {"ALIQST", ftFloat, 0},        {"MVAST", ftFloat, 0},
    {"ALIQ_IPI", ftFloat, 0},    {"BIPI", ftFloat, 0},          {"VLR_IPI", ftFloat, 0},
    {"CST_IPI", ftString, 4},    {"FRETE", ftFloat, 0},         {"SEGURO", ftFloat, 0},
    {"OUTROS", ftFloat, 0},      {"REDBC", ftFloat, 0},         {"REDBC_ST", ftFloat, 0},
    {"CST_IBSCBS", ftString, 3}, {"CCLASSTRIB", ftString, 6},   {"BC_IBSCBS", ftCurrency, 0},
    {"P_IBSUF", ftCurrency, 0},  {"V_IBSUF", ftCurrency, 0},    {"P_IBSMUN", ftCurrency, 0},
    {"V_IBSMUN", ftCurrency, 0}, {"P_CBS", ftCurrency, 0},      {"V_CBS", ftCurrency, 0},
};

// N comes from the array itself, so a column added to a list needs no count changed.
template <size_t N>
void Define(TFieldDefs &defs, const Campo (&campos)[N])
{
    // Without this, a second call on the same definitions would add the names again.
    defs.Clear();
    for (const Campo &c : campos)
        defs.Add(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
}

} // namespace

void DefineCamposNF_Imp(TFieldDefs &defs)
{
    Define(defs, kNF_Imp);
}

void DefineCamposItensImpXML(TFieldDefs &defs)
{
    Define(defs, kItensImpXML);
}
