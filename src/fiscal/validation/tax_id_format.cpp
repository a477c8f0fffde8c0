/*
 * Reduces a typed number to the characters that count, brings it to a fixed length and cuts it
 * into display groups. Validity is not checked: short input gains zeros and long input loses
 * characters. RotuloCNPJouCPF chooses the tax number for FormatarCNPJouCPF, while FormatarFone
 * picks a mask by length and lets FormatarMascaraNumerica fill it.
 */
#include "fiscal/validation/tax_id_format.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/tax_id_validation.h"
#include "fiscal/core/text_trim.h"

namespace FisValidador {

QString FormatarMascaraNumerica(const QString &valor, const QString &mascara)
{
    const QString numero = Trim(valor);
    QString resultado(mascara.size(), u' ');
    qsizetype j = numero.size() - 1;
    for (qsizetype i = mascara.size() - 1; i >= 0; --i) {
        QChar c = mascara[i];
        if (c == u'*')
            c = j >= 0 ? numero[j--] : QChar(u'0');
        resultado[i] = c;
    }
    return resultado;
}

QString FormatarCPF(const QString &texto)
{
    const QString d = FisUtil::PadLeft(FisUtil::OnlyNumber(texto), 11, u'0');
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

QString FormatarCNPJ(const QString &texto)
{
    const QString d = FisUtil::PadLeft(LimparCNPJouCPF(texto), 14, u'0');
    return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString FormatarCNPJouCPF(const QString &texto)
{
    const QString rotulo = RotuloCNPJouCPF(texto);
    if (rotulo.isEmpty())
        return QString();
    return rotulo == u"CNPJ" ? FormatarCNPJ(texto) : FormatarCPF(texto);
}

QString RotuloCNPJouCPF(const QString &texto)
{
    // Fourteen digits and letters are a CNPJ, which may hold letters; a CPF
    // holds digits alone.
    if (LimparCNPJouCPF(texto).size() == 14)
        return QStringLiteral("CNPJ");
    // Any other count is taken as a CPF when there is a digit, so 13 digits are labelled CPF and
    // later cut to 11.
    return FisUtil::OnlyNumber(texto).isEmpty() ? QString() : QStringLiteral("CPF");
}

QString FormatarFone(const QString &fone, const QString &dddPadrao)
{
    const QString digitos = FisUtil::OnlyNumber(fone);
    // Read before the zeros go, because 08001234567 and a plain 8001234567 look the same
    // afterwards.
    const bool comecaComZero = !digitos.isEmpty() && digitos[0] == u'0';
    QString numero = FisUtil::RemoveZerosEsquerda(digitos);
    if (numero.isEmpty() || numero == QLatin1String("0"))
        return QString();

    if (numero.size() <= 9 && !dddPadrao.isEmpty())
        numero = dddPadrao.left(2) + numero;
    // Drops a trunk zero after the country code: 5501133334444 becomes 551133334444, which has 12
    // digits.
    if (numero.size() > 12)
        numero = numero.left(2) + FisUtil::RemoveZerosEsquerda(numero.mid(2));

    const char *mascara;
    switch (numero.size()) {
    case 9: mascara = "*****-****"; break;
    // The free-call mask has 11 places for these 10 digits, so the fill puts back the zero
    // stripped above.
    case 10:
        // Free-call numbers such as 0800.
        mascara = (comecaComZero && numero.mid(1, 2) == QLatin1String("00")) ? "****-***-****" : "(**)****-****";
        break;
    case 11: mascara = "(**)*****-****"; break;
    case 12: mascara = "+**(**)****-****"; break;
    default: mascara = numero.size() > 12 ? "+**(**)*****-****" : "****-****"; break;
    }
    return FormatarMascaraNumerica(numero, QLatin1String(mascara));
}

QString FormatarCEP(const QString &texto)
{
    QString d = FisUtil::OnlyNumber(texto);
    if (d.size() < 5)
        d = FisUtil::PadLeft(d, 5, u'0');
    // Five digits are the front of a code and are filled on the right; six or seven have lost
    // leading zeros and are filled on the left, so 1310100 becomes 01310100.
    d = d.size() == 5 ? FisUtil::PadRight(d, 8, u'0') : FisUtil::PadLeft(d, 8, u'0');
    return d.left(5) + u'-' + d.mid(5, 3);
}

QString FormatarCEP(int cep) { return FormatarCEP(QString::number(cep)); }

} // namespace FisValidador
