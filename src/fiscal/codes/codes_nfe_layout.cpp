/*
 * Maps NF-e layouts, schemas, versions and freight modalities to the names, numbers and texts used
 * for them. The main path starts from a service name: ServicoToLayOut finds the layout,
 * LayOutToSchema its schema, and SchemaNFeToStr the base name. The functions keep no state and
 * work from constant tables or switches, so they can be called in any order. Values outside an
 * enumeration get a fallback result instead of an error.
 */
#include "fiscal/codes/codes_nfe_layout.h"

#include "fiscal/codes/codes_nfe_layout_tables.h"

namespace pcnConversao {

// Defines the six two-way conversions. Schemas and QR Code versions are absent from the list
// because they are only written, by the functions below.
PCN_NFE_LAYOUT_CODE_PAIRS(PCN_DEFINE_CODE_PAIR)

TSchemaNFe LayOutToSchema(TLayOut t)
{
    // Stays schErro when no row matches, as for a number cast to TLayOut that has no enumerator.
    TSchemaNFe schema = schErro;
    // The scan has no early exit, so a later duplicate would win; the table holds one row per
    // layout, which keeps the result unambiguous.
    for (const auto &row : tables::LayOut)
        if (row.value == t)
            schema = row.schema;
    return schema;
}

// The table's code column holds the full value name, so schconsReciNFe yields "schconsReciNFe" and
// then "consReciNFe". A new row must keep a three-letter prefix, or the cut removes part of the
// real name. schErro is converted like the rest and gives "Erro", which callers must not take for
// a schema.
QString SchemaNFeToStr(TSchemaNFe t)
{
    // The base name is the value name without "sch".
    return EnumeradoToStr(t, tables::SchemaNFe).mid(3);
}

QString SchemaEventoToStr(TSchemaNFe t)
{
    // Reads the second column, which is filled for single events: schcancNFe gives "e110111",
    // while the general schenvEvento has no detail schema of its own.
    return EnumeradoToStr(t, tables::SchemaNFe, &CodeTextEntry<TSchemaNFe>::text);
}

QString ModeloDFToPrefixo(TpcnModeloDF t)
{
    return t == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

double VersaoDFToDbl(TpcnVersaoDF t)
{
    // With no default label, a compiler that checks switches over enumerations can point out a
    // newly added version that lacks a case.
    switch (t) {
    case ve200: return 2.00;
    case ve300: return 3.00;
    case ve310: return 3.10;
    case ve400: return 4.00;
    }
    return 0;
}

TpcnVersaoDF DblToVersaoDF(bool &ok, double d)
{
    // Compared as doubles, which draws the same lines as extended precision:
    // the double nearest 3.1 lies above 3.1, so a stored 3.10 is ve310.
    ok = true;
    // The tests must stay in ascending order, as each relies on the ones before it: 3.05 fails
    // this one, passes the next and becomes ve300. There is no lower limit, so 1.10 is ve200 too.
    if (d < 3.00)
        return ve200;
    // This literal is the same double that VersaoDFToDbl returns for ve310, so that value fails
    // the strict comparison and converts back to ve310.
    if (d < 3.10)
        return ve300;
    if (d < 4.00)
        return ve310;
    // Takes whatever is left, including 5.00 and a NaN, for which the comparisons above are false.
    return ve400;
}

QString VersaoQrCodeToStr(TpcnVersaoQrCode t)
{
    return EnumeradoToStr(t, tables::VersaoQrCode);
}

// A result of 0 is ambiguous: it stands for veqr000 as well as for a value outside the
// enumeration.
double VersaoQrCodeToDbl(TpcnVersaoQrCode t)
{
    switch (t) {
    case veqr000: return 0;
    case veqr100: return 1;
    case veqr200: return 2;
    }
    return 0;
}

// The version picks the text column and the modality picks the row. For mfContaEmitente, ve310
// gives "0 - EMITENTE" and ve400 gives "0 - REMETENTE". An unknown version leaves the switch
// without a lookup; an unknown modality finds no row.
QString modFreteToDesStr(TpcnModalidadeFrete t, TpcnVersaoDF versao)
{
    using Row = tables::ModFreteRow;
    switch (versao) {
    case ve200:
    case ve300:
    case ve310: return EnumeradoToStr(t, tables::modFrete, &Row::descAntigo);
    case ve400: return EnumeradoToStr(t, tables::modFrete, &Row::desc400);
    }
    return QString();
}

} // namespace pcnConversao
