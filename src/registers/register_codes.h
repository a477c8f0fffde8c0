// The register windows' logic that needs no window: record codes (five
// digits with leading zeros; data/record_codes.h), the next code a register proposes from its
// settings counter, and the forms in which a stored CEP and phone are shown.
//
//   CodigoCadastro(42)                                       // "00042"
//   CodigoProduto("7")                                       // twelve blanks and "7"
//   ProximoCodigo(41, [](const QString &c) { return c == "00042" || c == "00043"; })
//                                                           // {44, "00044"}
//   CEPExibido("12345678")                                   // "12345-678"
//   CEPGravado("01310-100")                                  // "01310-100"; "     -   " gives ""
//   FoneExibido("31988887777")                               // "(31)988887777"
//   NumeroReescrito("7", "00.00")                            // "07,00"
#pragma once

#include "data/record_codes.h"    // CodigoCadastro, CodigoDigitado, CodigoProduto

#include <QString>
#include <QStringList>

#include <functional>

struct TCodigoProposto {
    int numero = 0;     // the counter's new value
    QString codigo;     // its code
};
// From the last number handed out: the first next number whose code (by
// default CodigoCadastro) no row has.
TCodigoProposto ProximoCodigo(int ultimo, const std::function<bool(const QString &codigo)> &existe,
                              const std::function<QString(qint64 numero)> &codigo = CodigoCadastro);

// A stored CEP whose sixth character is not "-" shows its first five
// characters, "-" and characters 6 to 8; otherwise as stored.
QString CEPExibido(const QString &cep);
// The CEP field's text as it is stored: empty when no digit was typed, the
// eight digits as "99999-999" (the lookup's number is its digits). Raises
// std::runtime_error kCepInvalido for anything else.
QString CEPGravado(const QString &digitado);
inline const QString kCepInvalido = QStringLiteral("CEP INVÁLIDO: INFORME OS OITO DÍGITOS OU DEIXE O CAMPO VAZIO");
// The text of a masked field as it is stored: empty when no letter or
// digit was typed (the blank mask), else as the field shows it.
QString MascaradoGravado(const QString &texto);
// A stored phone that does not begin with "(" shows "(", its first two
// characters, ")" and characters 3 to 11; otherwise as stored.
QString FoneExibido(const QString &fone);

// A typed amount (decimal comma) rewritten with the mask ("0.00", "00.00",
// "0.0000"); an empty text stays empty. Raises EConvertError when it is not
// a number.
QString NumeroReescrito(const QString &texto, const QString &mascara);

// The state drop-down: an empty entry, then the 27 states in the registers' order.
const QStringList &EntradasUF();
