// The QR Code bitmap: one pixel a module with a one-module quiet zone, and
// the text read back from a PNG by zbarimg.
#include "receipt/base/qrcode_paint.h"

#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What zbarimg reads from the bitmap, scaled up and framed in white as a
// printed receipt gives it to a reader.
QString LidoPorZbar(const QImage &bitmap, const QString &nome)
{
    QImage impresso(bitmap.width() * 8 + 64, bitmap.height() * 8 + 64, QImage::Format_RGB32);
    impresso.fill(Qt::white);
    QPainter p(&impresso);
    p.drawImage(QRect(32, 32, bitmap.width() * 8, bitmap.height() * 8), bitmap);
    p.end();
    QDir().mkpath(vnftest::TestTmp());
    const QString arquivo = (vnftest::TestTmp() + "/") + nome + u".png"_s;
    EXPECT_TRUE(impresso.save(arquivo));
    QProcess zbar;
    zbar.start(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, u"-Sbinary"_s, arquivo});
    EXPECT_TRUE(zbar.waitForFinished(30000));
    QByteArray lido = zbar.readAllStandardOutput();
    if (lido.endsWith('\n'))
        lido.chop(1);
    return QString::fromUtf8(lido);
}

TEST(PintarQRCode, OnePixelAModuleWithAQuietZone)
{
    const struct {
        QString texto;
        int lado;
    } casos[] = {
        {u"12345678901234567890ABCDEFGHIJKL"_s, 27},   // 32 bytes: version 2, 25 modules
        {u"NFC-e"_s, 23},                               // version 1, 21 modules
    };
    for (const auto &c : casos) {
        QImage bmp;
        PintarQRCode(c.texto, bmp, qrUTF8NoBOM);
        EXPECT_EQ(bmp.width(), c.lado) << Q(c.texto);
        EXPECT_EQ(bmp.height(), c.lado) << Q(c.texto);
        for (int i = 0; i < bmp.width(); ++i) {   // the quiet zone is white
            EXPECT_EQ(bmp.pixel(i, 0), qRgb(255, 255, 255));
            EXPECT_EQ(bmp.pixel(0, i), qRgb(255, 255, 255));
            EXPECT_EQ(bmp.pixel(i, bmp.height() - 1), qRgb(255, 255, 255));
        }
        EXPECT_EQ(bmp.pixel(1, 1), qRgb(0, 0, 0));   // finder pattern corner
    }
}

TEST(PintarQRCode, ZbarReadsTheTextBack)
{
    const QString url = u"https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                        u"ConsultaQRCode.aspx?p=35240311222333000181650010000001231000001322|2|2|1|3A1B2C3D"_s;
    const QString acentos = u"São José d'Oeste — ação"_s;
    for (const QString &texto : {url, acentos}) {
        QImage bmp;
        PintarQRCode(texto, bmp, qrUTF8NoBOM);
        EXPECT_EQ(LidoPorZbar(bmp, u"qr"_s + QString::number(texto.size())), texto);
    }
}

TEST(PintarQRCode, TooMuchTextIsAnError)
{
    QImage bmp;
    EXPECT_THROW(PintarQRCode(QString(8000, u'x'), bmp, qrUTF8NoBOM), std::exception);
}

} // namespace
