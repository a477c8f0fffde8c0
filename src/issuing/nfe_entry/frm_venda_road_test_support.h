// Test support of the NF-e entry window's road tests: the issuing service
// over the test database with the DANFE printed to PDF from the shipped
// template, under the Brazilian locale (as the shop's machine shows numbers);
// the rows isql-fb reads back; a field typed over by keys.
//
//   class MyRoadTest : public NFeRoadFixture {};
//   TEST_F(MyRoadTest, X) {
//       Digita(frm.edCFOP_COD, u"5102"_s);
//       IsqlLinhas(u"select BAICM, ICM from ARQ_SAI1 where NR_NF = '000123'"_s);   // {{"29.77", "5.36"}}
//   }
#pragma once

#include "issuing/issuing_test_support.h"

#include "platform/ui/offscreen_app_test_support.h"

#include <QLineEdit>
#include <QLocale>
#include <QtTest/QTest>

#include <vector>

namespace IssuingTest {

class NFeRoadFixture : public IssuingFixture {
public:
    NFeRoadFixture()
    {
        OffscreenApp();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        GravarIni(QStringLiteral("[NF]\r\nSEQNFE=000122\r\n"));
        conf().edModImpressaoNFe.Text = vnftest::TemplatesDir() + "/danfe-retrato.fr3";
        recibo.pdf = true;
        recibo.SetPathPDF(pasta + QStringLiteral("/pdf"));
    }
    ~NFeRoadFixture() override { QLocale::setDefault(QLocale::c()); }

    // The rows isql-fb reads, each split at its blanks.
    std::vector<QStringList> IsqlLinhas(const QString &select)
    {
        dm.conexFDB.Disconnect();   // the embedded engine lets one process at a time open the file
        db.connection.Disconnect();
        std::vector<QStringList> linhas;
        for (const QString &l : RunIsql(db.path, QStringLiteral("set heading off;\n") + select + QStringLiteral(";\n")).split(u'\n'))
            if (!l.trimmed().isEmpty())
                linhas.push_back(l.simplified().split(u' '));
        return linhas;
    }
};

// The text typed over the field's own, then Tab.
inline void Digita(QLineEdit *ed, const QString &texto)
{
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, texto);
    QTest::keyClick(ed, Qt::Key_Tab);
}

} // namespace IssuingTest
