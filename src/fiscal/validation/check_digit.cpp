/*
 * Computes check digits as a weighted sum from the right, reduced by one of three formulas. The
 * caller sets the document, weight range and formula in public fields, runs Calcular and then
 * reads the sum, remainder and digit; until the next run those results stay as they are. Modulo11
 * wraps this in one call on a calculator of its own, so nothing carries over between calls.
 */
#include "fiscal/validation/check_digit.h"

#include "fiscal/util/fis_util_text.h"

#include <algorithm>

namespace FisValidador {

// Resets the settings only: Documento and the results of the last run stay.
void TFisCalcDigito::CalculoPadrao()
{
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = frModulo11;
    Alfanumerico = false;
}

int ValorAlfanumerico(QChar c)
{
    // -1 keeps a character without value apart from '0', whose value is 0; Calcular turns it into
    // 0.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ? int(u) - 48 : -1;
}

void TFisCalcDigito::Calcular()
{
    fSomaDigitos = 0;
    fModuloFinal = 0;
    fDigitoFinal = 0;

    // The range may also run downwards, both ends included: 4 to 3 weighs 4, 3, 4, 3.
    const bool crescente = MultiplicadorInicial <= MultiplicadorFinal;
    int peso = (MultiplicadorAtual >= MultiplicadorInicial && MultiplicadorAtual <= MultiplicadorFinal)
        ? MultiplicadorAtual
        : MultiplicadorInicial;

    for (qsizetype i = Documento.size() - 1; i >= 0; --i) {
        const QChar c = Documento[i];
        const int valor = FisUtil::CharIsNum(c) ? c.unicode() - u'0'
            : Alfanumerico                      ? std::max(ValorAlfanumerico(c), 0)
                                                : 0;
        int produto = valor * peso;
        if (FormulaDigito == frModulo10 && produto > 9) {
            // Sum of the first two decimal digits of the product (14 adds 5).
            int primeiros = produto;
            // A letter can take the product past 99: Z at weight 9 gives 378, cut to 37, which
            // adds 10.
            while (primeiros > 99)
                primeiros /= 10;
            produto = primeiros / 10 + primeiros % 10;
        }
        fSomaDigitos += produto;

        if (crescente) {
            if (++peso > MultiplicadorFinal)
                peso = MultiplicadorInicial;
        } else {
            if (--peso < MultiplicadorFinal)
                peso = MultiplicadorInicial;
        }
    }

    switch (FormulaDigito) {
    case frModulo11:
        fModuloFinal = fSomaDigitos % 11;
        fDigitoFinal = fModuloFinal <= 1 ? 0 : 11 - fModuloFinal;
        break;
    case frModulo10PIS:
        fModuloFinal = fSomaDigitos % 11;
        // Remainders 0 and 1 give 11 and 10, both turned into 0, so the digit equals that of
        // frModulo11.
        fDigitoFinal = 11 - fModuloFinal;
        if (fDigitoFinal >= 10)
            fDigitoFinal = 0;
        break;
    case frModulo10:
        fModuloFinal = fSomaDigitos % 10;
        fDigitoFinal = 10 - fModuloFinal;
        if (fDigitoFinal == 10)
            fDigitoFinal = 0;
        break;
    }
}

// Alfanumerico stays false here: a letter adds nothing but still uses up its weight.
QString Modulo11(const QString &digitos, int pesoInicial, int pesoFinal)
{
    TFisCalcDigito calc;
    calc.Documento = digitos;
    calc.MultiplicadorInicial = pesoInicial;
    calc.MultiplicadorFinal = pesoFinal;
    calc.MultiplicadorAtual = 0;
    calc.FormulaDigito = frModulo11;
    calc.Calcular();
    return QString::number(calc.DigitoFinal());
}

} // namespace FisValidador
