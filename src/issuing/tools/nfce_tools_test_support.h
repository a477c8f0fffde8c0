// Test support of the NFC-e tool windows: the test program's one embedded
// Firebird database of the program's schema (the sales rows emptied before
// each test), a stored note in one call, isql-fb's reading of the stored rows,
// a user's keys and clicks, and screenshots in the build folder.
//
//   TEST_F(NFCeToolsTest, X) {
//       Nota(5, "2026-03-02");          // NUMERO_NF 5 sent on 2 March 2026
//       TfrmVerifSeq frm(Con());  Mostrar(frm);
//   }
#pragma once

#include "issuing/issuing_test_support.h"
#include "data/schema/schema_test_support.h"
#include "platform/db/db_test_support.h"
#include "platform/db/z_query.h"
#include "platform/ui/box_script_test_support.h"
#include "platform/ui/offscreen_app_test_support.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace NFCeToolsTestSupport {

inline TempSchemaDatabase &Banco()
{
    static TempSchemaDatabase *db = [] {
        auto *d = new TempSchemaDatabase;
        IssuingTest::CriarTabelas(d->connection, 0);
        return d;
    }();
    return *db;
}

} // namespace NFCeToolsTestSupport

class NFCeToolsTest : public testing::Test {
protected:
    NFCeToolsTest() { OffscreenApp(); }
    void SetUp() override
    {
        for (const char *t : {"NFCE_ITENS", "NFCE_PGTO", "NFCE_CAPA", "ARQCLIC"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
    }

    static TZConnection &Con() { return NFCeToolsTestSupport::Banco().connection; }
    static void Exec(const QString &sql) { ExecSql(Con(), sql); }

    // A stored note; an empty text leaves its column null. Returns its CODIGO.
    struct TNota {
        QString numero;
        QString serie = QStringLiteral("1");
        QString chave = QString(44, u'3');
        QString protocolo = QStringLiteral("135260000000001");
        QString envio = QStringLiteral("2026-03-02");
        QString hora = QStringLiteral("10:00:00");
        QString status = QStringLiteral("AUTORIZADA");
        QString xml = QStringLiteral("/home/loja/xml/n.xml");
    };
    static int Nota(const TNota &n)
    {
        auto v = [](const QString &t) { return t.isEmpty() ? QStringLiteral("null") : u'\'' + t + u'\''; };
        TZQuery q(&Con());
        q.SQL.Add(QStringLiteral("insert into NFCE_CAPA (DATA_NF, HORA_NF, NUMERO_NF, SERIE_NF, CHAVE_NF, PROT_NF, "
                                 "DT_ENVIO, HORA_ENVIO, STATUS_NF, CAM_XML) values ('2026-03-02', '09:59:00', "
                                 "%1, %2, %3, %4, %5, %6, %7, %8) returning CODIGO")
                      .arg(n.numero.isEmpty() ? QStringLiteral("null") : n.numero, v(n.serie), v(n.chave),
                           v(n.protocolo), v(n.envio), v(n.hora), v(n.status), v(n.xml)));
        q.ExecSQL();
        return int(q.FieldByName("CODIGO").AsInteger());
    }
    static int Nota(int numero, const QString &envio)
    {
        TNota n;
        n.numero = QString::number(numero);
        n.envio = envio;
        return Nota(n);
    }

    // What isql-fb reads of a query: its output lines without blanks at their ends.
    static QString Isql(const QString &select)
    {
        Con().Disconnect();
        return RunIsql(NFCeToolsTestSupport::Banco().path,
                       QStringLiteral("set heading off;\n") + select + QStringLiteral(";\n"))
            .split(u'\n', Qt::SkipEmptyParts)
            .replaceInStrings(QRegularExpression(QStringLiteral("\\s+$")), QString())
            .filter(QRegularExpression(QStringLiteral("\\S")))
            .join(u'\n');
    }

    static void Mostrar(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        w.activateWindow();
    }
    static void Clica(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Focus on the edit, the text typed, then Tab.
    static void Digita(QLineEdit *ed, const QString &texto)
    {
        ed->setFocus();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Tab);
    }
    static void Foto(QWidget &w, const QString &nome)
    {
        QDir().mkpath(vnftest::TestTmp());
        w.grab().save(vnftest::TestTmp() + u'/' + nome + QStringLiteral(".png"));
    }
};
