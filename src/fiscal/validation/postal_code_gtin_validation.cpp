/*
 * Holds the CEP and GTIN rules of the document validator, plus a direct entry point for GTIN. Both
 * rules read the text in fDoctoValidado and report only through fMsgErro, where an empty message
 * means valid. A CEP is looked up in a table of numeric ranges by state, while a GTIN has its last
 * digit recomputed from the others. ValidarGTIN first tries a check that needs no validator and
 * falls back to the full one for the error text.
 */
#include "fiscal/validation/postal_code_gtin_validation.h"

#include "fiscal/validation/document_validator.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"

namespace FisValidador {

namespace {

struct TFaixaCEP {
    int De, Ate;  // inclusive
    const char *UF;
};

// A state may own several ranges (AM, DF, GO), so a lookup must go on after a range of that state
// misses. The ranges do not overlap, and numbers in no range, such as 78900000 to 78999999, are
// invalid for every state.
constexpr TFaixaCEP kFaixasCEP[] = {
    {1000000, 19999999, "SP"},  {20000000, 28999999, "RJ"}, {29000000, 29999999, "ES"},
    {30000000, 39999999, "MG"}, {40000000, 48999999, "BA"}, {49000000, 49999999, "SE"},
    {50000000, 56999999, "PE"}, {57000000, 57999999, "AL"}, {58000000, 58999999, "PB"},
    {59000000, 59999999, "RN"}, {60000000, 63999999, "CE"}, {64000000, 64999999, "PI"},
    {65000000, 65999999, "MA"}, {66000000, 68899999, "PA"}, {68900000, 68999999, "AP"},
    {69000000, 69299999, "AM"}, {69300000, 69399999, "RR"}, {69400000, 69899999, "AM"},
    {69900000, 69999999, "AC"}, {70000000, 72799999, "DF"}, {72800000, 72999999, "GO"},
    {73000000, 73699999, "DF"}, {73700000, 76799999, "GO"}, {76800000, 76999999, "RO"},
    {77000000, 77999999, "TO"}, {78000000, 78899999, "MT"}, {79000000, 79999999, "MS"},
    {80000000, 87999999, "PR"}, {88000000, 89999999, "SC"}, {90000000, 99999999, "RS"},
};

} // namespace

void TFisValidador::RegraCEP()
{
    if (fAjustarTamanho)
        fDoctoValidado = FisUtil::PadLeft(Trim(fDoctoValidado), 8, u'0');
    if (fDoctoValidado.size() != 8 || !FisUtil::StrIsNumber(fDoctoValidado)) {
        fMsgErro = QStringLiteral("CEP deve ter 8 dígitos. (Apenas números)");
        return;
    }

    // The trimmed state is stored back, so the comparison below and the error message both use it
    // without blanks.
    fComplemento = Trim(fComplemento);
    if (!fComplemento.isEmpty()) {
        // RegraUF reports through fMsgErro too, and its message is kept as the result. EX gets
        // past it but owns no range, so it ends in the error at the bottom.
        RegraUF(fComplemento);
        if (!fMsgErro.isEmpty())
            return;
    }

    // The leading zero disappears here: 01310100 becomes 1310100, which is why the SP range starts
    // at 1000000.
    const int cep = fDoctoValidado.toInt();
    for (const TFaixaCEP &f : kFaixasCEP)
        if (cep >= f.De && cep <= f.Ate && (fComplemento.isEmpty() || fComplemento == QLatin1String(f.UF)))
            return;

    fMsgErro = fComplemento.isEmpty() ? QStringLiteral("CEP inválido !")
                                      : QStringLiteral("CEP inválido para ") + fComplemento + QStringLiteral(" !");
}

void TFisValidador::RegraGTIN()
{
    if (!FisUtil::StrIsNumber(fDoctoValidado)) {
        fMsgErro = QStringLiteral("Código GTIN inválido, o código GTIN deve conter somente números.");
        return;
    }
    const qsizetype n = fDoctoValidado.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) {
        fMsgErro = QStringLiteral("Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
        return;
    }

    // Weight 3 on the odd positions of the 13 digits before the check digit.
    const QString base = FisUtil::PadLeft(fDoctoValidado.left(n - 1), 13, u'0');
    // For 7891000315507 the base is 0789100031550 and the sum 7 + 24 + 9 + 3 + 9 + 1 + 15 + 5 =
    // 73, giving the digit 10 - 3 = 7.
    int soma = 0;
    for (int i = 0; i < 13; ++i)
        soma += (base[i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    // The outer modulo turns 10 into 0 when the sum is a multiple of ten.
    const int digito = (10 - soma % 10) % 10;

    fDigitoCalculado = QString::number(digito);
    if (fDoctoValidado[n - 1] != QChar(u'0' + digito)) {
        fMsgErro = QStringLiteral("Código GTIN inválido.");
        if (fExibeDigitoCorreto)
            fMsgErro += QStringLiteral(" Dígito calculado: ") + fDigitoCalculado;
    }
}

namespace {

// 8, 12, 13 or 14 plain digits with the right check digit: what RegraGTIN
// accepts without any cleaning, checked without building a validator.
bool GTINCorreto(const QString &gtin)
{
    const qsizetype n = gtin.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return false;
    int soma = 0;
    // Must stay in step with RegraGTIN, because a code accepted here never reaches it. With 8
    // digits the index shift is 6, so the first digit weighs 3; with 13 it is 1, so the first
    // digit weighs 1.
    for (qsizetype j = 0; j < n; ++j) {
        const char16_t c = gtin[j].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // Weight 3 on the odd positions of the 13 digits before the check
        // digit, counted after the zeros that fill them to 13.
        if (j < n - 1)
            soma += (c - u'0') * ((13 - (n - 1) + j) % 2 == 0 ? 3 : 1);
    }
    return gtin[n - 1].unicode() - u'0' == (10 - soma % 10) % 10;
}

} // namespace

QString ValidarGTIN(const QString &gtin)
{
    if (GTINCorreto(gtin))
        return QString();
    // Anything not plainly correct goes through the validator, which supplies the message.
    return ValidarDocumento(docGTIN, gtin, QString());
}

} // namespace FisValidador
