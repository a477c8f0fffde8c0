/*
 * Answers yes or no for single record fields. Most checks call a validator whose empty result
 * means valid; the municipality, genre and consumption class checks compare with tables or digits
 * here.
 */
#include "fiscal/txtfile/fis_txt_checks.h"

#include "fiscal/validation/document_validator.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/municipality_codes.h"
#include "fiscal/validation/state_registration_validation.h"
#include "fiscal/validation/tax_id_validation.h"

#include <algorithm>
#include <iterator>

namespace {

// N comes from the array, so the lists of 8 and 26 codes share one search. The match is exact: "8"
// is not "08".
template <std::size_t N>
bool InList(const QString &code, const QStringView (&list)[N])
{
    return std::find(std::begin(list), std::end(list), QStringView(code)) != std::end(list);
}

} // namespace

bool funChecaCNPJ(const QString &CNPJ)
{
    // An empty field passes before the validator sees it.
    return CNPJ.isEmpty() || FisValidador::ValidarCNPJ(CNPJ).isEmpty();
}

bool funChecaCPF(const QString &CPF)
{
    return CPF.isEmpty() || FisValidador::ValidarCPF(CPF).isEmpty();
}

bool funChecaUF(const QString &UF)
{
    return FisValidador::ValidarDocumento(FisValidador::docUF, UF, QString()).isEmpty();
}

bool funChecaIE(const QString &IE, const QString &TIPO)
{
    return FisValidador::ValidarIE(IE, TIPO).isEmpty();
}

bool funChecaCEP(const QString &CEP, const QString &UF)
{
    return FisValidador::ValidarDocumento(FisValidador::docCEP, CEP, UF).isEmpty();
}

// Needs ListaMUN in ascending order; a binary search could miss codes in an unsorted table.
bool funChecaMUN(int COD)
{
    // Every entry has seven digits, so comparing numbers is comparing their texts.
    return std::binary_search(ListaMUN.begin(), ListaMUN.end(), COD);
}

bool funChecaGENERO(const QString &COD)
{
    // The length is tested first, which keeps both indexes in range.
    return COD.size() == 2 && COD[0] >= u'0' && COD[0] <= u'9' && COD[1] >= u'0' && COD[1] <= u'9';
}

bool funChecaCOD_CONS(const QString &COD_MOD, const QString &COD_CONS)
{
    if (COD_MOD == u"06" || COD_MOD == u"28")
        return InList(COD_CONS, ListaEnergia);
    if (COD_MOD == u"29")
        return InList(COD_CONS, ListaAgua);
    return false;
}

QString funStrZero(const QString &Zeros, int Quant) { return FisUtil::TBStrZero(Zeros, Quant); }
