/*
 * Reads an XML text by searching for tag names, without building a tree. CarregarArquivo fills
 * Arquivo; rExtrai cuts a group out of the level below and stores it both as its own level and as
 * Grupo, so outer groups must be extracted before inner ones. rCampo, rConteudo and rAtributo then
 * read from Grupo, which is the latest extraction. Groups and fields are located through
 * TIndiceTags, an index over a whole text that the pieces cut from it share: a TOrigem pairs the
 * index with the place where the piece starts. Each extraction clears Grupo first, so a failed one
 * leaves no fields to read.
 */
#include "fiscal/xml/xml_reader.h"

#include "fiscal/core/convert_error.h"
#include "fiscal/core/cp1252.h"
#include "fiscal/core/plain_decimal.h"
#include "fiscal/util/fis_util_number.h"
#include "fiscal/util/fis_util_search.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/util/pcn_auxiliar.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/xml/xml_reader_index.h"
#include "fiscal/xml/xml_text_filter.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

using namespace pcnConversao;

namespace pcnLeitor {

namespace {

// 1-based position of sub in s, 0 when absent (the platform's Pos).
qsizetype Pos(QStringView sub, QStringView s, qsizetype from = 1)
{
    // indexOf gives -1 when nothing is found; adding 1 turns that into the 0 that callers test
    // for.
    return s.indexOf(sub, from - 1) + 1;
}

// The platform's Copy: count characters from 1-based `inicio`, clamped.
QStringView Copy(QStringView s, qsizetype inicio, qsizetype quantidade = -1)
{
    if (inicio < 1)
        inicio = 1;
    if (inicio > s.size() || quantidade == 0)
        return QStringView();
    if (quantidade < 0)
        return s.mid(inicio - 1);
    return s.mid(inicio - 1, quantidade);
}

// Control characters count as blanks too, so tabs and line ends are trimmed along with spaces.
bool Aparado(QChar c) { return c.unicode() <= u' '; }

// Trim, TrimLeft and TrimRight on a view.
QStringView ApararEsquerda(QStringView s)
{
    while (!s.isEmpty() && Aparado(s.front()))
        s = s.mid(1);
    return s;
}

QStringView ApararDireita(QStringView s)
{
    while (!s.isEmpty() && Aparado(s.back()))
        s.chop(1);
    return s;
}

QStringView Aparar(QStringView s) { return ApararDireita(ApararEsquerda(s)); }

// ASCII letters raised, as the error message names the tag.
QString Maiusculas(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && !(s[i] >= u'a' && s[i] <= u'z'))
        ++i;
    if (i == s.size())
        return s;
    QString r = s;
    QChar *d = r.data();
    for (; i < r.size(); ++i)
        if (d[i] >= u'a' && d[i] <= u'z')
            d[i] = QChar(d[i].unicode() - 32);
    return r;
}

bool Digito(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Up to nine digits and nothing else: the number they give, as the digits
// of any content do.
bool InteiroSimples(QStringView s, int &valor)
{
    // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow check.
    // valor is written only on success.
    if (s.isEmpty() || s.size() > 9)
        return false;
    int n = 0;
    for (QChar c : s) {
        if (!Digito(c))
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    valor = n;
    return true;
}

int Parte(const QString &conteudo, qsizetype inicio, qsizetype tamanho)
{
    return StrToInt(Copy(conteudo, inicio, tamanho).toString());
}

} // namespace

TLeitor::TLeitor()
{
    // The list gets its full size here; Nivel rejects an index outside it rather than growing it.
    for (int i = 0; i < kNiveis; ++i)
        fNiveis.append(QString());
}

QString &TLeitor::Nivel(int indice)
{
    if (indice < 0 || indice >= fNiveis.size())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(indice).toStdString());
    return fNiveis[indice];
}

void TLeitor::NivelZero()
{
    // Level 0 mirrors Arquivo. The assignment shares the buffer, and because level 0 keeps holding
    // it, a later change to Arquivo moves that text to another buffer, which this comparison
    // notices without reading the characters.
    QString &zero = Nivel(0);
    if (zero.constData() != Arquivo.constData() || zero.size() != Arquivo.size())
        zero = Arquivo;
}

// Failure to open the file throws, so the result is never false.
bool TLeitor::CarregarArquivo(const QString &CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(CaminhoArquivo, f.errorString()).toStdString());
    const QByteArray bytes = f.readAll();

    QString texto;
    // Only a text that begins with the byte order mark of UTF-8 or UTF-16 is decoded as such; any
    // other goes through FromCp1252.
    if (auto codificacao = QStringConverter::encodingForData(bytes);
        codificacao && (*codificacao == QStringConverter::Utf8 || *codificacao == QStringConverter::Utf16LE ||
                        *codificacao == QStringConverter::Utf16BE) &&
        (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        // The default flags drop the byte order mark, so it does not end up as the first character
        // of the text.
        QStringDecoder decoder(*codificacao, QStringConverter::Flag::Default);
        texto = decoder(bytes);
    } else {
        texto = FromCp1252(bytes);
    }

    // One line per CR LF, LF or CR; each line gets CR LF.
    QString resultado;
    resultado.reserve(texto.size() + texto.size() / 40);
    qsizetype inicio = 0;
    // "a\nb" becomes "a\r\nb\r\n": the last line gets its line end even if it had none, and a
    // final line end does not produce an extra empty line.
    while (inicio < texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && texto[fim] != u'\r' && texto[fim] != u'\n')
            ++fim;
        resultado += QStringView(texto).mid(inicio, fim - inicio);
        resultado += u"\r\n";
        if (fim < texto.size() && texto[fim] == u'\r' && fim + 1 < texto.size() && texto[fim + 1] == u'\n')
            ++fim;
        inicio = fim + 1;
    }
    // Only Arquivo changes here. The levels and Grupo keep the previous document until the next
    // extraction.
    Arquivo = resultado;
    return true;
}

// Searches the text of level nivel - 1, so level 1 searches the whole file. When the group is not
// found the result and Grupo are empty, while the level itself keeps the text of its last
// successful extraction.
QString TLeitor::rExtrai(int nivel, const QString &TagInicio, const QString &TagFim, int item)
{
    NivelZero();
    const QString &fonte = Nivel(nivel - 1);
    Grupo.clear();
    if (fonte.isEmpty())
        return QString();
    return Extrair(nivel, fonte, 0, fonte.size(), OrigemDoNivel(nivel - 1, fonte), TagInicio, TagFim, item);
}

QString TLeitor::rExtraiDaParte(qsizetype inicio, qsizetype tamanho, const QString &TagInicio, const QString &TagFim,
                                int item)
{
    NivelZero();
    Grupo.clear();
    // The part is clamped to the text, so a start or length outside it shortens the search instead
    // of failing. What is found becomes level 1, from which rExtrai can go on with level 2.
    inicio = std::clamp<qsizetype>(inicio, 0, Arquivo.size());
    tamanho = std::clamp<qsizetype>(tamanho, 0, Arquivo.size() - inicio);
    if (tamanho == 0)
        return QString();
    return Extrair(1, Arquivo, inicio, inicio + tamanho, OrigemDoNivel(0, Arquivo), TagInicio, TagFim, item);
}

QString TLeitor::Extrair(int nivel, const QString &fonte, qsizetype desde, qsizetype ate, const TOrigem &origem,
                         const QString &TagInicio_, const QString &TagFim_, int item)
{
    const QStringView TagInicio = Aparar(TagInicio_);
    // Without an end name the start name serves for both tags.
    const QStringView TagFim = Aparar(TagFim_).isEmpty() ? TagInicio : Aparar(TagFim_);
    const qsizetype tamFim = TagFim.size();

    // The text searched is fonte from base to limite, narrowed as the
    // platform's Copy cuts it.
    qsizetype base = desde, limite = ate;
    const auto cortarInicio = [&](qsizetype inicio) { // Copy(texto, inicio)
        // A start beyond the text leaves it empty, and a start below 1 leaves it whole, as Copy
        // does.
        base = inicio > limite - base ? limite : base + std::max<qsizetype>(inicio, 1) - 1;
    };
    const auto cortarFim = [&](qsizetype quantidade) { limite = std::min(limite, base + quantidade); };
    // 1-based position, counted from base, of the first "<" (+ "/" for an
    // end tag) + nome + c for the first c of `fins` that occurs there; 0 when
    // none does.
    const TIndiceTags &indice = *origem.Indice;
    using TNome = TIndiceTags::TNomeProcurado;
    const TNome nomeFim = fNomesVistos.Procurado(indice, TagFim);
    const TNome nomeInicio = TagInicio == TagFim ? nomeFim : fNomesVistos.Procurado(indice, TagInicio);
    const auto pos = [&](const TNome &nome, bool fechamento, QStringView fins) -> qsizetype {
        // The order of fins is a preference, not a position: a "</tag>" wins over a "</tag:" that
        // comes earlier in the text.
        for (QChar fim : fins) {
            const qsizetype p =
                indice.Procurar(nome, fechamento, fim, origem.Inicio + base, origem.Inicio + limite, true);
            // Turns a position in the indexed text into one counted from base: with p = 120,
            // origem.Inicio = 100 and base = 5 the result is 16.
            if (p >= 0)
                return p - origem.Inicio - base + 1;
        }
        return 0;
    };

    // Each round drops the text through the first end tag, whose length is the name plus 3. In
    // "<a>1</a><a>2</a>" the end tag is at 5, so the next search starts at 5 + 1 + 3 = 9, the
    // second "<a>". An item of 0 or 1 skips nothing.
    for (int i = 1; i < item; ++i)
        cortarInicio(pos(nomeFim, true, u">") + tamFim + 3);

    // The end tag "</tag>", else "</tag:".
    cortarFim(pos(nomeFim, true, u">:") + tamFim + 3);

    // "<tag>", else "<tag " (with attributes), else "<tag:".
    const qsizetype inicio = pos(nomeInicio, false, u"> :");
    // The text was already cut at the end tag, so a start tag that only occurs after it is not
    // found.
    if (inicio == 0)
        return QString();

    cortarInicio(inicio);
    // Positions now count from the start tag, so the end tag is searched again. In "<a>1</a>" it
    // is at 5, and 5 + 1 + 2 = 8 characters keep the group with both of its tags, which rAtributo
    // needs to see the attributes of the group's own start tag.
    cortarFim(pos(nomeFim, true, u">:") + tamFim + 2);
    // Only the right side is trimmed: removing characters on the left would break the start
    // recorded in fOrigens.
    QString resultado = ApararDireita(QStringView(fonte).mid(base, limite - base)).toString();

    // Nivel checks the index, so a bad level throws here, before fOrigens is indexed with it.
    Nivel(nivel) = resultado;
    // The new level reuses its source's index with a shifted start, so extracting a nested group
    // needs no new index.
    fOrigens[nivel] = {origem.Indice, origem.Inicio + base};
    Grupo = resultado;
    // This shared copy lets OrigemDoGrupo recognise that Grupo is still the text extracted here.
    fGrupoOrigem = Grupo;
    fOrigemGrupo = fOrigens[nivel];
    return resultado;
}

// Finds the index of a text or builds one, keeping at most kIndices of them. The reference points
// into fIndices, and a later call may replace what it refers to, so callers copy it into a TOrigem
// at once.
const std::shared_ptr<TIndiceTags> &TLeitor::Origem(const QString &texto)
{
    for (const std::shared_ptr<TIndiceTags> &indice : fIndices)
        if (indice->Indexa(texto))
            return indice;
    if (fIndices.size() < kIndices) {
        fIndices.push_back(std::make_shared<TIndiceTags>());
        fIndices.back()->Indexar(texto);
        return fIndices.back();
    }
    // The smallest gives way, one no level holds first: its memory is used
    // again.
    const auto antes = [](const std::shared_ptr<TIndiceTags> &a, const std::shared_ptr<TIndiceTags> &b) {
        // false sorts before true, so an index that only fIndices holds goes first whatever its
        // size; size decides among equals. An index held elsewhere is swapped for a new one, since
        // indexing another text in place would invalidate the positions its holders rely on.
        return std::pair(a.use_count() > 1, a->Texto().size()) < std::pair(b.use_count() > 1, b->Texto().size());
    };
    std::shared_ptr<TIndiceTags> &cede = *std::min_element(fIndices.begin(), fIndices.end(), antes);
    if (cede.use_count() > 1) // the origin of a level: theirs now
        cede = std::make_shared<TIndiceTags>();
    cede->Indexar(texto);
    return cede;
}

const TLeitor::TOrigem &TLeitor::OrigemDoNivel(int nivel, const QString &texto)
{
    TOrigem &origem = fOrigens[nivel];
    // Level 0 is Arquivo, as it is now; another level has its origin from
    // the extraction that found it.
    if (!origem.Indice || (nivel == 0 && !origem.Indice->Indexa(texto)))
        origem = {Origem(texto), 0};
    return origem;
}

const TLeitor::TOrigem &TLeitor::OrigemDoGrupo()
{
    // A Grupo that is not the text last seen here or in Extrair gets an index of its own, starting
    // at 0. Holding fGrupoOrigem keeps the old buffer alive, so its address cannot be reused by a
    // different text and pass for the same one.
    if (!fOrigemGrupo.Indice || Grupo.constData() != fGrupoOrigem.constData() || Grupo.size() != fGrupoOrigem.size()) {
        fOrigemGrupo = {Origem(Grupo), 0};
        fGrupoOrigem = Grupo;
    }
    return fOrigemGrupo;
}

FieldValue TLeitor::rCampo(TpcnTipoCampo Tipo, const QString &TAG, const QString &TAGparada)
{
    return rCampo(Tipo, QStringView(TAG), QStringView(TAGparada));
}

// The view points into Grupo and is valid only until Grupo changes; entities are left as written.
QStringView TLeitor::rConteudo(QStringView TAG) { return Conteudo(Aparar(TAG), {}); }

QStringView TLeitor::Conteudo(QStringView TAG, QStringView TAGparada)
{
    if (Grupo.isEmpty())
        return {};
    // Names are matched with ASCII letters in any case.
    // 1-based position in Grupo of the first "<" (+ "/" for an end tag) +
    // nome + ">"; 0 when absent.
    const TOrigem &origem = OrigemDoGrupo();
    const auto pos = [&](const TIndiceTags::TNomeProcurado &nome, bool fechamento) -> qsizetype {
        const qsizetype p =
            origem.Indice->Procurar(nome, fechamento, u'>', origem.Inicio, origem.Inicio + Grupo.size(), false);
        return p < 0 ? 0 : p - origem.Inicio + 1;
    };

    const TIndiceTags::TNomeProcurado nome = fNomesVistos.Procurado(*origem.Indice, TAG);
    const qsizetype inicioTag = pos(nome, false);
    const qsizetype fimTag = pos(nome, true);
    qsizetype fim = fimTag;
    if (!TAGparada.isEmpty()) {
        // The stop tag limits the search to what comes before it. When it does not occur, fim
        // takes the field's own position and the check below lets the field through.
        fim = pos(fNomesVistos.Procurado(*origem.Indice, TAGparada), false);
        if (fim == 0)
            fim = inicioTag;
    }
    // In "<x><b><a>1</a></b></x>", reading a with stop tag b gives inicioTag = 7 and fim = 4, so
    // the field counts as absent. Without a stop tag this refuses an end tag that precedes the
    // start tag.
    if (fim < inicioTag)
        return {};
    // Without "<TAG>" (a start tag with attributes, or no field): after
    // the last ">" among the first `fim` characters.
    const qsizetype inicio =
        inicioTag > 0 ? inicioTag + TAG.size() + 2 : (fim > 0 ? Grupo.lastIndexOf(u'>', fim - 1) + 1 : 0) + 1;
    // For "<a id="1">5</a>" there is no plain "<a>"; the end tag is at 12, the last ">" before it
    // at 10, and the content starts at 11. An empty element has its end tag right at inicio, and a
    // missing end tag gives 0, so both return nothing.
    if (fimTag <= inicio)
        return {};
    return Aparar(Copy(Grupo, inicio, fimTag - inicio));
}

FieldValue TLeitor::rCampo(TpcnTipoCampo Tipo, QStringView TAG_, QStringView TAGparada_)
{
    const QStringView TAG = Aparar(TAG_);
    const QStringView texto = Conteudo(TAG, Aparar(TAGparada_));

    // Numbers in their plain form, read straight from the text.
    if (Tipo == tcInt) {
        int n = 0;
        if (InteiroSimples(texto, n))
            return FieldValue(n);
    } else if (CasasDecimais(Tipo) >= 0) {
        double d = 0;
        if (PlainDecimalToFloat({texto.utf16(), size_t(texto.size())}, d))
            return FieldValue(d);
    }
    const QString conteudo = texto.toString();

    switch (Tipo) {
    case tcStr:
        // Without "&" there is no entity, without "<" no CDATA: the trimmed
        // content is the text.
        if (!conteudo.contains(u'&') && !conteudo.contains(u'<'))
            return conteudo;
        return pcnAuxiliar::ReverterFiltroTextoXML(conteudo);
    // Returned as written, without the entity conversion that tcStr gets.
    case tcEsp:
        return conteudo;
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
        // These kinds cannot be read. The check comes before the one for empty content, so they
        // throw even when the field is absent.
        throw std::runtime_error(
            FisUtil::FisStr(QStringLiteral("Tag <") + Maiusculas(TAG.toString()) +
                            QStringLiteral("> com conteúdo inválido. ") + conteudo)
                .toStdString());
    default:
        break;
    }

    // A missing or empty number, date or time reads as 0 instead of raising a conversion error.
    if (conteudo.isEmpty())
        return FieldValue(0);

    // The parts of a date or time, read in the order they are written (so a
    // conversion error names the first bad part), at their 1-based
    // positions and widths.
    struct TParte {
        qsizetype inicio, tamanho;
    };
    // Copy clamps each part, so a content shorter than its layout hands StrToInt a short or empty
    // text.
    const auto ler = [&](std::initializer_list<TParte> partes, int *valores) {
        for (const TParte &p : partes)
            *valores++ = Parte(conteudo, p.inicio, p.tamanho);
    };
    int v[6] = {};
    switch (Tipo) {
    case tcInt: {
        const QString digitos = FisUtil::OnlyNumber(conteudo);
        bool ok = false;
        const int n = digitos.toInt(&ok);
        // Digits too large for an int, such as 3000000000, give 0.
        return FieldValue(ok ? n : 0);
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe8:
    case tcDe10:
        return FieldValue(FisUtil::StringToFloatDef(conteudo, 0));
    case tcDat: // YYYY-MM-DD
        // Only fixed positions are read, so whatever follows the tenth character, such as a time,
        // is ignored.
        ler({{1, 4}, {6, 2}, {9, 2}}, v);
        return EncodeDate(v[0], v[1], v[2]);
    case tcDatHor:
        if (conteudo.contains(u'/')) { // DD/MM/YYYYhh:nn:ss, one place before the dash form's times
            ler({{1, 2}, {4, 2}, {7, 4}, {11, 2}, {14, 2}, {17, 2}}, v);
            return EncodeDateTime(v[2], v[1], v[0], v[3], v[4], v[5], 0);
        }
        // "2024-05-31T14:30:05-03:00" gives 2024, 5, 31, 14, 30 and 5; the offset lies past the
        // last position read and does not shift the time.
        ler({{1, 4}, {6, 2}, {9, 2}, {12, 2}, {15, 2}, {18, 2}}, v); // YYYY-MM-DDThh:nn:ss
        return EncodeDateTime(v[0], v[1], v[2], v[3], v[4], v[5], 0);
    case tcHor: // hh:nn:ss
        ler({{1, 2}, {4, 2}, {7, 2}}, v);
        return EncodeTime(v[0], v[1], v[2], 0);
    case tcDatCFe: // YYYYMMDD
        ler({{1, 4}, {5, 2}, {7, 2}}, v);
        return EncodeDate(v[0], v[1], v[2]);
    case tcHorCFe: // hhnnss
        ler({{1, 2}, {3, 2}, {5, 2}}, v);
        return EncodeTime(v[0], v[1], v[2], 0);
    case tcDatVcto: // DD/MM/YYYY
        // Read as day, month, year, hence the reversed order in the EncodeDate call.
        ler({{1, 2}, {4, 2}, {7, 4}}, v);
        return EncodeDate(v[2], v[1], v[0]);
    case tcDatHorCFe: // YYYYMMDDhhnnss
        ler({{1, 4}, {5, 2}, {7, 2}, {9, 2}, {11, 2}, {13, 2}}, v);
        return EncodeDateTime(v[0], v[1], v[2], v[3], v[4], v[5], 0);
    default:
        // Every kind in TpcnTipoCampo has been handled by now; a new one added without a case
        // would end up here and read as 0.
        return FieldValue(0);
    }
}

QString TLeitor::rCampoCNPJCPF(const QString &TAGparada)
{
    // CNPJ takes precedence, and CPF is read only when it is blank. The stop tag applies to both,
    // and with neither present the result is empty.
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

    const auto posAtributo = [&](int inicio) -> qsizetype {
        // A name given with its "=" is searched as it is. Otherwise "name=" is tried first and
        // "name " only when that is absent, which covers a blank before the equals sign.
        if (Atributo.endsWith(u'='))
            return pcnAuxiliar::RetornarPosEx(Atributo, Grupo, inicio);
        qsizetype p = pcnAuxiliar::RetornarPosEx(Atributo + u'=', Grupo, inicio);
        if (p == 0)
            p = pcnAuxiliar::RetornarPosEx(Atributo + u' ', Grupo, inicio);
        return p;
    };

    const qsizetype inicioTag = Tag.isEmpty() ? 0 : Pos(Tag, Grupo);
    qsizetype inicioAtr = posAtributo(1);
    // An occurrence ahead of the tag belongs to something earlier, so the search is repeated from
    // the tag on. With no Tag, or one that Grupo does not contain, the first occurrence in the
    // group is taken.
    if (inicioTag > 0 && inicioAtr < inicioTag)
        inicioAtr = posAtributo(static_cast<int>(inicioTag));
    if (inicioAtr == 0)
        return QString();

    const QStringView resto = Aparar(Copy(Grupo, inicioAtr + Atributo.size()));
    // The first quote of either kind opens the value.
    const qsizetype dupla = resto.indexOf(u'"');
    // A single quote counts only ahead of the first double one: in ='it"s' it opens the value, and
    // the double quote inside stays part of the text.
    const qsizetype simples = (dupla < 0 ? resto : resto.left(dupla)).indexOf(u'\'');
    const qsizetype abertura = simples >= 0 ? simples : dupla;
    if (abertura < 0)
        return QString();

    const QStringView depois = ApararEsquerda(resto.mid(abertura + 1));
    // 0 means an empty or all-blank value and -1 a missing closing quote; both give an empty
    // result. Blanks before the closing quote are kept, unlike the leading ones.
    const qsizetype fechamento = depois.indexOf(resto[abertura]);
    if (fechamento <= 0)
        return QString();
    return pcnAuxiliar::ReverterFiltroTextoXML(depois.left(fechamento).toString());
}

int TLeitor::PosLast(const QString &SubStr, const QString &S) const { return FisUtil::PosLast(SubStr, S); }

} // namespace pcnLeitor
