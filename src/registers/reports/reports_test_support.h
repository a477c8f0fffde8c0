// Test support of the report windows: the tables the reports read beside
// the register tables (sales, counts, manual movements), with the columns and
// types the schema gives them, made once in the register tests' database and
// emptied before each test; each report the window would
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

// Beside RegistersTestSupport::Tabelas(), which makes the count and movement tables.
inline const QStringList &Tabelas()
{
    static const QStringList t = {
        R"(create table NFCE_CAPA (CODIGO integer not null primary key, DATA_NF date not null,
            HORA_NF time not null, DEST_COD integer, DEST_NOME varchar(150), SUBTOTAL float, DESC_VLR float,
            DESC_PERC float, TOTAL float, VLR_REC float, VLR_TROCO float, NUMERO_NF integer, MODELO_NF varchar(2),
            SERIE_NF varchar(2), CHAVE_NF varchar(44), PROT_NF varchar(30), DT_ENVIO date, HORA_ENVIO time,
            STATUS_NF varchar(25), PROT_NF_CANC varchar(30), DT_ENVIO_CANC date, HORA_ENVIO_CANC time,
            VBASEICMS float, VLR_ICMS float, VLR_PIS float, VLR_COFINS float))",
        R"(create table NFCE_ITENS (COD_CAPA_NF integer not null references NFCE_CAPA (CODIGO),
            SEQ integer not null, COD_PROD varchar(13) not null, NOME_PROD varchar(100) not null,
            COD_BARRA varchar(13) not null, UN_PROD varchar(6) not null, QUANT_VEND double precision not null,
            PR_VENDA double precision not null, VLR_TOTAL float not null))",
    };
    return t;
}

// Children first, for emptying (the register tables are emptied by RegistersTest).
inline const QStringList &Limpeza()
{
    static const QStringList t = {"NFCE_ITENS", "NFCE_CAPA", "AJUSTE_EST", "MOV_AVULSA_PROD"};
    return t;
}

} // namespace ReportsTestSupport

class ReportsTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        static const bool criadas = [this] {
            for (const QString &sql : ReportsTestSupport::Tabelas())
                Exec(sql);
            return true;
        }();
        (void)criadas;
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
