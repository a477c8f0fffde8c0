/*
 * Formats dates and numbers for layout fields and searches texts, with no state kept between
 * calls. SubStrEmSubStr has two routes to one rule: a text containing "|" is tested through
 * ItemNoTexto, which also tries the parts after each "|", while a text without one only needs its
 * beginning compared. A change to the matching rule must therefore be made in both.
 */
#include "fiscal/util/pcn_auxiliar.h"

#include "fiscal/util/fis_util_text.h"

#include <algorithm>

namespace pcnAuxiliar {

namespace {

// Writes the last two digits only: 7 gives "07" and 123 would give "23".
void Append2(QString &s, int n)
{
    s.append(QChar(u'0' + n / 10 % 10));
    s.append(QChar(u'0' + n % 10));
}

// "|" + item occurs in "|" + texto: the text, or a part of it after a "|",
// starts with the item.
bool ItemNoTexto(QStringView item, QStringView texto)
{
    if (texto.startsWith(item))
        return true;
    for (qsizetype p = texto.indexOf(u'|'); p >= 0; p = texto.indexOf(u'|', p + 1))
        if (texto.mid(p + 1).startsWith(item))
            return true;
    return false;
}

} // namespace

QString DateTimeTodh(TDateTime dataHora)
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(dataHora, y, m, d, h, n, s, z);
    QString r;
    // Four digits for the year, five pairs and five separators make 19. The milliseconds are
    // decoded but not written.
    r.reserve(19);
    r.append(FisUtil::IntToStrZero(y, 4));
    r.append(u'-');
    Append2(r, m);
    r.append(u'-');
    Append2(r, d);
    r.append(u'T');
    Append2(r, h);
    r.append(u':');
    Append2(r, n);
    r.append(u':');
    Append2(r, s);
    return r;
}

QString IntToStrZero(int64_t numero, int width)
{
    if (width <= 0)
        return QString();
    // With `width` zeros in front there are always enough characters to cut from: 7 in width 3
    // goes from "0007" to "007".
    const QString s = QString(width, u'0') + QString::number(numero);
    return s.right(width);
}

bool SubStrEmSubStr(const QString &texto, const QString &lista)
{
    const QStringView t(texto), l(lista);
    if (l.isEmpty())
        return false;
    if (std::find(t.begin(), t.end(), u'|') != t.end()) { // a short text: looked at here
        // The loop ends when no further "|" is found, which leaves an unclosed last item untried.
        for (qsizetype inicio = 0, fim; (fim = l.indexOf(u'|', inicio)) >= 0; inicio = fim + 1)
            if (fim > inicio && ItemNoTexto(l.mid(inicio, fim - inicio), t))
                return true;
        return false;
    }

    // Without a "|" in the text an item must begin it.
    if (t.isEmpty())
        return false;
    const QChar primeiro = t[0];
    const qsizetype n = l.size();
    qsizetype inicio = 0;
    while (inicio < n) {
        qsizetype fim = inicio;
        while (fim < n && l[fim] != u'|')
            ++fim;
        if (fim == n)
            return false; // no closing "|"
        // Checking the first character avoids building and comparing most items; `fim > inicio`
        // must come first, since an empty item has no character of its own at `inicio`.
        if (fim > inicio && l[inicio] == primeiro && t.startsWith(l.mid(inicio, fim - inicio)))
            return true;
        inicio = fim + 1;
    }
    return false;
}

int RetornarPosEx(const QString &subStr, const QString &texto, int inicio)
{
    if (subStr.isEmpty() || inicio > texto.size())
        return 0;
    if (inicio < 1)
        inicio = 1;
    // indexOf counts from 0 and gives -1 when absent, so adding 1 yields both the position from 1
    // and the 0 for "absent".
    return static_cast<int>(texto.indexOf(subStr, inicio - 1)) + 1;
}

bool ValidarNumeros(const QString &texto) { return FisUtil::StrIsNumber(texto); }

} // namespace pcnAuxiliar
