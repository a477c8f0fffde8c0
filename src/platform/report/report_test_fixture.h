// Test fixture of the report engine: the offscreen application, a scratch
// folder named after the test, and a report over the sample data sets.
//
//   class PdfOutput : public ReportTest::TCasoDeRelatorio {};
//   TEST_F(PdfOutput, X) { Dados(10); FRelatorio.LoadFromText(ReportTest::ModeloCupom()); ... }
#pragma once

#include "platform/report/report.h"
#include "platform/report/report_test_support.h"

#include <gtest/gtest.h>

namespace ReportTest {

class TCasoDeRelatorio : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        FPasta = Pasta(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    // `itens` sample rows and the sample note, enabled in FRelatorio.
    void Dados(int itens, const QString &chave = QStringLiteral("35180812345678000190650010000001231000001234"))
    {
        FItens = Itens(itens);
        FNota = Nota(chave);
        FRelatorio.DataSets() = {FItens.get(), FNota.get()};
    }

    QString FPasta;
    std::unique_ptr<Report::TMemoryDataSource> FItens, FNota;
    Report::TReport FRelatorio;
};

} // namespace ReportTest
