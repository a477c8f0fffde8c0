/*
 * Checks the record templates that CarregarLayoutTXT returns for each layout version, from the raw
 * text to the field positions the reader derives from it. Small helpers split the text into lines,
 * strip the layout ID and its padding, and pick one record by its code, so that the tests can
 * compare plain strings. The first tests fix the number, literal form and order of the records;
 * the later ones fix the field lists of the older versions and feed templates to the reader's own
 * position lookup. The tests share no state and can run in any order.
 */
#include "nfe/model/nfe_txt_templates.h"
#include "nfe/model/nfe_txt_reader.h"

#include "testing/qstring_printer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Skipping empty parts keeps a trailing line break from counting as a record; the writer splits
// the same text in the same way.
QStringList Linhas(const QString &versao)
{
    return CarregarLayoutTXT(versao).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// "<ID>   CODE|F1¨|F2¨" -> "§CODE|F1¨|F2¨", as the reader normalises it.
QString Normalizado(const QString &modelo)
{
    // Without a ">" indexOf gives -1, so mid(0) keeps the whole line. The trim removes the padding
    // between the ID and the code.
    return u'\u00A7' + modelo.mid(modelo.indexOf(u'>') + 1).trimmed();
}

QString Codigo(const QString &modelo)
{
    // mid(1) drops the section sign that Normalizado puts in front. A record without fields has no
    // bar, so its whole text is the code: "N" gives "N", while "C02A|CPF¨" gives "C02A".
    const QString n = Normalizado(modelo).mid(1);
    return n.left(n.indexOf(u'|') < 0 ? n.size() : n.indexOf(u'|'));
}

// The template of a record in a version's set, normalised; empty when absent.
QString Modelo(const QString &versao, const QString &codigo)
{
    // The first match wins, so a repeated record would go unnoticed here; the record order test
    // would show it.
    for (const QString &l : Linhas(versao))
        if (Codigo(l) == codigo)
            return Normalizado(l);
    return QString();
}

// The codes are joined by blanks, and the header's code holds a blank itself, so "NOTA FISCAL"
// reads as two words but is one record.
QString Codigos(const QString &versao)
{
    QStringList r;
    for (const QString &l : Linhas(versao))
        r.append(Codigo(l));
    return r.join(u' ');
}

} // namespace

TEST(CarregarLayoutTXT, CountsPerVersionAndUnknownVersions)
{
    // The counts include the header and record A. A swap of two records would leave them
    // unchanged, which is why the order has its own test.
    EXPECT_EQ(Linhas(u"4.00"_s).size(), 130);
    EXPECT_EQ(Linhas(u"3.10"_s).size(), 118);
    EXPECT_EQ(Linhas(u"2.00"_s).size(), 105);
    EXPECT_EQ(Linhas(u"1.10"_s).size(), 87);
    // A version must match exactly: a shortened "3.1", a stray blank or an unknown number gives an
    // empty text, not the nearest layout.
    for (const char *v : {"4.0", "5.00", " 4.00", "", "4.00 ", "3.1"})
        EXPECT_TRUE(CarregarLayoutTXT(QString::fromLatin1(v)).isEmpty()) << v;
}

TEST(CarregarLayoutTXT, HeaderAndRecordAAreLiteralBehindTheirLayoutId)
{
    const QStringList l = Linhas(u"4.00"_s);
    EXPECT_EQ(Q(l[0].left(3)), "<B>");
    EXPECT_TRUE(l[0].at(3) == u' ');
    EXPECT_EQ(Q(l[0].mid(3).trimmed()), "NOTA FISCAL|1");
    EXPECT_EQ(Q(l[1].left(5)), "<B01>");
    EXPECT_EQ(Q(l[1].mid(5).trimmed()), "A|4.00|^ID^");
    // The header's layout ID depends on the version: "<B>" in 4.00, "<B01>" in 2.00.
    EXPECT_EQ(Q(Linhas(u"2.00"_s)[0].left(5)), "<B01>");
    EXPECT_EQ(Q(Modelo(u"1.10"_s, u"A"_s)), "\u00A7A|1.10|^ID^");
    // Every line is upper case; "¨" marks every placeholder.
    for (const char *v : {"1.10", "2.00", "3.10", "4.00"})
        for (const QString &t : Linhas(QString::fromLatin1(v)))
            EXPECT_EQ(Q(t), Q(t.toUpper())) << v;
    EXPECT_EQ(Q(Modelo(u"4.00"_s, u"C02A"_s)), "\u00A7C02A|CPF\u00A8");
    EXPECT_EQ(Q(Modelo(u"4.00"_s, u"N"_s)), "\u00A7N");
}

// The record order of every version, held against the layout: a slip in
// one of the difference tables shows here.
TEST(CarregarLayoutTXT, RecordOrderOfEveryVersion)
{
    // The order is the layout's and not alphabetical: O08 follows O11 in all four versions.
    const char *k400 =
        "NOTA FISCAL A B BA02 BA03 BA10 BA13 BA14 BA20 C C02 C02A C05 D E E02 E03 E03A E05 F F02 F02A F02B G G02 "
        "G02A G02B GA02 GA03 H I I05A I05C I18 I25 I50 I52 I80 JA K L LA LA07 LA11 LB M N N02 N03 N04 N05 N06 N07 "
        "N08 N09 N10 N10A N10B N10C N10D N10E N10F N10G N10H NA O O07 O10 O11 O08 P Q Q02 Q03 Q04 Q05 Q07 Q10 R R02 "
        "R04 S S02 S03 S04 S05 S07 S09 T T02 T04 U UA UA3 W W02 W04C W04E W04G W17 W23 X X03 X04 X05 X11 X18 X22 "
        "X25A X25B X26 X33 Y Y02 Y07 YA YA01 YA04 YA09 Z Z04 Z07 Z10 ZA ZB ZC ZC04 ZC10 ZD01 ZD07";
    // Twelve records fewer than 4.00: F02B, G02B, I80, LA11, UA3, X25A, X25B, YA01, YA04, YA09,
    // ZD01 and ZD07, hence 130 - 12 = 118.
    const char *k310 =
        "NOTA FISCAL A B BA02 BA03 BA10 BA13 BA14 BA20 C C02 C02A C05 D E E02 E03 E03A E05 F F02 F02A G G02 G02A "
        "GA02 GA03 H I I05A I05C I18 I25 I50 I52 JA K L LA LA07 LB M N N02 N03 N04 N05 N06 N07 N08 N09 N10 N10A N10B "
        "N10C N10D N10E N10F N10G N10H NA O O07 O10 O11 O08 P Q Q02 Q03 Q04 Q05 Q07 Q10 R R02 R04 S S02 S03 S04 S05 "
        "S07 S09 T T02 T04 U UA W W02 W04C W04E W04G W17 W23 X X03 X04 X05 X11 X18 X22 X26 X33 Y Y02 Y07 YA Z Z04 "
        "Z07 Z10 ZA ZB ZC ZC04 ZC10";
    // Compared with 3.10 the references are B13 to B20J instead of the BA records, fuel is L01 to
    // L117 instead of LA and LB, and J stands where 3.10 has JA.
    const char *k200 =
        "NOTA FISCAL A B B13 B14 B20A B20D B20E B20I B20J C C02 C02A C05 D E E02 E03 E05 F F02 F02A G G02 G02A H I "
        "I18 I25 J K L L01 L105 L109 L114 L117 M N N02 N03 N04 N05 N06 N07 N08 N09 N10 N10A N10B N10C N10D N10E "
        "N10F N10G N10H O O07 O10 O11 O08 P Q Q02 Q03 Q04 Q05 Q07 Q10 R R02 R04 S S02 S03 S04 S05 S07 S09 T T02 T04 "
        "U W W02 W17 W23 X X03 X04 X05 X11 X18 X22 X26 X33 Y Y02 Y07 Z Z04 Z07 Z10 ZA ZB";
    // Eighteen records fewer than 2.00: B20A to B20J (five), F02, F02A, G02, G02A, N10A to N10H
    // (eight) and Z07, hence 105 - 18 = 87.
    const char *k110 =
        "NOTA FISCAL A B B13 B14 C C02 C02A C05 D E E02 E03 E05 F G H I I18 I25 J K L L01 L105 L109 L114 L117 M N "
        "N02 N03 N04 N05 N06 N07 N08 N09 N10 O O07 O10 O11 O08 P Q Q02 Q03 Q04 Q05 Q07 Q10 R R02 R04 S S02 S03 S04 "
        "S05 S07 S09 T T02 T04 U W W02 W17 W23 X X03 X04 X05 X11 X18 X22 X26 X33 Y Y02 Y07 Z Z04 Z10 ZA ZB";
    EXPECT_EQ(Q(Codigos(u"4.00"_s)), k400);
    EXPECT_EQ(Q(Codigos(u"3.10"_s)), k310);
    EXPECT_EQ(Q(Codigos(u"2.00"_s)), k200);
    EXPECT_EQ(Q(Codigos(u"1.10"_s)), k110);
}

// Field lists that the older versions derive from the newer ones.
TEST(CarregarLayoutTXT, DerivedFieldListsPerVersion)
{
    struct Caso {
        const char *versao;
        const char *registro;
        const char *modelo;   // after the record code; "¨" written as "~"
    };
    // Order matters as much as presence. N10 has PREDBC before VBC in 2.00 but after it in 1.10,
    // and F starts with CNPJ only in 1.10, which has no F02 records to carry it.
    const Caso casos[] = {
        {"3.10", "B", "CUF~|CNF~|NATOP~|INDPAG~|MOD~|SERIE~|NNF~|DHEMI~|DHSAIENT~|TPNF~|IDDEST~|CMUNFG~|TPIMP~|"
                      "TPEMIS~|CDV~|TPAMB~|FINNFE~|INDFINAL~|INDPRES~|PROCEMI~|VERPROC~|DHCONT~|XJUST~"},
        {"3.10", "F", "XLGR~|NRO~|XCPL~|XBAIRRO~|CMUN~|XMUN~|UF~"},
        {"3.10", "N02", "ORIG~|CST~|MODBC~|VBC~|PICMS~|VICMS~"},
        {"3.10", "N10H", "ORIG~|CSOSN~|MODBC~|VBC~|PREDBC~|PICMS~|VICMS~|MODBCST~|PMVAST~|PREDBCST~|VBCST~|"
                         "PICMSST~|VICMSST~|PCREDSN~|VCREDICMSSN~"},
        {"3.10", "O", "CLENQ~|CNPJPROD~|CSELO~|QSELO~|CENQ~"},
        {"3.10", "R02", "VBC~|PPIS~"},
        {"3.10", "UA", "IMPOSTODEVOL~|PDEVOL~|IPI~|VIPIDEVOL~"},
        {"3.10", "YA", "TPAG~|VPAG~|CARD~|CNPJ~|TBAND~|CAUT~"},
        {"3.10", "I", "CPROD~|CEAN~|XPROD~|NCM~|EXTIPI~|CFOP~|UCOM~|QCOM~|VUNCOM~|VPROD~|CEANTRIB~|UTRIB~|QTRIB~|"
                      "VUNTRIB~|VFRETE~|VSEG~|VDESC~|VOUTRO~|INDTOT~|XPED~|NITEMPED~|NFCI~"},
        {"2.00", "B20A", "CUF~|AAMM~|IE~|MOD~|SERIE~|NNF~"},
        {"2.00", "N10", "ORIG~|CST~|MODBC~|PREDBC~|VBC~|PICMS~|VICMS~|MODBCST~|PMVAST~|PREDBCST~|VBCST~|PICMSST~|"
                        "VICMSST~"},
        {"2.00", "N10G", "ORIG~|CSOSN~|MODBCST~|VBCSTRET~|VICMSSTRET~"},
        {"2.00", "X03", "XNOME~|IE~|XENDER~|UF~|XMUN~"},
        {"2.00", "O10", "VBC~|PIPI~"},
        {"2.00", "ZA", "UFEMBARQ~|XLOCEMBARQ~"},
        {"2.00", "L01", "CPRODANP~|CODIF~|QTEMP~|UFCONS~"},
        {"1.10", "F", "CNPJ~|XLGR~|NRO~|XCPL~|XBAIRRO~|CMUN~|XMUN~|UF~"},
        {"1.10", "N10", "ORIG~|CST~|MODBC~|VBC~|PREDBC~|PICMS~|VICMS~|MODBCST~|PMVAST~|PREDBCST~|VBCST~|PICMSST~|"
                        "VICMSST~"},
        {"1.10", "B", "CUF~|CNF~|NATOP~|INDPAG~|MOD~|SERIE~|NNF~|DEMI~|DSAIENT~|TPNF~|CMUNFG~|TPIMP~|TPEMIS~|CDV~|"
                      "TPAMB~|FINNFE~|PROCEMI~|VERPROC~"},
        {"1.10", "L01", "CPRODANP~|CODIF~|QTEMP~"},
    };
    for (const Caso &c : casos) {
        // The tables keep to ASCII because fromLatin1 would read a UTF-8 "¨" as two characters.
        const QString esperado = u'\u00A7' + QString::fromLatin1(c.registro) + u'|' +
                                 QString::fromLatin1(c.modelo).replace(u'~', u'\u00A8');
        // An absent record comes back empty and fails here too, as the expected text has at least
        // the sign, the code and a bar.
        EXPECT_EQ(Q(Modelo(QString::fromLatin1(c.versao), QString::fromLatin1(c.registro))), Q(esperado))
            << c.versao << " " << c.registro;
    }
    // The layout IDs that change with the version.
    EXPECT_TRUE(CarregarLayoutTXT(u"2.00"_s).contains(u"<B12A>"));
    // The layout ID need not equal the record code: record L sits behind L00, and X33 behind X26
    // in 3.10 but behind X33 in 2.00. The pattern accepts any width of padding.
    EXPECT_TRUE(CarregarLayoutTXT(u"2.00"_s).contains(QRegularExpression(u"<L00> +L\\|"_s)));
    EXPECT_TRUE(CarregarLayoutTXT(u"3.10"_s).contains(QRegularExpression(u"<UA> +UA\\|"_s)));
    EXPECT_TRUE(CarregarLayoutTXT(u"3.10"_s).contains(QRegularExpression(u"<X26> +X33\\|"_s)));
    EXPECT_TRUE(CarregarLayoutTXT(u"2.00"_s).contains(QRegularExpression(u"<X33> +X33\\|"_s)));
}

TEST(CarregarLayoutTXT, FieldPositionsFoundByTheReaderLookup)
{
    struct Caso {
        const char *versao;
        const char *registro;
        const char *campo;
        // Counted from 1 after the record code; 0 means that the record lacks the field.
        int posicao;
    };
    // " cpf " still gives 1, so case and outer blanks do not matter. pMixGN is second in LA of
    // 3.10 but gone from LA of 4.00, which gives 0, as does a record with no fields such as N.
    const Caso casos[] = {
        {"4.00", "I18", "CNPJ", 9}, {"3.10", "I18", "CNPJ", 9},  {"4.00", "YA04", "CNPJ", 1},
        {"3.10", "LA", "pMixGN", 2}, {"4.00", "LA", "pMixGN", 0}, {"4.00", "ZC", "VLiqFor", 8},
        {"4.00", "ZB", "xCont", 3},  {"4.00", "C02A", " cpf ", 1}, {"4.00", "N", "Orig", 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TNFeRTXT::LocalizarPosicaoTAG(QString::fromLatin1(c.campo),
                                                Modelo(QString::fromLatin1(c.versao), QString::fromLatin1(c.registro))),
                  c.posicao)
            << c.versao << " " << c.registro << " " << c.campo;
    // ZB and ZC occur once each, so each finds its own template.
    for (const char *v : {"3.10", "4.00"}) {
        // The leading blank and the bar keep ZC04 and ZC10 out of the count.
        EXPECT_EQ(CarregarLayoutTXT(QString::fromLatin1(v)).count(u" ZC|"), 1);
        EXPECT_EQ(CarregarLayoutTXT(QString::fromLatin1(v)).count(u" ZB|"), 1);
    }
}
