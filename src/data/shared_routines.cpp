#include "data/shared_routines.h"

#include "platform/db/z_query.h"

#include <array>
#include <string_view>

namespace SharedRoutines {

namespace {

// Best-fit ASCII letters of U+00C0 to U+017F, sixteen code points a line;
// "?" where the character is no accented Latin letter.
constexpr char32_t kBestFitFirst = 0x00C0;
constexpr std::array<std::string_view, 12> kBestFit = {
    "AAAAAAACEEEEIIII", // U+00C0 À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    "DNOOOOO?OUUUUY??", // U+00D0 Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    "aaaaaaaceeeeiiii", // U+00E0
    "?nooooo?ouuuuy?y", // U+00F0 ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    "AaAaAaCcCcCcCcDd", // U+0100 Ā ā Ă ă Ą ą Ć ć Ĉ ĉ Ċ ċ Č č Ď ď
    "DdEeEeEeEeEeGgGg", // U+0110 Đ đ Ē ē Ĕ ĕ Ė ė Ę ę Ě ě Ĝ ĝ Ğ ğ
    "GgGgHhHhIiIiIiIi", // U+0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ Ĩ ĩ Ī ī Ĭ ĭ Į į
    "Ii??JjKk?LlLlLlL", // U+0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "lLlNnNnNn???OoOo", // U+0140 ŀ Ł ł Ń ń Ņ ņ Ň ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "OoOoRrRrRrSsSsSs", // U+0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ Ř ř Ś ś Ŝ ŝ Ş ş
    "SsTtTtTtUuUuUuUu", // U+0160 Š š Ţ ţ Ť ť Ŧ ŧ Ũ ũ Ū ū Ŭ ŭ Ů ů
    "UuUuWwYyYZzZzZz?", // U+0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ Ÿ Ź ź Ż ż Ž ž ſ
};

char BestFit(char32_t c)
{
    if (c < 0x80)
        return char(c);
    const char32_t i = c - kBestFitFirst;
    if (c < kBestFitFirst || i >= kBestFit.size() * 16)
        return '?';
    return kBestFit[i / 16][i % 16];
}

} // namespace

QString fGeraEspacoCodigo(const QString &cod, int quantMax, const QString &carac)
{
    const qsizetype n = quantMax - cod.size();
    return n > 0 ? carac.repeated(n) : QString();
}

int fLocCodCidade(TZConnection &con, const QString &UF, const QString &Cidade)
{
    TZQuery qry(&con);
    qry.SQL.Add(QStringLiteral("select CODMUN from CODIGO_CID where UF = :UF and CIDADE = :CIDADE"));
    qry.ParamByName(QStringLiteral("UF")).SetAsString(UF);
    qry.ParamByName(QStringLiteral("CIDADE")).SetAsString(Cidade);
    qry.Open();
    if (qry.IsEmpty())
        return 0;
    qry.First();
    return int(qry.FieldByName(QStringLiteral("CODMUN")).AsInteger());
}

QString MaiusculasAZ(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

bool MesmoTextoAZ(const QString &a, const QString &b) { return MaiusculasAZ(a) == MaiusculasAZ(b); }

QString fRemoveAcento(const QString &aText)
{
    QString out;
    out.reserve(aText.size());
    for (char32_t c : aText.toUcs4())
        out += QChar(BestFit(c));
    return out;
}

} // namespace SharedRoutines
