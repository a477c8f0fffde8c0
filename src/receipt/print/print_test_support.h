// Test support of the receipt's printing: a receipt component over the
// shipped templates writing into a scratch folder named after the test,
// and the report engine's outside judges (pdfinfo, pdftotext, zbarimg).
//
//   class Caso : public ReceiptTest::TCasoDeImpressao {};
//   TEST_F(Caso, X) { ReceiptTest::Documento(nfe, 65); QString pdf = Pdf(nfe); ... }
#pragma once

#include "platform/report/report_test_support.h"
#include "receipt/fis_nfe_danfe_fr.h"
#include "receipt/receipt_test_support.h"
#include "testing/test_paths.h"

#include <QFile>

namespace ReceiptTest {

// A shipped template by file name ("nfce-80mm.fr3").
inline QString Modelo(const QString &nome) { return (vnftest::TemplatesDir() + "/") + nome; }

inline QByteArray ConteudoModelo(const QString &nome)
{
    QFile f(Modelo(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TCasoDeImpressao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportTest::App();
        FPasta = ReportTest::Pasta(QStringLiteral("receipt/") +
                                   QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        danfe.SetFastFile(Modelo(QStringLiteral("nfce-80mm.fr3")));
        danfe.SetPathPDF(FPasta);
        danfe.MostraPreview = false;
        danfe.ExibeCampoDePagamento = eipQuadro;
        danfe.Sistema = QStringLiteral("vnFiscor de teste");
    }
    void TearDown() override { danfe.SetFisNFe(nullptr); }

    // The PDF of one document; fails the test when none was written.
    QString Pdf(TNFe &doc)
    {
        danfe.ImprimirDANFEPDF(&doc);
        EXPECT_TRUE(QFile::exists(danfe.ArquivoPDF())) << Q(danfe.ArquivoPDF());
        return danfe.ArquivoPDF();
    }

    QString FPasta;
    TFisNFeDANFEFR danfe{nullptr};
    TNFe nfe;
};

} // namespace ReceiptTest
