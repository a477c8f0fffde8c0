/*
 * Reads an XML document as plain text and picks values out of it by searching for tag strings,
 * without building a tree. CarregarArquivo fills Arquivo; rExtrai then cuts one element out of the
 * text kept for the level above and stores it both at its own level and in Grupo. The field and
 * attribute readers search Grupo, so their answers depend on the latest rExtrai call. Levels must
 * be extracted from the outside in, since level 2 is cut from whatever level 1 holds at that
 * moment.
 */
#include "fiscal/xml_reader.h"

#include "fiscal/convert_error.h"
#include "fiscal/cp1252.h"
#include "fiscal/fis_util_number.h"
#include "fiscal/fis_util_search.h"
#include "fiscal/fis_util_text.h"
#include "fiscal/pcn_auxiliar.h"
#include "fiscal/text_trim.h"
#include "fiscal/xml_text_filter.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

using namespace pcnConversao;

namespace pcnLeitor {

namespace {

// 1-based position of sub in s, 0 when absent (the platform's Pos).
qsizetype Pos(const QString &sub, const QString &s, qsizetype from = 1)
{
    return s.indexOf(sub, from - 1) + 1;
}

// The platform's Copy: count characters from 1-based `inicio`, clamped.
QString Copy(const QString &s, qsizetype inicio, qsizetype quantidade = -1)
{
    if (inicio < 1)
        inicio = 1;
    if (inicio > s.size() || quantidade == 0)
        return QString();
    if (quantidade < 0)
        return s.mid(inicio - 1);
    return s.mid(inicio - 1, quantidade);
}

int Parte(const QString &conteudo, qsizetype inicio, qsizetype tamanho)
{
    return StrToInt(Copy(conteudo, inicio, tamanho));
}

// The end tag "</tag>", else "</tag:"; 0 when neither occurs.
qsizetype PosFim(const QString &tagFim, const QString &texto)
{
    qsizetype p = Pos(QStringLiteral("</") + tagFim + u'>', texto);
    if (p == 0)
        p = Pos(QStringLiteral("</") + tagFim + u':', texto);
    return p;
}

} // namespace

TLeitor::TLeitor()
{
    for (int i = 0; i < kNiveis; ++i)
        fNiveis.append(QString());
}

// Hands out a writable reference; rExtrai uses it both to read the parent level and to store its
// result. The list keeps the kNiveis entries made by the constructor, so an index beyond them
// throws instead of growing it.
QString &TLeitor::Nivel(int indice)
{
    if (indice < 0 || indice >= fNiveis.size())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(indice).toStdString());
    return fNiveis[indice];
}

// An unopenable file throws, so a return is always true. Grupo and the levels above 0 keep the
// previous document's text until rExtrai runs again.
bool TLeitor::CarregarArquivo(const QString &CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(CaminhoArquivo, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();

    QString texto;
    // A UTF-8 or UTF-16 byte-order mark is required to choose the Qt decoder; all other input is
    // taken as Windows-1252.
    if (auto codificacao = QStringConverter::encodingForData(bytes);
        codificacao && (*codificacao == QStringConverter::Utf8 || *codificacao == QStringConverter::Utf16LE ||
                        *codificacao == QStringConverter::Utf16BE) &&
        (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        QStringDecoder decoder(*codificacao, QStringConverter::Flag::Default);
        texto = decoder(bytes);
    } else {
        texto = FromCp1252(bytes);
    }

    // One line per CR LF, LF or CR; each line gets CR LF.
    QString resultado;
    resultado.reserve(texto.size() + texto.size() / 40);
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && texto[fim] != u'\r' && texto[fim] != u'\n')
            ++fim;
        resultado += QStringView(texto).mid(inicio, fim - inicio);
        resultado += u"\r\n";
        // CR LF counts as one break; without this skip the LF would produce an extra blank line.
        if (fim < texto.size() && texto[fim] == u'\r' && fim + 1 < texto.size() && texto[fim + 1] == u'\n')
            ++fim;
        inicio = fim + 1;
    }
    Arquivo = resultado;
    return true;
}

// Returns the item-th element, counted from 1, with its tags. When no start tag is found the
// result and Grupo are empty, but the level keeps its earlier text, so test the result before
// extracting children.
QString TLeitor::rExtrai(int nivel, const QString &TagInicio_, const QString &TagFim_, int item)
{
    Nivel(0) = Arquivo;
    const QString TagInicio = Trim(TagInicio_);
    const QString TagFim = Trim(TagFim_).isEmpty() ? TagInicio : Trim(TagFim_);
    const qsizetype tamFim = TagFim.size();

    QString texto = Nivel(nivel - 1);
    Grupo.clear();

    // Each pass drops the text through one end tag. For tag "det", "</det>" takes tamFim + 3 = 6
    // characters, so the copy starts right behind it.
    for (int i = 1; i < item; ++i) {
        const qsizetype p = Pos(QStringLiteral("</") + TagFim + u'>', texto);
        texto = Copy(texto, p + tamFim + 3);
    }

    qsizetype p = PosFim(TagFim, texto);
    texto = Copy(texto, 1, p + tamFim + 3);

    // The start tag may be bare, carry attributes after a space, or be followed by a colon.
    qsizetype inicio = Pos(u'<' + TagInicio + u'>', texto);
    if (inicio == 0)
        inicio = Pos(u'<' + TagInicio + u' ', texto);
    if (inicio == 0)
        inicio = Pos(u'<' + TagInicio + u':', texto);
    if (inicio == 0)
        return QString();

    texto = Copy(texto, inicio);
    // The end tag is searched again because cutting off the text before the start tag shifted the
    // positions.
    p = PosFim(TagFim, texto);
    const QString resultado = TrimRight(Copy(texto, 1, p + tamFim + 2));

    Nivel(nivel) = resultado;
    Grupo = resultado;
    return resultado;
}

// Takes the first matching field in Grupo, ignoring ASCII case. A stop tag that occurs before the
// field makes the content empty, which keeps a same-named field of a later group from being read.
FieldValue TLeitor::rCampo(TpcnTipoCampo Tipo, const QString &TAG_, const QString &TAGparada_)
{
    const QString TAG = FisUtil::AsciiUpperCase(Trim(TAG_));
    const QString TAGparada = FisUtil::AsciiUpperCase(Trim(TAGparada_));
    const QString grupoMaiusculo = FisUtil::AsciiUpperCase(Grupo);
    const QString fimTag = QStringLiteral("</") + TAG + u'>';

    QString conteudo;
    const qsizetype inicioTag = Pos(u'<' + TAG + u'>', grupoMaiusculo);
    qsizetype fim;
    if (!TAGparada.isEmpty()) {
        fim = Pos(u'<' + TAGparada + u'>', grupoMaiusculo);
        if (fim == 0)
            fim = inicioTag;
    } else {
        fim = Pos(fimTag, grupoMaiusculo);
    }

    if (fim >= inicioTag) {
        // A tag with attributes doesn't match "<TAG>", so the content starts after the last ">"
        // before the end tag. In <a><v x="1">5</v></a> that ">" is at 12 and "</v>" at 14, giving
        // one character from 13: "5".
        const qsizetype inicio =
            inicioTag > 0 ? inicioTag + TAG.size() + 2 : PosLast(QStringLiteral(">"), Copy(Grupo, 1, fim)) + 1;
        const qsizetype fimConteudo = Pos(fimTag, grupoMaiusculo);
        if (fimConteudo > inicio)
            conteudo = Trim(Copy(Grupo, inicio, fimConteudo - inicio));
    }

    // Text types return before the empty check below, so a missing text field stays an empty
    // string while numbers and dates become 0.
    switch (Tipo) {
    case tcStr:
        return pcnAuxiliar::ReverterFiltroTextoXML(conteudo);
    case tcEsp:
        return conteudo;
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
        throw std::runtime_error(
            FisUtil::FisStr(QStringLiteral("Tag <") + TAG + QStringLiteral("> com conteúdo inválido. ") + conteudo)
                .toStdString());
    default:
        break;
    }

    if (conteudo.isEmpty())
        return FieldValue(0);

    switch (Tipo) {
    case tcInt: {
        const QString digitos = FisUtil::OnlyNumber(conteudo);
        bool ok = false;
        // Digits too large for an int, such as 99999999999, fail the conversion and give 0.
        const int n = digitos.toInt(&ok);
        return FieldValue(ok ? n : 0);
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe8:
    case tcDe10:
        return FieldValue(FisUtil::StringToFloatDef(conteudo, 0));
    case tcDat:
        return EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 6, 2), Parte(conteudo, 9, 2));
    case tcDatHor:
        if (conteudo.contains(u'/'))
            return EncodeDateTime(Parte(conteudo, 7, 4), Parte(conteudo, 4, 2), Parte(conteudo, 1, 2),
                                  Parte(conteudo, 11, 2), Parte(conteudo, 14, 2), Parte(conteudo, 17, 2), 0);
        // For "2024-03-15T10:20:30" the hour starts at 12, the minute at 15 and the second at 18;
        // a zone offset after that is ignored.
        return EncodeDateTime(Parte(conteudo, 1, 4), Parte(conteudo, 6, 2), Parte(conteudo, 9, 2),
                              Parte(conteudo, 12, 2), Parte(conteudo, 15, 2), Parte(conteudo, 18, 2), 0);
    case tcHor:
        return EncodeTime(Parte(conteudo, 1, 2), Parte(conteudo, 4, 2), Parte(conteudo, 7, 2), 0);
    case tcDatCFe:
        return EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 5, 2), Parte(conteudo, 7, 2));
    case tcHorCFe:
        return EncodeTime(Parte(conteudo, 1, 2), Parte(conteudo, 3, 2), Parte(conteudo, 5, 2), 0);
    case tcDatVcto:
        // Day first: in "15/03/2024" the year starts at 7, the month at 4.
        return EncodeDate(Parte(conteudo, 7, 4), Parte(conteudo, 4, 2), Parte(conteudo, 1, 2));
    case tcDatHorCFe:
        // Digits without separators: "20240315102030" is 2024-03-15 10:20:30.
        return EncodeDateTime(Parte(conteudo, 1, 4), Parte(conteudo, 5, 2), Parte(conteudo, 7, 2),
                              Parte(conteudo, 9, 2), Parte(conteudo, 11, 2), Parte(conteudo, 13, 2), 0);
    default:
        return FieldValue(0);
    }
}

QString TLeitor::rCampoCNPJCPF(const QString &TAGparada)
{
    QString r = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).AsString();
    if (Trim(r).isEmpty())
        r = rCampo(tcStr, QStringLiteral("CPF"), TAGparada).AsString();
    return r;
}

FieldValue TLeitor::rAtributo(const QString &Atributo_, const QString &Tag_)
{
    const QString Atributo = Trim(Atributo_);
    if (Atributo.isEmpty())
        return QString();
    const QString Tag = Trim(Tag_);

    // The name may be passed with or without its "="; without it, "name=" is tried before "name
    // followed by a space".
    const auto posAtributo = [&](int inicio) -> qsizetype {
        if (Atributo.endsWith(u'='))
            return pcnAuxiliar::RetornarPosEx(Atributo, Grupo, inicio);
        qsizetype p = pcnAuxiliar::RetornarPosEx(Atributo + u'=', Grupo, inicio);
        if (p == 0)
            p = pcnAuxiliar::RetornarPosEx(Atributo + u' ', Grupo, inicio);
        return p;
    };

    const qsizetype inicioTag = Tag.isEmpty() ? 0 : Pos(Tag, Grupo);
    qsizetype inicioAtr = posAtributo(1);
    // A match ahead of the tag belongs to an earlier element, so the search restarts at the tag.
    if (inicioTag > 0 && inicioAtr < inicioTag)
        inicioAtr = posAtributo(static_cast<int>(inicioTag));
    if (inicioAtr == 0)
        return QString();

    const QString resto = Trim(Copy(Grupo, inicioAtr + Atributo.size()));
    const qsizetype dupla = resto.indexOf(u'"');
    const qsizetype simples = resto.indexOf(u'\'');
    qsizetype abertura = dupla;
    // The quote that comes first opens the value and the same kind must close it, so 'x "y" z'
    // keeps its inner double quotes.
    if (abertura < 0 || (simples >= 0 && simples < dupla))
        abertura = simples;
    if (abertura < 0)
        return QString();

    const QString depois = TrimLeft(resto.mid(abertura + 1));
    const qsizetype fechamento = depois.indexOf(resto[abertura]);
    // Covers both a missing closing quote (-1) and an empty value (0).
    if (fechamento <= 0)
        return QString();
    return pcnAuxiliar::ReverterFiltroTextoXML(depois.left(fechamento));
}

int TLeitor::PosLast(const QString &SubStr, const QString &S) const { return FisUtil::PosLast(SubStr, S); }

} // namespace pcnLeitor
