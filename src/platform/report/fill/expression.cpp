/*
 * Splits the text of a report object into literal and bracketed parts, and writes values in their
 * display format. AnalisarTexto walks the text bracket by bracket and leaves the inside of each
 * pair to Expressao; FormatarValor is called separately, once a value is known, and leaves digits
 * and separators to Numero. Bad templates raise EReport, while a value that does not suit its
 * format is returned as plain text.
 */
#include "platform/report/fill/expression.h"

#include "platform/report/report_error.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace Report {

namespace {

TTextPart Expressao(const QString &dentro, const QString &texto)
{
    const QString e = dentro.trimmed();
    if (e == u"Page")
        return {TTextPart::Page, {}, {}, {}};
    if (e == u"TotalPages")
        return {TTextPart::TotalPages, {}, {}, {}};
    // The first dot splits, so A.B.C is field B.C of A. Without a dot the index is -1 and both
    // halves hold the whole text, which the test of ponto below rejects.
    const qsizetype ponto = e.indexOf(u'.');
    QString conjunto = e.left(ponto).trimmed();
    QString campo = e.mid(ponto + 1).trimmed();
    if (campo.size() >= 2 && campo.startsWith(u'"') && campo.endsWith(u'"'))
        campo = campo.mid(1, campo.size() - 2);
    if (ponto <= 0 || conjunto.isEmpty() || campo.isEmpty() || campo.contains(u'"'))
        throw EReport(QStringLiteral("Expressão \"[%1]\" inválida em \"%2\": use [Conjunto.\"Campo\"], [Page] ou "
                                     "[TotalPages]")
                          .arg(dentro, texto));
    return {TTextPart::Field, {}, conjunto, campo};
}

// Digits of |v| with `casas` decimals, and groups of three when `milhar`.
QString Numero(double v, int casas, bool milhar)
{
    QString t = QString::number(std::fabs(v), 'f', casas);
    // The sign is kept only if a nonzero digit survives rounding: -0.004 with two decimals is
    // 0,00.
    const bool negativo = v < 0 && std::any_of(t.begin(), t.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    qsizetype inteiros = t.indexOf(u'.');
    if (inteiros < 0)
        inteiros = t.size();
    else
        t[inteiros] = u',';
    // Works leftwards from the decimal comma so that earlier positions stay valid: 1234567,89 gets
    // dots at 4 and then 1. Stopping at 0 avoids a leading dot.
    if (milhar)
        for (qsizetype i = inteiros - 3; i > 0; i -= 3)
            t.insert(i, u'.');
    return negativo ? u'-' + t : t;
}

} // namespace

QList<TTextPart> AnalisarTexto(const QString &texto)
{
    QList<TTextPart> partes;
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype abre = texto.indexOf(u'[', i);
        if (abre < 0) {
            partes.append({TTextPart::Literal, texto.mid(i), {}, {}});
            break;
        }
        if (abre > i)
            partes.append({TTextPart::Literal, texto.mid(i, abre - i), {}, {}});
        // The first closing bracket ends the expression, even inside quotes. One with no opening
        // bracket before it stays literal text.
        const qsizetype fecha = texto.indexOf(u']', abre);
        if (fecha < 0)
            throw EReport(QStringLiteral("Colchete sem fechamento em \"%1\"").arg(texto));
        partes.append(Expressao(texto.mid(abre + 1, fecha - abre - 1), texto));
        i = fecha + 1;
    }
    return partes;
}

QString FormatarValor(const QVariant &valor, const QString &formato)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    if (formato.isEmpty()) {
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written 0.3.
        if (valor.typeId() == QMetaType::Double)
            return QString::number(valor.toDouble(), 'g', 15);
        return valor.toString();
    }
    // Without a colon the whole format is the type and the argument is empty, which suits integer
    // but fails for number.
    const qsizetype doisPontos = formato.indexOf(u':');
    const QString tipo = formato.left(doisPontos);
    const QString arg = doisPontos < 0 ? QString() : formato.mid(doisPontos + 1);
    if (tipo == u"number" || tipo == u"fixed" || tipo == u"integer") {
        bool okCasas = true;
        const int casas = tipo == u"integer" ? 0 : arg.toInt(&okCasas);
        if (!okCasas || casas < 0 || casas > 10)
            throw EReport(QStringLiteral("Formato \"%1\" inválido").arg(formato));
        bool ok = false;
        const double v = valor.toDouble(&ok);
        if (!ok)
            return valor.toString();
        return Numero(v, casas, tipo != u"fixed");
    }
    if (tipo == u"date" || tipo == u"datetime") {
        if (arg.isEmpty())
            throw EReport(QStringLiteral("Formato \"%1\" sem padrão").arg(formato));
        QDateTime dt;
        if (valor.typeId() == QMetaType::QDate)
            dt = QDateTime(valor.toDate(), QTime(0, 0));
        else if (valor.typeId() == QMetaType::QDateTime)
            dt = valor.toDateTime();
        else
            dt = QDateTime::fromString(valor.toString(), Qt::ISODate);
        if (!dt.isValid())
            return valor.toString();
        return tipo == u"date" ? dt.date().toString(arg) : dt.toString(arg);
    }
    throw EReport(QStringLiteral("Formato \"%1\" desconhecido (use number:N, fixed:N, integer, date:padrão ou "
                                 "datetime:padrão)")
                      .arg(formato));
}

} // namespace Report
