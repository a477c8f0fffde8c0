#include "app/imports/import_text.h"

#include "fiscal/core/currency.h"
#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"

namespace Importacao {

QString NumeroTexto(Currency value)
{
    return FloatToStr(value.ToDouble(), FormatSettings);
}

QString NumeroTexto(double value)
{
    return FloatToStr(value, FormatSettings);
}

double TextoNumero(const QString &text)
{
    return StrToFloat(text, FormatSettings);
}

double TextoNumeroOuZero(const QString &text)
{
    return text.trimmed().isEmpty() ? 0.0 : TextoNumero(text);
}

QString fRemoveAcento(const QString &aText)
{
    QString out;
    out.reserve(aText.size());
    for (QChar c : aText) {
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        // The base letter of a composed letter (é = e + accent).
        const QString d = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = d.isEmpty() ? c : d.at(0);
        if (base.unicode() < 0x80 && base.isLetter())
            out += base;
        else if (c == u'Ø' || c == u'ø')
            out += QChar(c == u'Ø' ? u'O' : u'o');
        else if (c == u'Đ' || c == u'Ð')
            out += u'D';
        else
            out += u'?';
    }
    return out;
}

QString MaiusculasAscii(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QString fGeraEspacoCodigo(const QString &cod, int quantMax, const QString &carac)
{
    return cod.size() >= quantMax ? QString() : carac.repeated(quantMax - int(cod.size()));
}

QString CodigoProduto(qint64 numero)
{
    const QString cod = QString::number(numero);
    return fGeraEspacoCodigo(cod, 13, QStringLiteral(" ")) + cod;
}

QString CodigoFornecedor(qint64 numero)
{
    const QString cod = QString::number(numero);
    return fGeraEspacoCodigo(cod, 5, QStringLiteral("0")) + cod;
}

} // namespace Importacao
