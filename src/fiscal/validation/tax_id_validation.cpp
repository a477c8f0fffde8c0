/*
 * Computes the two check digits of a CPF or CNPJ and compares them with the typed ones. The rule
 * methods work on fDoctoValidado, from which the ignored characters are already gone, and report
 * by filling fMsgErro; they return early on a wrong shape because the digits are then read by
 * index. The free functions run a rule through ValidarDocumento, and the bool forms only ask
 * whether the message is empty.
 */
#include "fiscal/validation/tax_id_validation.h"

#include "fiscal/validation/document_validator.h"
#include "fiscal/validation/check_digit.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"

#include <algorithm>

namespace FisValidador {

namespace {

bool TodosIguais(const QString &s)
{
    for (QChar c : s)
        if (c != s[0])
            return false;
    return true;
}

} // namespace

void TFisValidador::RegraCPF()
{
    if (fAjustarTamanho)
        fDoctoValidado = FisUtil::PadLeft(fDoctoValidado, 11, u'0');
    if (fDoctoValidado.size() != 11 || !FisUtil::StrIsNumber(fDoctoValidado)) {
        fMsgErro = QStringLiteral("CPF deve ter 11 dígitos. (Apenas números)");
        return;
    }
    // A number of one repeated digit satisfies the check digit arithmetic, so it has to be refused
    // here: nine ones sum to 54, which leaves 10 modulo 11 and gives the digit 1 again.
    if (TodosIguais(fDoctoValidado)) {
        fMsgErro = QStringLiteral("CPF inválido !");
        return;
    }

    fModulo.CalculoPadrao();
    // The second round has ten digits, so the weights must run from 2 to 11. For 529982247 the
    // sums are 295 and 347, which leave 9 and 6 and give the digits 2 and 5.
    fModulo.MultiplicadorFinal = 11;
    fModulo.Documento = fDoctoValidado.left(9);
    fModulo.Calcular();
    const QChar dv1 = QChar(u'0' + fModulo.DigitoFinal());
    // Uses the computed digit, not the typed one, so that both reported digits are right even when
    // the first was typed wrong.
    fModulo.Documento = fDoctoValidado.left(9) + dv1;
    fModulo.Calcular();
    const QChar dv2 = QChar(u'0' + fModulo.DigitoFinal());

    fDigitoCalculado = QString(dv1) + dv2;
    if (dv1 != fDoctoValidado[9] || dv2 != fDoctoValidado[10]) {
        fMsgErro = QStringLiteral("CPF inválido.");
        if (fExibeDigitoCorreto)
            fMsgErro += QStringLiteral(".. Dígito calculado: ") + fDigitoCalculado;
    }
}

void TFisValidador::RegraCNPJ()
{
    if (fAjustarTamanho)
        fDoctoValidado = FisUtil::PadLeft(fDoctoValidado, 14, u'0');
    // Characters first, so that the message names a wrong one; then the
    // length and the two check digits' places.
    for (const QChar c : fDoctoValidado)
        if (ValorAlfanumerico(c) < 0) {
            fMsgErro = QStringLiteral("CNPJ com caractere inválido: \"%1\".").arg(c);
            return;
        }
    if (fDoctoValidado.size() != 14 || !FisUtil::StrIsNumber(fDoctoValidado.right(2))) {
        fMsgErro = QStringLiteral("CNPJ deve ter 14 caracteres: 12 letras ou números e 2 dígitos.");
        return;
    }
    // Zeros sum to zero and would give the digits 00, so this number needs its own refusal; other
    // repeated digits fail the comparison below.
    if (fDoctoValidado == QLatin1String("00000000000000")) {
        fMsgErro = QStringLiteral("CNPJ inválido.");
        return;
    }

    // The standard settings come back first, because the CPF rule raises the last weight of the
    // same fModulo to 11.
    fModulo.CalculoPadrao();
    fModulo.Alfanumerico = true;
    fModulo.Documento = fDoctoValidado.left(12);
    fModulo.Calcular();
    const QChar dv1 = QChar(u'0' + fModulo.DigitoFinal());
    fModulo.Documento = fDoctoValidado.left(12) + dv1;
    fModulo.Calcular();
    const QChar dv2 = QChar(u'0' + fModulo.DigitoFinal());

    fDigitoCalculado = QString(dv1) + dv2;
    if (dv1 != fDoctoValidado[12] || dv2 != fDoctoValidado[13]) {
        fMsgErro = QStringLiteral("CNPJ inválido.");
        if (fExibeDigitoCorreto)
            fMsgErro += QStringLiteral(".. Digito calculado: ") + fDigitoCalculado;
    }
}

void TFisValidador::RegraUF(const QString &uf)
{
    // The 27 states and "EX" (abroad), compared exactly: the caller decides
    // whether the text was upper-cased.
    if (!pcnAuxiliar::ValidarUF(uf))
        fMsgErro = QStringLiteral("UF inválido: ") + uf;
}

QString ValidarCPF(const QString &documento) { return ValidarDocumento(docCPF, documento, QString()); }

QString ValidarCNPJ(const QString &documento) { return ValidarDocumento(docCNPJ, documento, QString()); }

QString ValidarCNPJouCPF(const QString &documento)
{
    // Counts the cleaned characters but passes on the text as given, so that the rule still
    // refuses a stray character instead of having it dropped.
    return LimparCNPJouCPF(documento).size() >= 12 ? ValidarCNPJ(documento) : ValidarCPF(documento);
}

QString LimparCNPJouCPF(const QString &documento)
{
    QString limpo;
    limpo.reserve(documento.size());
    for (const QChar c : documento) {
        const QChar u = c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - 0x20) : c;
        if (ValorAlfanumerico(u) >= 0)
            limpo += u;
    }
    return limpo;
}

bool CNPJAlfanumerico(const QString &documento)
{
    const QString limpo = LimparCNPJouCPF(documento);
    return std::any_of(limpo.begin(), limpo.end(), [](QChar c) { return !FisUtil::CharIsNum(c); });
}

} // namespace FisValidador

namespace pcnAuxiliar {

bool ValidarCNPJ(const QString &documento) { return FisValidador::ValidarCNPJ(documento).isEmpty(); }

bool ValidarCPF(const QString &documento) { return FisValidador::ValidarCPF(documento).isEmpty(); }

bool ValidarCNPJouCPF(const QString &documento) { return FisValidador::ValidarCNPJouCPF(documento).isEmpty(); }

} // namespace pcnAuxiliar
