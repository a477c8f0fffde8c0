// Yes-or-no checks that the SPED block writers run on record fields before
// they format them, and the zero padding of the item genre code. A false
// result goes to TFisTXTClass::Check with the writer's own message; the
// record is written anyway.
//
//   Check(funChecaCNPJ(CNPJ), QStringLiteral("O CNPJ \"%s\" digitado é inválido!"), {CNPJ});
//   funChecaGENERO(funStrZero(QStringLiteral("5"), 2))   // true ("05")
#pragma once

#include <QString>
#include <QStringView>

// Consumption classes of electricity bills (document models "06" and "28").
inline constexpr QStringView ListaEnergia[] = {u"01", u"02", u"03", u"04", u"05", u"06", u"07", u"08"};
// Consumption classes of water bills (document model "29").
inline constexpr QStringView ListaAgua[] = {u"00", u"01", u"02", u"03", u"04", u"05", u"06",
                                            u"07", u"20", u"21", u"22", u"23", u"24", u"25",
                                            u"26", u"27", u"80", u"90", u"91", u"92", u"93",
                                            u"94", u"95", u"96", u"97", u"99"};

// True for an empty text or a valid CNPJ / CPF.
bool funChecaCNPJ(const QString &CNPJ);
bool funChecaCPF(const QString &CPF);
// A state abbreviation or "EX" ('.', '/', '-' dropped, case ignored); false when empty.
bool funChecaUF(const QString &UF);
// "ISENTO", or a registration valid for the state TIPO; false when empty.
bool funChecaIE(const QString &IE, const QString &TIPO);
// A postal code within the ranges of the state; false when empty.
bool funChecaCEP(const QString &CEP, const QString &UF);
// One of the IBGE municipality codes (ListaMUN), or 9999999.
bool funChecaMUN(int COD);
// One of the 100 item genre codes "00" to "99" (exactly two digits).
bool funChecaGENERO(const QString &COD);
// The consumption class is one of the document model's list (ListaEnergia
// for "06" and "28", ListaAgua for "29"); any other model gives false.
bool funChecaCOD_CONS(const QString &COD_MOD, const QString &COD_CONS);

// `Zeros` with '0' in front up to `Quant` characters; never cut.
QString funStrZero(const QString &Zeros, int Quant);
