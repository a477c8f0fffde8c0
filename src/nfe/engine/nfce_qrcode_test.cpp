/*
 * Checks the NFC-e QR Code text down to the character, together with the rule that picks its
 * version and the consultation addresses of the states. The fixture tests go through
 * TFisNFe::GetURLQRCode, so the services table, the configured CSC and the configured version all
 * take part. The NFCeQRCodeText tests mostly call MontarURLQRCode directly with made-up addresses
 * to reach forms the table does not give. Hashes are compared with constants computed outside the
 * program where the CSC is known, and only by their shape where it is not. The fixture sets the
 * process-wide time zone and puts it back after each test.
 */
#include "nfe/engine/nfce_qrcode.h"

#include "fiscal/core/local_time_offset.h"
#include "fiscal/codes/states.h"
#include "nfe/engine/fis_nfe.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace pcnConversao;
using namespace Qt::Literals::StringLiterals;

namespace {

// The example of the authorities' QR Code manual.
const QString kCSC = QStringLiteral("SEU-CODIGO-CSC-CONTRIBUINTE-36-CARACTERES");
// The 35th digit, here 1, is the form of issue; it alone decides between the online and the
// offline text.
const QString kChave = QStringLiteral("28170800156225000131650110000151341562040824");
// The same key issued offline (35th digit 9).
const QString kChaveOffline = QStringLiteral("28170800156225000131650110000151349562040824");
// The 28 Base64 characters themselves are turned into hex, not the 20 bytes they stand for, so the
// text carries 56 hex digits: "m9" gives 6D39.
const QString kDigest = QStringLiteral("m9ZrQTKMxv7A1Blnf/nmNGVX+N8=");
// Hex of the Base64 text above, byte by byte.
const QString kDigestHex = QStringLiteral("6D395A7251544B4D7876374131426C6E662F6E6D4E4756582B4E383D");
// Expected hashes computed with sha1sum over sEntrada + idCSC + CSC.
const QString kHashOnline = QStringLiteral("DC6AE2C2B9A992BE59679AC365E29922DE6B7511");
// Differs from the online hash because the hashed text also holds the day, the total and the
// digest.
const QString kHashOffline = QStringLiteral("64F4E7AE1D58CEC9D94C6AC7F2832EDA8D3BAD3F");
// The hash is taken over the text as written, so putting the digest's hex in lower case gives
// another hash although nothing else changes.
const QString kHashOfflineMinusculo = QStringLiteral("B8BCCA4F8DB21463A1305F39E5D43FEADCFD5953");
const QString kHashVersao1 = QStringLiteral("543EE279E2EAD551DB2E021A09CF8BAB4B0797FD");

// For results whose hash cannot be foretold: it accepts exactly 40 characters, digits or A to F,
// so a lower case hash fails.
bool HexMaiusculo40(const QString &s)
{
    if (s.size() != 40)
        return false;
    for (QChar c : s)
        if (!(c.isDigit() || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

class NFCeQRCodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Version 1 writes the issue time with its offset, so a fixed -03:00 keeps the expected
        // text and hash the same on machines in other time zones.
        TTimeZoneConf tz;
        tz.SetModoDeteccao(tzManual);
        tz.SetTimeZoneStr(QStringLiteral("-03:00"));
        TimeZoneConf().Assign(tz);
        // Set as "1" on purpose: version 2 writes it as 1, version 1 pads it to 000001.
        // VersaoQRCode is not set here, so the version 2 tests rely on the component's default.
        nfe.Configuracoes().Geral().SetIdCSC(QStringLiteral("1"));
        nfe.Configuracoes().Geral().SetCSC(kCSC);
    }
    // TimeZoneConf is shared by the whole process; without this the manual offset would leak into
    // tests that run later.
    void TearDown() override { TimeZoneConf().Assign(TTimeZoneConf()); }

    QString QR(int cUF, const QString &chave, TpcnTipoAmbiente amb = taProducao, double versao = 4.00)
    {
        // The recipient and the ICMS total show up only in the version 1 text; the version 2
        // expectations leave them out.
        return nfe.GetURLQRCode(cUF, amb, chave, QStringLiteral("12345678909"), emissao, Currency::FromDouble(60.50),
                                Currency(10), kDigest, versao);
    }

    TFisNFe nfe{nullptr};
    TDateTime emissao = EncodeDateTime(2017, 8, 6, 10, 20, 30, 0);
};

} // namespace

TEST_F(NFCeQRCodeTest, OnlineVersion2)
{
    // After the key come the QR Code version 2, the environment 1 and the CSC identifier 1, then
    // the hash.
    EXPECT_EQ(QR(28, kChave), u"http://www.nfce.se.gov.br/nfce/qrcode?p="_s + kChave + u"|2|1|1|"_s + kHashOnline);
}

TEST_F(NFCeQRCodeTest, OfflineVersion2CarriesDayTotalAndHexOfTheDigestText)
{
    // 06 is the day of the issue date 2017-08-06, without month or year. The digest and the
    // identifier 1 follow the total.
    EXPECT_EQ(QR(28, kChaveOffline),
              u"http://www.nfce.se.gov.br/nfce/qrcode?p="_s + kChaveOffline + u"|2|1|06|60.50|"_s + kDigestHex + u"|1|"_s +
                  kHashOffline);
}

TEST_F(NFCeQRCodeTest, StatesWithLowerCaseHexKeepTheHashUpperCase)
{
    // SP: the highest address version not above 2.00 is the 1.00 key.
    EXPECT_EQ(QR(35, kChaveOffline),
              u"https://www.nfce.fazenda.sp.gov.br/qrcode?p="_s + kChaveOffline + u"|2|1|06|60.50|"_s +
                  kDigestHex.toLower() + u"|1|"_s + kHashOfflineMinusculo);
    // PR (41) and MS (50) follow the same lower case rule as SP. Their addresses differ, so only
    // the part from the digest on is compared; RJ (33) below shows the upper case form.
    for (int cUF : {41, 50})
        EXPECT_TRUE(QR(cUF, kChaveOffline).contains(u'|' + kDigestHex.toLower() + u"|1|"_s + kHashOfflineMinusculo))
            << cUF;
    EXPECT_TRUE(QR(33, kChaveOffline).contains(u'|' + kDigestHex + u"|1|"_s + kHashOffline));
}

TEST_F(NFCeQRCodeTest, Version1ParametersAndSixDigitToken)
{
    nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
    // Each character of the ISO time becomes two hex digits: "2017-" is 32 30 31 37 2D.
    const QString dhEmiHex = QStringLiteral("323031372D30382D30365431303A32303A33302D30333A3030");  // 2017-08-06T10:20:30-03:00
    const QString esperado = QStringLiteral("http://www.nfce.se.gov.br/nfce/qrcode?chNFe=") + kChave +
                             u"&nVersao=100&tpAmb=1&cDest=12345678909&dhEmi="_s + dhEmiHex +
                             u"&vNF=60.50&vICMS=10.00&digVal="_s + kDigestHex + u"&cIdToken=000001&cHashQRCode="_s +
                             kHashVersao1;
    EXPECT_EQ(QR(28, kChave), esperado);
    // Layout 3.10 allows no version 2 either.
    nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    // veqr200 is configured, but layout 3.10 lowers it to veqr000, which must give the very same
    // text as version 1, nVersao=100 included.
    EXPECT_EQ(QR(28, kChave, taProducao, 3.10), esperado);
}

TEST_F(NFCeQRCodeTest, TheSecurityCodeNeverAppears)
{
    for (const QString &chave : {kChave, kChaveOffline}) {
        EXPECT_FALSE(QR(28, chave).contains(kCSC));
        nfe.Configuracoes().Geral().VersaoQRCode = veqr100;
        EXPECT_FALSE(QR(28, chave).contains(kCSC));
        // Back to version 2, so that the next key is also tried with both versions.
        nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    }
}

TEST_F(NFCeQRCodeTest, TheCodeHeldScrambledHashesAsItsText)
{
    // The component passes the CSC still scrambled: the text is the one the
    // clear code gives, for ASCII, other Windows-1252 letters, characters
    // outside the code page and no code at all.
    for (const QString &csc : {kCSC, u"C\u00D3DIGO-\u00C7-\u20AC"_s, u"A\u4E2D"_s, QString()}) {
        nfe.Configuracoes().Geral().SetCSC(csc);
        // Online and offline keys hash different texts, so both are tried. The direct call passes
        // "000001" where the configuration may hold "1"; both are read as the integer 1.
        for (const QString &chave : {kChave, kChaveOffline})
            EXPECT_EQ(Q(QR(28, chave)),
                      Q(NFCeQRCode::MontarURLQRCode(u"http://www.nfce.se.gov.br/nfce/qrcode?p="_s, veqr200, 28,
                                                    taProducao, chave, u"12345678909"_s, emissao,
                                                    Currency::FromDouble(60.50), Currency(10), kDigest,
                                                    u"000001"_s, csc)))
                << Q(csc);
    }
}

TEST_F(NFCeQRCodeTest, MatchesThePublishedOfflineSample)
{
    // An NFC-e of BA issued offline with its QR Code, as published; its
    // CSC is unknown, and it writes the hex digest in lower case.
    QFile f((vnftest::SharedDir() + "/samples/nfe/sped-nfe__nfce_com_qrcode.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // 8 is the length of "<qrCode>", so the cut starts right after the tag. The check on the key
    // below fails if the element was not found.
    const qsizetype ini = xml.indexOf(QLatin1String("<qrCode>")) + 8;
    const QString amostra = xml.mid(ini, xml.indexOf(QLatin1String("</qrCode>")) - ini);
    const QString chave = QStringLiteral("29181033657677000156650010001654399001654399");
    ASSERT_TRUE(amostra.contains(chave));

    const QString nosso = nfe.GetURLQRCode(29, taHomologacao, chave, QString(), EncodeDateTime(2018, 10, 1, 7, 28, 14, 0),
                                           Currency(150), Currency(0), kDigest, 4.00);
    EXPECT_TRUE(nosso.startsWith(QLatin1String("http://hnfe.sefaz.ba.gov.br/servicos/nfce/qrcode.aspx?p=")));
    // Keeps what lies between "?p=" and the last bar, that bar included. Lower case on both sides
    // evens out the digest's hex, which the sample writes in lower case.
    auto parametros = [](const QString &qr) {
        const QString p = qr.mid(qr.indexOf(QLatin1String("?p=")) + 3);
        return p.left(p.lastIndexOf(u'|') + 1).toLower();  // without the hash
    };
    EXPECT_EQ(parametros(nosso), parametros(amostra));
    EXPECT_TRUE(HexMaiusculo40(nosso.mid(nosso.lastIndexOf(u'|') + 1)));
}

TEST(NFCeQRCodeText, AddressAndIdentifierForms)
{
    auto montar = [](const QString &url, TpcnVersaoQrCode v, const QString &idCSC, const QString &csc,
                     Currency vNF = Currency(10), Currency vICMS = Currency::FromDouble(0.5)) {
        // The recipient is empty, which is why version 1 must leave out cDest altogether below.
        return NFCeQRCode::MontarURLQRCode(url, v, 43, taHomologacao, kChave, QString(), EncodeDate(2020, 1, 2),
                                           vNF, vICMS, kDigest, idCSC, csc);
    };
    EXPECT_EQ(montar("https://x/qr?p=", veqr200, "000001", kCSC).left(15 + kChave.size() + 4),
              u"https://x/qr?p="_s + kChave + u"|2|2"_s);
    // An address that already ends in "?p=" must not get a second one.
    EXPECT_FALSE(montar("https://x/qr?p=", veqr200, "1", kCSC).contains(u"?p=?p="_s));

    // The address already has a query, so the parameters go on with "&" instead of a second "?".
    const QString v1 = montar("https://x/qr?a=1", veqr100, "1", kCSC);
    EXPECT_TRUE(v1.startsWith(u"https://x/qr?a=1&chNFe="_s + kChave)) << v1.toStdString();
    EXPECT_TRUE(v1.contains(u"&vNF=10.00&vICMS=0.50&"_s)) << v1.toStdString();
    EXPECT_FALSE(v1.contains(u"cDest"_s));
    EXPECT_TRUE(v1.contains(u"&cIdToken=000001&cHashQRCode="_s));

    // A non-numeric identifier counts as 0.
    EXPECT_TRUE(montar("u", veqr200, "_sabc", kCSC).contains(u"|2|2|0|"_s));
    EXPECT_TRUE(montar("u", veqr100, "_sabc", kCSC).contains(u"&cIdToken=000000&"_s));

    // With no CSC the text is still built, with a hash of its own.
    const QString semCSC = montar("u", veqr200, "_s1", QString());
    const QString hash = semCSC.mid(semCSC.lastIndexOf(u'|') + 1);
    EXPECT_TRUE(HexMaiusculo40(hash));
    // The text made without a CSC must differ from the one made with it, and the next check shows
    // that the replacement is not random: the same input gives the same text.
    EXPECT_NE(semCSC, montar("u", veqr200, "_s1", kCSC));
    EXPECT_EQ(semCSC, montar("u", veqr200, "_s1", QString()));
}

TEST(NFCeQRCodeText, VersionByLayout)
{
    struct Caso {
        TpcnVersaoQrCode configurada;
        TpcnVersaoDF layout;
        TpcnVersaoQrCode usada;
    } casos[] = {
        {veqr200, ve400, veqr200}, {veqr100, ve400, veqr100}, {veqr000, ve400, veqr100},
        {veqr200, ve310, veqr000}, {veqr200, ve300, veqr000}, {veqr200, ve200, veqr000},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TFisNFe::AjustarVersaoQRCode(c.configurada, c.layout), c.usada) << c.configurada << "/" << c.layout;
}

TEST(NFCeConsultationAddress, EveryStateAsTheAuthoritiesPublishIt)
{
    QFile f((vnftest::SharedDir() + "/data/sped-nfe__uri_consulta_nfce.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject publicado = QJsonDocument::fromJson(f.readAll()).object();
    TFisNFe nfe(nullptr);
    // DFeUF and DFeUFCodigo run in parallel, one entry for each of the 27 states. The published
    // object is keyed first by environment, "1" production and "2" homologation, then by state
    // letters.
    for (int i = 0; i < 27; ++i) {
        const QString uf = DFeUF[i].toString();
        EXPECT_EQ(nfe.GetURLConsultaNFCe(DFeUFCodigo[i], taProducao, 4.00), publicado["1"][uf].toString()) << uf.toStdString();
        EXPECT_EQ(nfe.GetURLConsultaNFCe(DFeUFCodigo[i], taHomologacao, 4.00), publicado["2"][uf].toString())
            << uf.toStdString();
    }
    // Layout 3.10 asks for version 0: the plain key, also in SP.
    EXPECT_EQ(nfe.GetURLConsultaNFCe(35, taProducao, 3.10),
              u"https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaPublica.aspx"_s);
}
