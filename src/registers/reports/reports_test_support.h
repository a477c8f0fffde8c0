// Test support of the report windows: the tables the reports read beside
// the register tables (sales, counts, manual movements) emptied before each
// test in the register tests' database; each report the window would
// preview written to a PDF file instead, read back with pdftotext and
// pdfinfo.
//
//   TEST_F(ReportsTest, X) {
//       Exec("insert into ITENS (CODIG, DESCR, ESTOQUE) values ('1', 'CANETA', 2)");
//       TfrmRelEstoque frm(Principal());  frm.btGerarClick();
//       EXPECT_TRUE(Texto().contains("ESTOQUE TOTAL"));
//   }
#pragma once

#include "platform/report/report.h"
#include "platform/report/report_test_support.h"
#include "registers/registers_test_support.h"
#include "registers/reports/report_preview.h"

#include <QRegularExpression>

namespace ReportsTestSupport {

// Children first, for emptying (the register tables are emptied by RegistersTest).
inline const QStringList &Limpeza()
{
    static const QStringList t = {"NFCE_ITENS", "NFCE_CAPA", "ARQ_SAI1", "ARQ_SAI", "AJUSTE_EST", "MOV_AVULSA_PROD"};
    return t;
}

} // namespace ReportsTestSupport

class ReportsTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        for (const QString &t : ReportsTestSupport::Limpeza())
            Exec(QStringLiteral("delete from ") + t);
        anterior_ = MostrarRelatorio();
        MostrarRelatorio() = [this](Report::TReport &r, QWidget *) {
            ++mostrados;
            pdf = home.filePath(QStringLiteral("relatorio-%1.pdf").arg(mostrados));
            r.ExportToPdf(pdf);
        };
    }
    void TearDown() override
    {
        MostrarRelatorio() = anterior_;
        RegistersTest::TearDown();
    }

    // pdftotext -layout of the last report written.
    QString Texto() const { return pdf.isEmpty() ? QString() : ReportTest::PdfTexto(pdf); }
    // Its lines that hold the text.
    QStringList LinhasCom(const QString &trecho) const
    {
        QStringList r;
        for (const QString &l : Texto().split(u'\n'))
            if (l.contains(trecho))
                r << l.trimmed();
        return r;
    }
    // The same lines with their runs of blanks made one.
    QStringList Simplificadas(const QString &trecho) const
    {
        QStringList r;
        for (const QString &l : LinhasCom(trecho))
            r << l.simplified();
        return r;
    }
    // The first page's size in millimetres, from pdfinfo.
    QSizeF TamanhoMm() const
    {
        const QSizeF p = ReportTest::PdfTamanho(pdf);
        return {p.width() * 25.4 / 72, p.height() * 25.4 / 72};
    }
    static QString Data(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

    int mostrados = 0;
    QString pdf;

private:
    TMostrarRelatorio anterior_;
};
