// Check-digit calculator of the document validator: a weighted sum of the
// digits taken from the right, with the modulus-11 and modulus-10 formulas,
// and the modulus-11 digit used for access keys. The CNPJ and the access key
// weigh letters too, each by its ASCII code minus 48 (A = 17).
//
//   FisValidador::TFisCalcDigito calc;
//   calc.Documento = QStringLiteral("529982247");
//   calc.MultiplicadorFinal = 11;
//   calc.Calcular();                       // calc.DigitoFinal() == 2
//   FisValidador::Modulo11(QStringLiteral("1234"), 2, 9);  // "3"
#pragma once

#include <QString>

namespace FisValidador {

enum TFisCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

class TFisCalcDigito {
public:
    // Digits to weigh, taken from the rightmost; a non-digit counts 0.
    QString Documento;
    // Weight range; the weight steps from the first towards the last and
    // wraps back to the first.
    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    // Starting weight when it lies within the range; never changed by Calcular.
    int MultiplicadorAtual = 0;
    TFisCalcDigFormula FormulaDigito = frModulo11;
    // Letters A-Z weigh ValorAlfanumerico (A = 17) instead of 0, as in the
    // CNPJ and the access key; digits weigh the same either way.
    bool Alfanumerico = false;

    // Weights 2 to 9, no starting weight, modulus 11, letters weighing 0.
    void CalculoPadrao();
    void Calcular();

    int SomaDigitos() const { return fSomaDigitos; }
    int ModuloFinal() const { return fModuloFinal; }
    int DigitoFinal() const { return fDigitoFinal; }

private:
    int fSomaDigitos = 0;
    int fModuloFinal = 0;
    int fDigitoFinal = 0;
};

// The value a character weighs in the CNPJ's and the access key's check
// digits: its ASCII code minus 48, so that a digit keeps its value and
// A = 17 ... Z = 42; -1 for any other character (lower case included).
int ValorAlfanumerico(QChar c);

// Modulus-11 check digit of `digitos` with weights cycling from
// `pesoInicial` to `pesoFinal` (from the right); remainders 0 and 1 give "0".
QString Modulo11(const QString &digitos, int pesoInicial, int pesoFinal);

} // namespace FisValidador
